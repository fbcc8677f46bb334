/*
 * Keeps the shared game state in one lazily made instance and moves settings and per-level
 * progress between it and the preferences store. Changed fields reach the store only when one of
 * the save functions or unlockStage is called, and only SaveData can flush it. Progress is keyed
 * by difficulty and level position, so a level must be saved with the same pair it was loaded
 * with.
 */
#include "catalogue/global_data.h"

#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/format.h"
#include "engine/preferences.h"

using engine::Preferences;

std::unique_ptr<GlobalData> GlobalData::_instance;

GlobalData& GlobalData::SharedInstance() {
  if (!_instance) {
    _instance = std::make_unique<GlobalData>();
    _instance->loadData();
  }
  return *_instance;
}

void GlobalData::ResetForTests() { _instance.reset(); }

void GlobalData::ForgetPackage(const DPackageConfigure* package) {
  // Only addresses are compared; the package is not dereferenced. Without an instance there is no
  // pointer to clear, so none is made.
  if (_instance && _instance->CurrentPackageData == package) _instance->CurrentPackageData = nullptr;
}

void GlobalData::loadData() {
  // Only a stored 1 counts as on; a different number reads as off.
  AudioState = Preferences::GetInt("AudioState", 1) == 1;
  IsRate = Preferences::GetInt("IsRate", 0) == 1;
  TipsCount = Preferences::GetInt("TipsCount", 3);
  ShuffleCount = Preferences::GetInt("ShuffleCount", 3);
  DifficultLevel = 0;
  LevelIndex = 0;
}

void GlobalData::SaveData(VariableKey key, bool isSave) {
  switch (key) {
    case VariableKey::AudioState:
      Preferences::SetInt("AudioState", AudioState ? 1 : 0);
      break;
    case VariableKey::IsRate:
      Preferences::SetInt("IsRate", IsRate ? 1 : 0);
      break;
    case VariableKey::TipsCount:
      Preferences::SetInt("TipsCount", TipsCount);
      break;
    case VariableKey::ShuffleCount:
      Preferences::SetInt("ShuffleCount", ShuffleCount);
      break;
  }
  // Several settings can be written with isSave false and flushed together by a last call with
  // true.
  if (isSave) Preferences::Save();
}

// Difficulty 1, level 4 gives "1_4_time". Saved progress is found only under these exact texts, so
// changing a format cuts off existing saves.
std::string GlobalData::TimeKey(int32_t difficulty, int32_t level) { return engine::Format("{0}_{1}_time", difficulty, level); }
std::string GlobalData::StarKey(int32_t difficulty, int32_t level) { return engine::Format("{0}_{1}_star", difficulty, level); }
std::string GlobalData::LockKey(int32_t difficulty, int32_t level) { return engine::Format("{0}_{1}_lock", difficulty, level); }

void GlobalData::loadLevelData(LevelStageData& levelData, int32_t difficulty, int32_t level) {
  levelData.LevelTime = Preferences::GetFloat(TimeKey(difficulty, level), 0);
  levelData.LevelNum = level;
  levelData.StarNum = Preferences::GetInt(StarKey(difficulty, level), 0);
  // Difficulty 2, level 3 gives 1 (locked); difficulty 2, level 0 and difficulty 0, level 3 give 0
  // (open). The default counts only while no lock is stored.
  const int lockedByDefault = difficulty > 0 && level > 0 ? 1 : 0;
  levelData.IsLock = Preferences::GetInt(LockKey(difficulty, level), lockedByDefault) != 0;
}

// The keys use levelData.LevelNum, which loadLevelData set to the level's position; with another
// number the result would land on another level's keys.
void GlobalData::saveLevelData(const LevelStageData& levelData, int32_t difficulty) {
  Preferences::SetFloat(TimeKey(difficulty, levelData.LevelNum), levelData.LevelTime);
  Preferences::SetInt(StarKey(difficulty, levelData.LevelNum), levelData.StarNum);
  Preferences::SetInt(LockKey(difficulty, levelData.LevelNum), levelData.IsLock ? 1 : 0);
}

void GlobalData::unlockStage(const LevelStageData& levelData, int32_t difficulty) {
  Preferences::SetInt(LockKey(difficulty, levelData.LevelNum), levelData.IsLock ? 1 : 0);
}

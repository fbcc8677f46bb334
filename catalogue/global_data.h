#pragma once
// The shared game state, made on first use: the sound switch, the current play's clock and stars,
// the package being played or viewed, the difficulty-mode selection and level lists, and the two
// badge counters. It also reads and writes the difficulty mode's per-level progress, kept directly
// in the preferences store under "{difficulty}_{position}_time", "_star" and "_lock".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DPackageConfigure;
struct LevelStageData;

// The settings SaveData writes, each under the preferences key of its name.
enum class VariableKey : int32_t { AudioState = 0, IsRate = 1, TipsCount = 2, ShuffleCount = 3 };

class GlobalData {
 public:
  bool AudioState = false;
  bool IsRate = false;
  int32_t DifficultLevel = 0;
  int32_t LevelIndex = 0;
  int32_t TipsCount = 0;
  int32_t ShuffleCount = 0;
  float CurGameTime = 0;
  int32_t CurStarNum = 0;
  DPackageConfigure* CurrentPackageData = nullptr;  // a package of the catalogue, or null
  // Difficulty-mode level lists, index = difficulty.
  std::vector<std::vector<std::shared_ptr<LevelStageData>>> DLevelStageData;

  // The instance; the first call makes it and loads the settings.
  static GlobalData& SharedInstance();
  // Forgets the instance (tests: the next SharedInstance reads the store again).
  static void ResetForTests();
  // Clears CurrentPackageData when it is `package` (which is going away). Makes no instance.
  static void ForgetPackage(const DPackageConfigure* package);

  void initialized() { loadData(); }
  // AudioState ("AudioState", default 1) == 1, IsRate ("IsRate", default 0) == 1, TipsCount and
  // ShuffleCount (default 3), DifficultLevel and LevelIndex back to 0.
  void loadData();
  // Writes the field under its own name (booleans as 1 / 0); flushes the store when isSave.
  void SaveData(VariableKey key, bool isSave);

  // Fills LevelTime, LevelNum (= level), StarNum and IsLock from the level's preference keys. Without
  // a stored lock, levels of difficulty 0 and level 0 of every difficulty are open.
  void loadLevelData(LevelStageData& levelData, int32_t difficulty, int32_t level);
  // Writes time, stars and lock of levelData.LevelNum. No flush.
  void saveLevelData(const LevelStageData& levelData, int32_t difficulty);
  // Writes only the lock (the caller clears IsLock first). No flush.
  void unlockStage(const LevelStageData& levelData, int32_t difficulty);

  static std::string TimeKey(int32_t difficulty, int32_t level);
  static std::string StarKey(int32_t difficulty, int32_t level);
  static std::string LockKey(int32_t difficulty, int32_t level);

 private:
  static std::unique_ptr<GlobalData> _instance;
};

#pragma once
// Static holder of the configuration record and the catalogue lookups. Init() is the start-up
// routine: the first code of the game, run once before the first scene is made.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "catalogue/d_data_configure.h"

class DDataManager {
 public:
  // The loaded configuration; null until Init has loaded "Data/Data".
  static std::unique_ptr<DDataConfigure> Data;

  // Start-up: empties the static event centre, loads the player store, loads "Data/Data" and
  // builds the catalogue (joined to the stored level results).
  static void Init();
  // Reads "Data/Data" from the resource folder; null (with one error line) when it is missing or
  // does not parse.
  static std::unique_ptr<DDataConfigure> LoadConfigure();

  // The configuration field named `key`; defaultValue when the configuration has no such field;
  // zero / null / empty when no configuration is loaded, whatever defaultValue is.
  template <class T>
  static T GetData(const std::string& key, T defaultValue) {
    if (!Data) return T{};
    return Data->GetValue<T>(key, defaultValue);
  }

  static DPackageConfigure* GetStageLevelConfigure(const std::string& StageID);
  static LevelStageData* GetLevel(const std::string& StageID, int32_t levelNum);
  // Next level of the same package; null after its last level.
  static LevelStageData* GetNextLevel(const LevelStageData& currentLevel);
  static const EObjectConfigure* GetObjectConfigure(EObjectType objectType);
  static LevelStageData* GetFirstLevel();
  static DPackageConfigure* GetPackgeDataFromLevelData(const LevelStageData& level);
};

#pragma once
// The configuration record "Data/Data" (data/Data/Data.json): the game's tunable numbers, the
// object pictures and the path of the package list, plus the package catalogue built from the
// comma-separated texts. Field names are the JSON keys. LevelData is rebuilt from the texts on
// every load, so it is not read from the document.
//
// The catalogue records are declared in their own headers and included here so that users of the
// configuration get all of them: EObjectType, EObjectConfigure, AwardItem, AwardGroup, LevelStageData,
// DPackageConfigure, DLevel.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "catalogue/award_group.h"
#include "catalogue/award_item.h"
#include "catalogue/d_level.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/e_object_configure.h"
#include "catalogue/e_object_type.h"
#include "catalogue/level_stage_data.h"

namespace engine {
class JsonMapper;
}

// Columns of a package's level list text.
enum class LevelConfigureColumn : int32_t { Level = 0, FilePath = 1 };

struct DDataConfigure {
  std::string Path_AllLevelConfigure;
  std::unique_ptr<DLevel> LevelData;
  int32_t Level_Common_Reward_Gold = 3;
  std::vector<EObjectConfigure> ListObjectConfigure;
  int32_t DailyAdsRewardMaxCount = 3;
  int32_t DailyAdsRewardInterval = 10;
  int32_t Bomb_AutoPairCount = 6;
  int32_t NoMatch_CoinCost = 60;
  int32_t ToolAdsGetCountPerDay = 3;

  DDataConfigure();
  ~DDataConfigure();

  // Same as LoadAllLevelConfigure.
  void Init();
  // Replaces LevelData by the package list read from Path_AllLevelConfigure and each package's
  // level list. Broken rows (too few cells, a number cell holding other text) are skipped with one
  // error line naming the resource and the row; the rest still loads.
  void LoadAllLevelConfigure();
  // First entry of ListObjectConfigure with that type, else null.
  const EObjectConfigure* GetObjectConfigure(EObjectType objectType) const;

  // The field named `key` converted to T, or defaultValue when there is no such field (or it does
  // not convert to T). T: an arithmetic type for the numeric fields, std::string for
  // "Path_AllLevelConfigure", DLevel* for "LevelData".
  template <class T>
  T GetValue(const std::string& key, T defaultValue) const {
    if constexpr (std::is_same_v<T, DLevel*>) {
      return key == "LevelData" ? LevelData.get() : defaultValue;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return key == "Path_AllLevelConfigure" ? Path_AllLevelConfigure : defaultValue;
    } else if constexpr (std::is_arithmetic_v<T>) {
      std::optional<int32_t> v = FindIntField(key);
      return v ? static_cast<T>(*v) : defaultValue;
    } else {
      return defaultValue;
    }
  }

  // The by-name table over the int32 fields; none for any other name.
  std::optional<int32_t> FindIntField(const std::string& key) const;

  void Map(engine::JsonMapper& m);
};

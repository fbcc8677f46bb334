/*
 * Builds the package catalogue from a text table and serves the configuration's numbers by name.
 * Map fills in the path of the package list, so it has to run before LoadAllLevelConfigure opens
 * that path. Each accepted row becomes a package that is handed to LevelData and then loads its
 * own levels.
 */
#include "catalogue/d_data_configure.h"

#include <utility>

#include "catalogue/string_helper.h"
#include "catalogue/utility_file.h"
#include "engine/json_mapper.h"
#include "engine/log.h"

using Vornik::StringHelper;
using Vornik::UtilityFile;

namespace {

constexpr size_t kPackageCells = 5;  // ID, LevelName, ConfigurePath, UnlockStar, UnlockPrice

}  // namespace

DDataConfigure::DDataConfigure() = default;
DDataConfigure::~DDataConfigure() = default;

void DDataConfigure::Init() { LoadAllLevelConfigure(); }

void DDataConfigure::LoadAllLevelConfigure() {
  if (LevelData) LevelData->Clear();
  // The new, empty catalogue is in place before the text is read, so an unreadable list leaves
  // LevelData empty, not null.
  LevelData = std::make_unique<DLevel>();
  std::optional<Vornik::TextRows> rows = UtilityFile::DecodeByTextAsset(Path_AllLevelConfigure);
  if (!rows) return;
  // Row 0 is the heading and is passed over. Messages count rows from 1, so index 1 is reported as
  // row 2.
  for (size_t r = 1; r < rows->size(); ++r) {
    const std::vector<std::string>& row = (*rows)[r];
    if (row.size() < kPackageCells) {
      engine::Log::E("Package list {0}, row {1}: skipped, {2} cell(s) where {3} are needed", Path_AllLevelConfigure,
                     r + 1, row.size(), kPackageCells);
      continue;
    }
    std::optional<int32_t> unlockStar = StringHelper::ConvertToInt(row[3], 10, 0);
    std::optional<int32_t> unlockPrice = StringHelper::ConvertToInt(row[4], 10, 0);
    if (!unlockStar || !unlockPrice) {
      // UnlockStar is tested first, so when both cells are bad only that one is named.
      engine::Log::E("Package list {0}, row {1}: skipped, {2} \"{3}\" is not an integer", Path_AllLevelConfigure, r + 1,
                     unlockStar ? "UnlockPrice" : "UnlockStar", unlockStar ? row[4] : row[3]);
      continue;
    }
    auto package = std::make_unique<DPackageConfigure>();
    package->ID = row[0];
    package->LevelName = row[1];
    package->ConfigurePath = row[2];
    package->UnlockStar = *unlockStar;
    package->UnlockPrice = *unlockPrice;
    // Goes on with the pointer AddConfigure returns, because package is null after the move.
    LevelData->AddConfigure(std::move(package))->LoadAllStageLevel();
  }
}

const EObjectConfigure* DDataConfigure::GetObjectConfigure(EObjectType objectType) const {
  for (const auto& c : ListObjectConfigure)
    if (c.ObjectType == objectType) return &c;
  return nullptr;
}

std::optional<int32_t> DDataConfigure::FindIntField(const std::string& key) const {
  // Ties each name to its member. A new int32 setting needs an entry here as well as in Map;
  // without it GetValue gives the caller's default even though the record was read.
  static const std::pair<const char*, int32_t DDataConfigure::*> kFields[] = {
      {"Level_Common_Reward_Gold", &DDataConfigure::Level_Common_Reward_Gold},
      {"DailyAdsRewardMaxCount", &DDataConfigure::DailyAdsRewardMaxCount},
      {"DailyAdsRewardInterval", &DDataConfigure::DailyAdsRewardInterval},
      {"Bomb_AutoPairCount", &DDataConfigure::Bomb_AutoPairCount},
      {"NoMatch_CoinCost", &DDataConfigure::NoMatch_CoinCost},
      {"ToolAdsGetCountPerDay", &DDataConfigure::ToolAdsGetCountPerDay},
  };
  for (const auto& [name, field] : kFields)
    if (key == name) return this->*field;
  return std::nullopt;
}

void DDataConfigure::Map(engine::JsonMapper& m) {
  m.Field("Path_AllLevelConfigure", Path_AllLevelConfigure);
  // LevelData is rebuilt from the texts on every load; the document's copy is not read.
  m.Field("Level_Common_Reward_Gold", Level_Common_Reward_Gold);
  m.Field("ListObjectConfigure", ListObjectConfigure);
  m.Field("DailyAdsRewardMaxCount", DailyAdsRewardMaxCount);
  m.Field("DailyAdsRewardInterval", DailyAdsRewardInterval);
  m.Field("Bomb_AutoPairCount", Bomb_AutoPairCount);
  m.Field("NoMatch_CoinCost", NoMatch_CoinCost);
  m.Field("ToolAdsGetCountPerDay", ToolAdsGetCountPerDay);
}

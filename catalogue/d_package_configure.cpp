/*
 * Builds a package's level list from its text and works out star totals and completion from the
 * player's stored results. Loading gives each level its list position as LevelNum, and the package
 * ID with that number is the key by which the statistics ask StoringData again. ID and
 * ConfigurePath must therefore be set before LoadAllStageLevel.
 */
#include "catalogue/d_package_configure.h"

#include "catalogue/level_stage_data.h"
#include "catalogue/string_helper.h"
#include "catalogue/utility_file.h"
#include "engine/log.h"
#include "player/storing_data.h"

using Vornik::StringHelper;
using Vornik::UtilityFile;

// Appends without clearing, so a second call adds the levels again with positions that continue
// after the first set. A text that yields no rows object leaves the list unchanged.
void DPackageConfigure::LoadAllStageLevel() {
  std::optional<Vornik::TextRows> rows = UtilityFile::DecodeByTextAsset(ConfigurePath);
  if (!rows) return;
  for (size_t r = 0; r < rows->size(); ++r) {
    const std::vector<std::string>& row = (*rows)[r];
    // A broken row is reported and skipped; the positions of the levels after it close up, so
    // that LevelNum always is the level's position in the package.
    if (row.size() < 2) {
      engine::Log::E("Level list {0}, row {1}: skipped, {2} cell(s) where a level number and a map path are needed",
                     ConfigurePath, r + 1, row.size());
      continue;
    }
    // The parsed number only validates the row and is then dropped. An empty cell passes, because
    // ConvertToInt returns the default 0 for it.
    if (!StringHelper::ConvertToInt(row[0], 10, 0)) {
      engine::Log::E("Level list {0}, row {1}: skipped, the level number \"{2}\" is not an integer", ConfigurePath,
                     r + 1, row[0]);
      continue;
    }
    // Taken before the push_back, the size is the next free index: with the second of three rows
    // broken, the other two get positions 0 and 1.
    const int32_t position = static_cast<int32_t>(ListStageLevel.size());
    // A stored result is used as the list entry itself; the assignments below overwrite its path,
    // number and ID, while its stars and time stay.
    std::shared_ptr<LevelStageData> level = StoringData::GetLevelStageData(ID, position);
    if (!level) level = std::make_shared<LevelStageData>();
    level->ConfigurePath = row[1];
    level->LevelNum = position;
    level->StageID = ID;
    ListStageLevel.push_back(std::move(level));
  }
}

// The temporary shared_ptr dies at once, but the pointer stays good because ListStageLevel still
// holds the level.
LevelStageData* DPackageConfigure::GetLevel(int32_t levelNum) const { return GetLevelShared(levelNum).get(); }

std::shared_ptr<LevelStageData> DPackageConfigure::GetLevelShared(int32_t levelNum) const {
  for (const auto& level : ListStageLevel)
    if (level->LevelNum == levelNum) return level;
  return nullptr;
}

bool DPackageConfigure::ContainLevel(const LevelStageData& level) const { return level.StageID == ID; }

int32_t DPackageConfigure::GetLevelTotalStar() const { return 3 * static_cast<int32_t>(ListStageLevel.size()); }

int32_t DPackageConfigure::GetLevelGetStar() const {
  int32_t stars = 0;
  for (const auto& level : ListStageLevel)
    if (auto stored = StoringData::GetLevelStageData(ID, level->LevelNum)) stars += stored->StarNum;
  return stars;
}

float DPackageConfigure::GetStageCompleted() const {
  if (ListStageLevel.empty()) return 0;
  int completed = 0;
  for (const auto& level : ListStageLevel) {
    auto stored = StoringData::GetLevelStageData(ID, level->LevelNum);
    if (stored && stored->StarNum > 0) ++completed;
  }
  // Three of four levels with a star give 3 / 4 = 0.75. The casts prevent integer division, and
  // the empty list has already returned, so the divisor is not 0.
  return static_cast<float>(completed) / static_cast<float>(ListStageLevel.size());
}

void DPackageConfigure::Dump() const {
  engine::Log::I("{0} {1} {2} {3} {4}", ID, LevelName, ConfigurePath, UnlockStar, UnlockPrice);
}

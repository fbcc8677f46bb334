#pragma once
// The difficulty-mode path table: for each difficulty, the map resource paths listed in its level
// list text (no header; cell 1 of each row is a map file name under the difficulty's RootDir), read
// at creation. A row without cell 1 is logged and ends the reading of that text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"

struct LevelConfig {
  std::string FileName;  // resource path of the difficulty's level list text
  std::string RootDir;   // folder that prefixes each map file name
};

class ReadLevelConfigure : public engine::Component {
 public:
  using PathList = std::optional<std::vector<std::string>>;

  std::vector<LevelConfig> ListLevelConfig;
  // Difficulty index to its map paths; none for a difficulty whose text does not exist.
  std::map<int32_t, PathList> DictLevelPath;

  ReadLevelConfigure() = default;
  explicit ReadLevelConfigure(std::vector<LevelConfig> levels) : ListLevelConfig(std::move(levels)) {}

  void Awake() override { ReadConfigure(); }

  void ReadConfigure();
  // Appends rootDir + "/" + cell 1 of every row of the text configname to the list (made if none).
  // Leaves the list as it is when the text does not exist.
  void ReadLevelPath(const std::string& rootDir, const std::string& configname, PathList& levelNameList);
  int32_t GetDifficultyTotal() const { return static_cast<int32_t>(ListLevelConfig.size()); }
  int32_t GetLevelTotal() const;
  // The path list of that difficulty, or null.
  const std::vector<std::string>* GetListLevelName(int32_t difficulyLevel) const;
};

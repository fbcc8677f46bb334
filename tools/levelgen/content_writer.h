#pragma once
// Writes the designed packages into a resource folder: one JSON map per level under Map/, the
// comma-separated package list, level lists, difficulty lists and face table under Config/.
#include <string>
#include <vector>

#include "tools/levelgen/level_plan.h"

struct MapCell {
  int row = 0;
  int col = 0;
  int order = 0;
};

// A level's layout in map coordinates: rows grow upward, the layout keeps two free cells on every
// side of the grid (the room the deal's one-free-tile moves need). Layers top first, as the map file
// lists them.
struct MapGrid {
  std::vector<std::vector<MapCell>> layersTopFirst;
  int maxRow = 0;
  int maxCol = 0;
};
MapGrid ToMapGrid(const Layout& layout);

// The map document, keys in the map record's declaration order.
std::string MapJson(const PlannedLevel& level);

// Writes everything; returns the first file that could not be written, or "" on success.
std::string WriteContent(const std::string& dataDir, const std::vector<PlannedPackage>& packages);

// Resource paths the game is configured with.
inline constexpr const char* kPackageListPath = "Config/AllLevels";
inline constexpr const char* kFaceTablePath = "Config/MahjongConfigure";
inline constexpr const char* kDifficultyListPaths[3] = {"Config/Level_Easy", "Config/Level_Normal",
                                                        "Config/Level_Hard"};

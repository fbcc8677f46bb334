// mahjong-levelgen: designs every package and level of the game and writes them into a data folder.
//   mahjong-levelgen --out data      write the maps and lists, print the level table
//   mahjong-levelgen --dry-run       print the level table only
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/levelgen/content_writer.h"
#include "tools/levelgen/level_plan.h"

namespace {

// Returns 2 so that a wrong command line can be told from a failed run, which ends with 1; main
// hands the value straight back.
int Usage() {
  std::fprintf(stderr, "usage: mahjong-levelgen --out DATA_DIR | --dry-run [--show MAP]\n");
  return 2;
}

// Draws a level from above: each cell shows how many layers are stacked on it.
void Show(const PlannedLevel& level) {
  const MapGrid grid = ToMapGrid(level.layout);
  std::vector<std::string> rows(grid.maxRow, std::string(grid.maxCol, '.'));
  const int n = static_cast<int>(grid.layersTopFirst.size());
  // The list starts with the top layer, so the loop runs backwards and higher layers overwrite
  // lower ones. With three layers, k = 2 writes '1' and k = 0 writes '3'.
  for (int k = n - 1; k >= 0; --k) {
    for (const MapCell& c : grid.layersTopFirst[k])
      for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) rows[c.row + dr][c.col + dc] = static_cast<char>('0' + (n - k));
  }
  std::printf("%s (%s)\n", level.mapName.c_str(), level.title.c_str());
  // Row 0 is printed last, at the bottom of the picture.
  for (int r = grid.maxRow - 1; r >= 0; --r) std::printf("  %s\n", rows[r].c_str());
}

// Rules every map keeps; the first one broken stops the run.
std::string CheckLevel(const PlannedLevel& level) {
  const Layout& l = level.layout;
  if (l.TileCount() == 0) return "no tiles";
  if (l.TileCount() % 2 != 0) return "odd tile count " + std::to_string(l.TileCount());
  if (std::string overlap = l.FirstOverlap(); !overlap.empty()) return "tiles overlap in " + overlap;
  const MapGrid grid = ToMapGrid(l);
  // A tile covers two cells each way from its row and column, so + 4 leaves two free cells beyond
  // it: with maxRow 20, row 16 covers 16 and 17 and leaves 18 and 19.
  for (const auto& layer : grid.layersTopFirst)
    for (const MapCell& c : layer)
      if (c.row < 2 || c.col < 2 || c.row + 4 > grid.maxRow || c.col + 4 > grid.maxCol)
        return "tile at " + std::to_string(c.row) + "," + std::to_string(c.col) + " leaves no room to move a tile";
  if (level.suits.empty()) return "no suits";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  bool dryRun = false;
  std::vector<std::string> show;
  for (int i = 1; i < argc; ++i) {
    // An --out or --show at the very end has no value and falls through to Usage.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--show") && i + 1 < argc) {
      show.push_back(argv[++i]);
    } else if (!std::strcmp(argv[i], "--dry-run")) {
      dryRun = true;
    } else {
      return Usage();
    }
  }
  if (out.empty() && !dryRun) return Usage();

  std::string error;
  const auto packages = PlanPackages(error);
  // A broken design rule still comes with the levels made so far; they are dropped here.
  if (!error.empty()) {
    std::fprintf(stderr, "levelgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("%-12s %-14s %5s %6s %9s %6s %5s %5s  %s\n", "map", "shape", "tiles", "layers", "size", "target",
              "lock", "asym", "suits");
  int total = 0;
  for (const auto& p : packages) {
    std::printf("-- package %s \"%s\", %zu levels, opens at %d stars\n", p.id.c_str(), p.name.c_str(),
                p.levels.size(), p.unlockStar);
    for (const auto& level : p.levels) {
      // Each level is checked before its row is printed, and WriteContent runs only after this
      // loop, so one bad level keeps every package from being written.
      if (std::string problem = CheckLevel(level); !problem.empty()) {
        std::fprintf(stderr, "levelgen: %s: %s\n", level.mapName.c_str(), problem.c_str());
        return 1;
      }
      std::string suits;
      for (int s : level.suits) suits += std::to_string(s);
      char size[32];
      // Two cells make one tile, so 14 cells print as 7; an odd count loses its half.
      std::snprintf(size, sizeof size, "%dx%d", level.layout.WidthCells() / 2, level.layout.HeightCells() / 2);
      std::printf("%-12s %-14s %5d %6d %9s %5.0fs %5s %5d  %s\n", level.mapName.c_str(), level.shape.c_str(),
                  level.layout.TileCount(), level.layout.LayerCount(), size, level.threeStar,
                  level.lockMiddle ? "on" : "off", level.layout.Asymmetric(), suits.c_str());
      ++total;
    }
  }
  std::printf("%d levels in %zu packages\n", total, packages.size());
  // A name may match a map or a shape, so one shape name can draw several levels.
  for (const auto& p : packages)
    for (const auto& level : p.levels)
      for (const auto& name : show)
        if (level.mapName == name || level.shape == name) Show(level);
  // Given together with --out, --dry-run wins and nothing is written.
  if (dryRun) return 0;
  if (std::string failed = WriteContent(out, packages); !failed.empty()) {
    std::fprintf(stderr, "levelgen: cannot write %s\n", failed.c_str());
    return 1;
  }
  std::printf("written to %s\n", out.c_str());
  return 0;
}

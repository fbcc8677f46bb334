#include "tools/levelgen/level_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/levelgen/shapes.h"

namespace {

// Widest and tallest board that still reads on a portrait phone, in cells (a tile is 2 x 2 cells).
constexpr int kMaxWidthCells = 18;
constexpr int kMaxHeightCells = 24;
// Boards are taller than wide; this height-to-width ratio (in cells) is what the screen between the
// HUD bars shows best.
constexpr double kBestAspect = 1.3;

struct PackageDesign {
  const char* id;
  const char* name;
  int levels;
  int unlockStar;
  int tilesFrom, tilesTo;    // tile count of the first and the last level
  double layersFrom;
  int layersTo;  // layer count of the first and the last level
  int fullBoards;            // closing levels that are full 144-tile, five-layer boards
  std::vector<const char*> shapes;  // the package's shapes, used in turn
  std::vector<const char*> fullShapes = {};  // shapes of the closing full boards, in order
};

// Unlock thresholds ask for about one and a half stars per level of the packages before: a player
// who clears every level without tools (two stars each) always gets through.
const std::vector<PackageDesign>& Designs() {
  static const std::vector<PackageDesign> designs = {
      {"1", "Spring", 20, 0, 28, 64, 1.4, 3, 0,
       {"pyramid", "flower", "wall", "diamond", "cross", "temple", "heart", "disc", "arrow", "hexagon"}},
      {"2", "Bamboo", 22, 30, 40, 88, 2, 3, 0,
       {"towers", "wall", "pine", "bridge", "pyramid", "lantern", "hourglass", "fortress", "cross", "ring",
        "serpent"}},
      {"3", "Lotus", 24, 65, 52, 108, 2, 4, 0,
       {"flower", "disc", "fish", "temple", "heart", "gate", "diamond", "butterfly",
        "pagoda", "hexagon"}},
      {"4", "Crane", 26, 100, 64, 124, 3, 4, 0,
       {"butterfly", "arrow", "crown", "pyramid", "xshape", "turtle", "bridge", "lantern", "pine", "ring",
        "fortress", "wall"}},
      {"5", "Jade", 28, 140, 80, 144, 3, 5, 3,
       {"hexagon", "fortress", "gate", "disc", "towers", "temple", "pagoda", "diamond", "cross",
        "turtle", "fish", "heart", "hourglass"},
       {"hexagon", "fortress", "turtle"}},
      {"6", "Dragon", 30, 180, 96, 144, 4, 5, 8,
       {"serpent", "turtle", "pyramid", "fortress", "butterfly", "crown", "temple", "flower", "bridge",
        "pagoda", "xshape", "disc", "arrow", "gate"},
       {"pyramid", "pagoda", "butterfly", "crown", "disc", "temple", "fortress", "turtle"}},
  };
  return designs;
}

// Suits in the order a player meets them. The first three rotate so early levels are not all dots.
const int kNumbered[3] = {2, 0, 1};  // Dot, Bamboo, Character
const int kHonours[4] = {3, 4, 5, 6};  // Wind, Dragon, Flower, Season
const int kFacesPerSuit[7] = {9, 9, 9, 4, 3, 4, 4};

std::vector<int> ChooseSuits(int tiles, int packageIndex, int levelIndex) {
  // About two pairs of each face on the board keeps a level lively; later packages ask for more
  // faces on a board of the same size.
  const double perFace = 4.0 - 0.25 * packageIndex;
  const int wanted = std::clamp(static_cast<int>(std::lround(tiles / perFace)), 9, 42);
  std::vector<int> suits;
  int faces = 0;
  const int lead = (levelIndex + packageIndex) % 3;
  for (int i = 0; i < 3 && faces < wanted; ++i) {
    const int suit = kNumbered[(lead + i) % 3];
    suits.push_back(suit);
    faces += kFacesPerSuit[suit];
  }
  for (int i = 0; i < 4 && faces < wanted; ++i) {
    suits.push_back(kHonours[i]);
    faces += kFacesPerSuit[kHonours[i]];
  }
  std::sort(suits.begin(), suits.end());
  return suits;
}

struct Candidate {
  Layout layout;
  double score = 1e18;
  bool found = false;
};

// The size of `shape` whose layout with `layers` layers comes closest above `tiles`, trimmed to it.
Candidate Fit(const Shape& shape, int tiles, int layers) {
  Candidate best;
  for (int w = shape.minWidth; w <= shape.maxWidth; ++w) {
    for (int h = shape.minHeight; h <= shape.maxHeight; ++h) {
      Layout l = shape.build(w, h, layers);
      if (l.LayerCount() != layers || l.TileCount() < tiles) continue;
      if (l.WidthCells() > kMaxWidthCells || l.HeightCells() > kMaxHeightCells) continue;
      const int excess = l.TileCount() - tiles;
      l.TrimTo(tiles);
      if (l.LayerCount() != layers || l.TileCount() != tiles) continue;
      const double aspect = static_cast<double>(l.HeightCells()) / l.WidthCells();
      // Little to trim keeps the shape whole, the aspect keeps it on the screen, and a board reads best
      // when it is the same left and right.
      const double score = 100.0 * excess / tiles + 40.0 * std::abs(std::log(aspect / kBestAspect)) +
                           12.0 * l.Asymmetric();
      if (score < best.score) best.layout = l, best.score = score, best.found = true;
    }
  }
  return best;
}

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The three opening levels teach the rules one at a time.
std::vector<PlannedLevel> Opening(const PackageDesign& d) {
  std::vector<PlannedLevel> out;
  auto add = [&](const char* title, const char* shape, const Layout& layout, bool lock) {
    PlannedLevel p;
    p.title = title;
    p.shape = shape;
    p.layout = layout;
    p.suits = {2};  // dots only: the easiest faces to tell apart
    p.lockMiddle = lock;
    out.push_back(std::move(p));
  };
  // Every tile is free: the player only learns to find pairs.
  Layout first;
  first.AddArt({"####", "####", "####"});
  add("First Pairs", "block", first, false);
  // One layer with blocking: only the ends of a row can be taken.
  Layout second;
  second.AddArt({"####", "####", "####", "####"});
  add("Open Ends", "block", second, true);
  // A second layer: covered tiles wait until the tile on them is gone.
  Layout third = FindShape("temple")->build(4, 4, 2);
  add("Under Cover", "temple", third, true);
  (void)d;
  return out;
}

}  // namespace

std::vector<FaceRow> FaceTable() {
  static const char* suitNames[7] = {"Bamboo", "Character", "Dot", "Wind", "Dragon", "Flower", "Season"};
  static const std::vector<std::vector<const char*>> honourTiles = {
      {"TileEast", "TileSouth", "TileWest", "TileNorth"},
      {"TileRed", "TileGreen", "TileWhite"},
      {"TilePlum", "TileOrchid", "TileBamboo", "TileChrysanthemum"},
      {"TileSpring", "TileSummer", "TileAutumn", "TileWinter"},
  };
  std::vector<FaceRow> rows;
  int id = 1;
  for (int suit = 0; suit < 3; ++suit)
    for (int n = 1; n <= 9; ++n) rows.push_back({id++, suit, suitNames[suit], "Tile" + std::to_string(n)});
  for (int suit = 3; suit < 7; ++suit)
    for (const char* tile : honourTiles[suit - 3]) rows.push_back({id++, suit, suitNames[suit], tile});
  return rows;
}

float TargetSeconds(int tiles, int layers, int suitCount, bool lockMiddle) {
  // Seconds per pair grow with the layers (more to look through) and the suits (more faces to tell
  // apart); ten seconds to take in the board; rounded up to five seconds.
  const double perPair = lockMiddle ? 3.0 + 0.25 * (layers - 1) + 0.15 * (suitCount - 1) : 2.5;
  const double seconds = 10.0 + perPair * (tiles / 2);
  return static_cast<float>(std::ceil(seconds / 5.0) * 5.0);
}

std::vector<PlannedPackage> PlanPackages(std::string& error) {
  std::vector<PlannedPackage> packages;
  const auto& designs = Designs();
  for (size_t p = 0; p < designs.size(); ++p) {
    const PackageDesign& d = designs[p];
    PlannedPackage package;
    package.id = d.id;
    package.name = d.name;
    package.unlockStar = d.unlockStar;
    std::vector<PlannedLevel> levels;
    if (p == 0) levels = Opening(d);
    const int first = static_cast<int>(levels.size());
    for (int i = first; i < d.levels; ++i) {
      const bool full = i >= d.levels - d.fullBoards;
      const double t = d.levels > first + 1 ? static_cast<double>(i - first) / (d.levels - 1 - first) : 1.0;
      int tiles = static_cast<int>(std::lround(d.tilesFrom + (d.tilesTo - d.tilesFrom) * t));
      // A breather after every few levels, and a little push before it.
      if (i >= 6 && i % 4 == 3) tiles += 8;
      if (i >= 6 && i % 4 == 0) tiles -= 6;
      tiles = std::clamp(tiles - tiles % 2, 12, 144);
      int layers = static_cast<int>(std::lround(d.layersFrom + (d.layersTo - d.layersFrom) * t));
      if (full) tiles = 144, layers = 5;

      // The package's shape for this level; when it cannot make the board, the next ones are tried.
      Candidate fit;
      std::string shapeName;
      const std::string previous = levels.empty() ? "" : levels.back().shape;
      // Full boards take their own shapes first, then any of the package's.
      std::vector<std::string> order;
      if (full)
        for (size_t k = static_cast<size_t>(i - (d.levels - d.fullBoards)); k < d.fullShapes.size(); ++k)
          order.push_back(d.fullShapes[k]);
      for (size_t k = 0; k < d.shapes.size(); ++k) order.push_back(d.shapes[(i + k) % d.shapes.size()]);
      for (size_t k = 0; k < order.size() && !fit.found; ++k) {
        shapeName = order[k];
        if (shapeName == previous) continue;  // two boards of one shape in a row look like a repeat
        const Shape* shape = FindShape(shapeName);
        if (!shape) {
          error = "unknown shape " + shapeName;
          return packages;
        }
        // A full board keeps its five layers; other levels may settle for fewer.
        for (int l = layers; l >= (full ? layers : 1) && !fit.found; --l) fit = Fit(*shape, tiles, l);
      }
      if (!fit.found) {
        error = std::string(d.name) + " level " + std::to_string(i + 1) + ": no shape makes " +
                std::to_string(tiles) + " tiles in " + std::to_string(layers) + " layers";
        return packages;
      }
      PlannedLevel level;
      level.shape = shapeName;
      level.title = FindShape(shapeName)->title;
      level.layout = std::move(fit.layout);
      level.suits = ChooseSuits(tiles, static_cast<int>(p), i);
      levels.push_back(std::move(level));
    }
    for (size_t i = 0; i < levels.size(); ++i) {
      PlannedLevel& level = levels[i];
      level.mapName = Lower(d.name) + "_" + TwoDigits(static_cast<int>(i) + 1);
      level.title = std::string(d.name) + " " + TwoDigits(static_cast<int>(i) + 1) + " " + level.title;
      level.layout.MakeEven();
      level.threeStar = TargetSeconds(level.layout.TileCount(), level.layout.LayerCount(),
                                      static_cast<int>(level.suits.size()), level.lockMiddle);
      level.secondStar = level.threeStar * 2;
    }
    package.levels = std::move(levels);
    packages.push_back(std::move(package));
  }
  return packages;
}

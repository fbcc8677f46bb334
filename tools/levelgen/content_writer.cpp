#include "tools/levelgen/content_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Every row of every comma-separated list ends with CR LF: the reader ends rows at CR only.
constexpr const char* kRowEnd = "\r\n";

bool WriteFile(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string LevelList(const std::vector<std::string>& maps) {
  std::string text;
  for (size_t i = 0; i < maps.size(); ++i) text += std::to_string(i + 1) + "," + maps[i] + kRowEnd;
  return text;
}

}  // namespace

MapGrid ToMapGrid(const Layout& layout) {
  MapGrid grid;
  int minX = 1 << 30, maxY = -(1 << 30), maxX = -(1 << 30), minY = 1 << 30;
  for (const auto& layer : layout.Layers())
    for (const Anchor& a : layer) {
      minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
      minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
    }
  if (layout.TileCount() == 0) return grid;
  // Smallest anchor row and column 2; two free cells beyond the largest anchor block.
  const int topRow = (maxY - minY) + 2, rightCol = (maxX - minX) + 2;
  grid.maxRow = topRow + 4;
  grid.maxCol = rightCol + 4;
  const auto& layers = layout.Layers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    std::vector<Anchor> cells = *it;
    std::sort(cells.begin(), cells.end(), [](const Anchor& a, const Anchor& b) {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::vector<MapCell> out;
    for (const Anchor& a : cells) {
      MapCell c;
      c.row = (maxY - a.y) + 2;
      c.col = (a.x - minX) + 2;
      // The map editor's drawing order: lower rows and further right draw later.
      c.order = grid.maxRow * c.col + grid.maxCol * (grid.maxRow - c.row);
      out.push_back(c);
    }
    grid.layersTopFirst.push_back(std::move(out));
  }
  return grid;
}

std::string MapJson(const PlannedLevel& level) {
  // Indented like the map editor's files, one cell per line so a map reads (and diffs) by tile.
  const MapGrid grid = ToMapGrid(level.layout);
  using nlohmann::json;
  std::string out = "{\n";
  out += "  \"MapName\": " + json(level.title).dump() + ",\n";
  out += "  \"ListLayerData\": [\n";
  for (size_t l = 0; l < grid.layersTopFirst.size(); ++l) {
    out += "    {\n      \"ListRowCell\": [\n";
    const auto& layer = grid.layersTopFirst[l];
    for (size_t i = 0; i < layer.size(); ++i) {
      const MapCell& c = layer[i];
      out += "        { \"row\": " + std::to_string(c.row) + ", \"col\": " + std::to_string(c.col) +
             ", \"Order\": " + std::to_string(c.order) + " }" + (i + 1 < layer.size() ? ",\n" : "\n");
    }
    out += std::string("      ]\n    }") + (l + 1 < grid.layersTopFirst.size() ? ",\n" : "\n");
  }
  out += "  ],\n";
  out += "  \"ListMahJongTypes\": " + json(level.suits).dump() + ",\n";
  out += "  \"MaxRow\": " + std::to_string(grid.maxRow) + ",\n";
  out += "  \"MaxCol\": " + std::to_string(grid.maxCol) + ",\n";
  out += "  \"SecondStar\": " + json(level.secondStar).dump() + ",\n";
  out += "  \"ThreeStar\": " + json(level.threeStar).dump() + ",\n";
  out += std::string("  \"LockMiddle\": ") + (level.lockMiddle ? "true" : "false") + "\n";
  out += "}\n";
  // The text must stay a document the mapper reads back unchanged.
  return json::parse(out).is_object() ? out : std::string();
}

std::string WriteContent(const std::string& dataDir, const std::vector<PlannedPackage>& packages) {
  const fs::path root(dataDir);
  std::set<std::string> written;
  std::vector<const PlannedLevel*> all;
  std::string packageList = std::string("ID,LevelName,ConfigurePath,UnlockStar,UnlockPrice") + kRowEnd;
  for (const PlannedPackage& p : packages) {
    const std::string listPath = "Config/Level_" + p.name;
    packageList += p.id + "," + p.name + "," + listPath + "," + std::to_string(p.unlockStar) + ",0" + kRowEnd;
    std::vector<std::string> maps;
    for (const PlannedLevel& level : p.levels) {
      const fs::path file = root / "Map" / (level.mapName + ".json");
      if (!WriteFile(file, MapJson(level))) return file.string();
      written.insert(file.filename().string());
      maps.push_back(level.mapName);
      all.push_back(&level);
    }
    const fs::path list = root / (listPath + ".csv");
    if (!WriteFile(list, LevelList(maps))) return list.string();
  }
  const fs::path packageFile = root / (std::string(kPackageListPath) + ".csv");
  if (!WriteFile(packageFile, packageList)) return packageFile.string();

  std::string faces;
  for (const FaceRow& f : FaceTable())
    faces += std::to_string(f.id) + "," + f.suitName + "," + f.tileName + ",Tiles/" + f.suitName + "_" + f.tileName + kRowEnd;
  const fs::path faceFile = root / (std::string(kFaceTablePath) + ".csv");
  if (!WriteFile(faceFile, faces)) return faceFile.string();

  // Difficulty mode: the shipped maps from the smallest board to the largest, in three lists. The
  // two opening lessons stay in the package flow. The difficulty screen shows levels in pages of
  // four and cannot reach a last page that is not full, so every list holds a multiple of four.
  std::vector<const PlannedLevel*> pool;
  for (const PlannedLevel* l : all)
    if (l->shape != "block") pool.push_back(l);
  std::stable_sort(pool.begin(), pool.end(), [](const PlannedLevel* a, const PlannedLevel* b) {
    const int ta = a->layout.TileCount() * 10 + a->layout.LayerCount();
    const int tb = b->layout.TileCount() * 10 + b->layout.LayerCount();
    return ta < tb;
  });
  const size_t usable = pool.size() - pool.size() % 4;
  const size_t third = (usable / 3) / 4 * 4;
  const size_t bounds[4] = {0, third, usable - third, usable};
  for (int d = 0; d < 3; ++d) {
    std::vector<std::string> maps;
    for (size_t i = bounds[d]; i < bounds[d + 1]; ++i) maps.push_back(pool[i]->mapName);
    const fs::path file = root / (std::string(kDifficultyListPaths[d]) + ".csv");
    if (!WriteFile(file, LevelList(maps))) return file.string();
  }

  // Maps of levels that no longer exist would linger unseen; take them away.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root / "Map", ec)) {
    if (entry.path().extension() == ".json" && !written.count(entry.path().filename().string()))
      fs::remove(entry.path(), ec);
  }
  return {};
}

/*
 * Lays out one tall picture from top to bottom: tile pictures at full size, the same ones small,
 * the interface, and boards rebuilt from map files. Draw asks FindBoards which maps to show, turns
 * each into a MapView with ParseMap and has DrawBoard paint it with faces drawn beforehand. The
 * boards come first in the code, though last on the sheet, because their number helps set its
 * height. A map that is missing or does not parse is skipped with a warning.
 */
#include "tools/artgen/contact_sheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "engine/raster/draw.h"
#include "engine/raster/shape.h"
#include "tools/artgen/art_fonts.h"
#include "tools/artgen/art_picture.h"
#include "tools/artgen/tile_art.h"
#include "tools/artgen/ui_art.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::raster::Image;

namespace {

constexpr int kSheetWidth = 1600;

// A file that cannot be opened gives the same empty string as an empty file; the callers treat
// both as nothing to show.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return {};
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A text resource by path without extension, as the game names them.
std::string ReadResource(const std::string& dataDir, const std::string& path) {
  // The bare path is tried first, so a name that already has its extension works too. Testing for
  // a regular file passes over a folder of the same name.
  for (const char* ext : {"", ".csv", ".txt", ".json", ".bytes"}) {
    fs::path p = fs::path(dataDir) / (path + ext);
    if (fs::is_regular_file(p)) return ReadFile(p);
  }
  return {};
}

// Rows end at CR (optionally followed by LF); cells are split at commas. Enough for the lists.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::string line;
  auto flush = [&] {
    // Blank lines add no row; otherwise an empty line at the end would pass for the last level in
    // FindBoards.
    if (line.empty()) return;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    // An empty cell in the middle is kept, one after a trailing comma is not: "a,,b" gives three
    // cells, "a," gives one.
    for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      flush();
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  flush();
  return rows;
}

// Rows and columns count half tiles, so tiles side by side are two columns apart; layer 0 is the
// lowest.
struct Cell {
  int row, col, layer;
};

struct MapView {
  int maxRow = 0, maxCol = 0, layers = 0;
  std::vector<int> suits;
  std::vector<Cell> cells;
};

bool ParseMap(const std::string& text, MapView& out) {
  // With exceptions turned off, bad text comes back as a discarded value, which the next line
  // turns into false.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  out.maxRow = j.value("MaxRow", 99);
  out.maxCol = j.value("MaxCol", 99);
  const auto& layers = j.value("ListLayerData", nlohmann::json::array());
  if (!layers.is_array()) return false;
  out.layers = static_cast<int>(layers.size());
  for (size_t k = 0; k < layers.size(); ++k) {
    // With three entries, k = 0 becomes layer 2 and k = 2 becomes layer 0.
    int layer = out.layers - 1 - static_cast<int>(k);  // the first entry is the top layer
    for (const auto& rc : layers[k].value("ListRowCell", nlohmann::json::array()))
      if (rc.is_object()) out.cells.push_back({rc.value("row", 0), rc.value("col", 0), layer});
  }
  for (const auto& s : j.value("ListMahJongTypes", nlohmann::json::array()))
    if (s.is_number_integer()) out.suits.push_back(s.get<int>());
  return true;
}

// Index ranges of each suit in TileArt::Faces().
std::vector<int> FacesOfSuit(int suit) {
  // Eight bounds for seven suits: suit 3 runs from first[3] = 27 up to, but not including,
  // first[4] = 31. The 42 closes the last suit, and the numbers must follow the order of Faces().
  static const int first[] = {0, 9, 18, 27, 31, 34, 38, 42};
  std::vector<int> out;
  if (suit < 0 || suit > 6) return out;
  for (int i = first[suit]; i < first[suit + 1]; ++i) out.push_back(i);
  return out;
}

Image DrawBoard(const MapView& map, const std::vector<ArtPicture>& faces) {
  const float cw = TileArt::kFaceW / 2, ch = TileArt::kFaceH / 2;
  std::vector<int> pool;
  for (int s : map.suits)
    for (int f : FacesOfSuit(s)) pool.push_back(f);
  // A map that names no suit from 0 to 6 draws from the 42 suited faces, so the pool is never
  // empty when it is indexed below.
  if (pool.empty())
    for (int i = 0; i < 42; ++i) pool.push_back(i);
  // Room for the grid, one whole tile beyond it and the depth shift of the layers; the crop at the
  // end removes what stays unused.
  int w = static_cast<int>(map.maxCol * cw + TileArt::kWidth + map.layers * TileArt::kDepthX) + 4;
  int h = static_cast<int>(map.maxRow * ch + TileArt::kHeight + map.layers * TileArt::kDepthY) + 4;
  Image img(w, h);
  std::vector<Cell> order = map.cells;
  // Bottom layer first; within a layer upper rows first, then left to right, so each tile covers
  // the depth edges of the tiles above and to the left of it.
  std::stable_sort(order.begin(), order.end(), [](const Cell& a, const Cell& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.row != b.row) return a.row > b.row;
    return a.col < b.col;
  });
  std::uint32_t k = 0;
  for (const Cell& c : order) {
    // Each layer up moves a tile left and up by one depth. Adding the shift of all layers first
    // keeps this from going negative: of three layers, the bottom starts three depths in and the
    // top one.
    float x = c.col * cw - c.layer * TileArt::kDepthX + map.layers * TileArt::kDepthX;
    // Rows count upwards while y runs down, and a tile is two half rows tall, so row maxRow - 2
    // lands at the top.
    float y = (map.maxRow - 2 - c.row) * ch - c.layer * TileArt::kDepthY + map.layers * TileArt::kDepthY;
    // The noise picks a share of the pool: 0.5 with 18 faces gives index 9. The sort order is
    // fixed and `k` counts along it, so a map gets the same faces on each run.
    int face = pool[static_cast<size_t>(HashNoise(c.row, c.col, 31 + c.layer + k++) * pool.size()) % pool.size()];
    img.Draw(faces[static_cast<size_t>(face)].image, static_cast<int>(x), static_cast<int>(y));
  }
  return img.Cropped(img.InkBounds());
}

}  // namespace

std::vector<ContactSheet::Board> ContactSheet::FindBoards(const std::string& dataDir) {
  std::vector<Board> out;
  nlohmann::json config = nlohmann::json::parse(ReadResource(dataDir, "Data/Data"), nullptr, false);
  std::string listPath;
  if (config.is_object() && config.contains("Path_AllLevelConfigure") && config["Path_AllLevelConfigure"].is_string())
    listPath = config["Path_AllLevelConfigure"].get<std::string>();
  if (!listPath.empty()) {
    auto packages = Rows(ReadResource(dataDir, listPath));
    // Row 0 is skipped as a heading. Column 1 is the title and column 2 the level list: title
    // "Jade" with a list of 40 rows ending in "40,L40" gives "Jade 40" and "Map/L40".
    for (size_t i = 1; i < packages.size(); ++i) {
      if (packages[i].size() < 3) continue;
      auto levels = Rows(ReadResource(dataDir, packages[i][2]));
      if (levels.empty() || levels.back().size() < 2) continue;
      out.push_back({packages[i][1] + " " + std::to_string(levels.size()), "Map/" + levels.back()[1]});
    }
  }
  if (!out.empty()) return out;
  std::vector<std::string> maps;
  std::error_code ec;
  // If the folder cannot be opened, `ec` makes the iterator an end iterator, so the loop runs zero
  // times instead of throwing.
  for (const auto& e : fs::directory_iterator(fs::path(dataDir) / "Map", ec))
    if (e.path().extension() == ".json") maps.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting makes the choice below repeatable.
  std::sort(maps.begin(), maps.end());
  for (size_t i = 0; i < std::min<size_t>(6, maps.size()); ++i) {
    // Even steps through the sorted names: 20 maps give indices 0, 3, 6, 10, 13 and 16, while six
    // or fewer are all taken.
    const std::string& m = maps[maps.size() * i / std::min<size_t>(6, maps.size())];
    out.push_back({m, "Map/" + m});
  }
  return out;
}

Image ContactSheet::Draw(const std::string& dataDir) const {
  std::vector<ArtPicture> faces = tiles_.Faces();
  // A copy, because DrawBoard needs `faces` without the extras.
  std::vector<ArtPicture> all = faces;
  for (ArtPicture& p : tiles_.Extras()) all.push_back(std::move(p));
  std::vector<ArtPicture> ui = ui_.Pictures();

  struct Item {
    Image image;
    std::string title;
  };
  std::vector<Item> boards;
  for (const Board& b : FindBoards(dataDir)) {
    MapView map;
    std::string text = ReadResource(dataDir, b.mapPath);
    if (text.empty() || !ParseMap(text, map)) {
      engine::Log::W("artgen: contact sheet skips {0}", b.mapPath);
      continue;
    }
    boards.push_back({DrawBoard(map, faces), b.title + " (" + std::to_string(map.cells.size()) + " tiles)"});
  }

  const int facesPerRow = 11, faceStep = 145;
  // Division rounded up: 45 pictures at 11 per row need (45 + 10) / 11 = 5 rows.
  int faceRows = static_cast<int>((all.size() + facesPerRow - 1) / facesPerRow);
  int smallPerRow = 30, smallRows = static_cast<int>((all.size() + smallPerRow - 1) / smallPerRow);
  int uiRows = 4;
  int boardRows = static_cast<int>((boards.size() + 2) / 3);
  // Adds up the same bands that `y` steps through below, 40 for each heading plus the rows of each
  // section. A changed step has to be changed here as well, or the lower sections run off the
  // sheet.
  int height = 40 + faceRows * 182 + 40 + smallRows * 56 + 40 + uiRows * 140 + 40 + boardRows * 480 + 20;
  Image sheet(kSheetWidth, height, Hex(0x2F5D50));
  int y = 0;
  auto heading = [&](const std::string& text) {
    fonts_.DrawFitted(sheet, FontFace::Latin, text, Hex(0xF3E9C8), 10, y + 8, 900, 24);
    y += 40;
  };
  heading("Tile faces");
  for (size_t i = 0; i < all.size(); ++i)
    sheet.Draw(all[i].image, 10 + static_cast<int>(i % facesPerRow) * faceStep, y + static_cast<int>(i / facesPerRow) * 182);
  y += faceRows * 182;
  heading("Tile faces at 40 px wide");
  for (size_t i = 0; i < all.size(); ++i)
    sheet.DrawScaled(all[i].image, 10.0f + (i % smallPerRow) * 52.0f, y + (i / smallPerRow) * 56.0f, 40.0f,
                     40.0f * TileArt::kHeight / TileArt::kWidth);
  y += smallRows * 56;
  heading("Interface");
  int x = 10, row = 0;
  for (const ArtPicture& p : ui) {
    // Shrinks but never enlarges: a picture of 520 x 128 gets 0.5, so 260 x 64, and is centred in
    // a band 128 high.
    float k = std::min(1.0f, std::min(128.0f / p.image.Height(), 260.0f / p.image.Width()));
    float w = p.image.Width() * k, h = p.image.Height() * k;
    if (x + w > kSheetWidth - 10) {
      x = 10;
      ++row;
    }
    // Pictures past the fourth row are left out, since the board section starts right below.
    if (row >= uiRows) break;
    sheet.DrawScaled(p.image, static_cast<float>(x), y + row * 140.0f + (128 - h) / 2, w, h);
    x += static_cast<int>(w) + 12;
  }
  y += uiRows * 140;
  heading(boards.empty() ? "Boards: no maps found" : "One board of each package");
  for (size_t i = 0; i < boards.size(); ++i) {
    float bx = 10.0f + (i % 3) * 530.0f, by = y + (i / 3) * 480.0f;
    const Image& b = boards[i].image;
    // Each slot is 530 x 480: the board takes at most 510 x 420, and the title starts at 430,
    // clear of it.
    float k = std::min(510.0f / b.Width(), 420.0f / b.Height());
    sheet.DrawScaled(b, bx + (510 - b.Width() * k) / 2, by, b.Width() * k, b.Height() * k);
    fonts_.DrawFitted(sheet, FontFace::Latin, boards[i].title, Hex(0xF3E9C8), bx, by + 430, 510, 22);
  }
  return sheet;
}

/*
 * Draws one level map as a pile of pooled cells and then fits the layout component around the area
 * they cover. Start picks a catalogue level and LoadData reads a file; both end in
 * CreateMapthumbnail, which gives the cells of the previous drawing back before it asks the pool
 * for new ones. drawn_ lists the cells now on loan.
 */
#include "screens/map_thumnail_manager.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "board/model/d_map_data.h"
#include "board/ui_tile_auto_layer.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/log.h"
#include "engine/node.h"
#include "screens/ui_place.h"
#include "support/pool_manager.h"

void MapThumnailManager::Start() {
  GlobalData& global = GlobalData::SharedInstance();
  if (global.DLevelStageData.size() <= 2 || global.DLevelStageData[2].empty()) return;
  LevelStageData* level = global.DLevelStageData[2][0].get();
  if (!level) return;
  if (!level->MapData) level->LoadMapData();
  if (level->MapData) CreateMapthumbnail(*level->MapData);
}

void MapThumnailManager::CreateMapthumbnail(const DMapData& Data) {
  auto* pools = DAdodaDuda::PoolManager::SharedInstance;
  for (engine::Node* cell : drawn_)
    if (pools) pools->Recycle(cell);
  drawn_.clear();
  MaxRow = Data.MaxRow;
  MaxCol = Data.MaxCol;
  // Column 0 stands at this offset: 8 columns of 146 give -584, and column 1 follows at -438. Rows
  // work the same way with TileHeight.
  CanvasBeginX = -MaxCol * TileWidth / 2;
  CanvasBeginY = -MaxRow * TileHeight / 2;
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  int h = 0;
  // The last layer of the list is drawn first, at height 0; each later one gets a greater h and
  // covers those before it.
  for (auto layer = Data.ListLayerData.rbegin(); layer != Data.ListLayerData.rend(); ++layer, ++h) {
    std::vector<RowCol> cells = layer->ListRowCell;
    std::stable_sort(cells.begin(), cells.end(), [&](const RowCol& a, const RowCol& b) {
      // Compares (MaxRow - row) / MaxRow + col / MaxCol without dividing, in 64 bits so the
      // products cannot overflow. High rows and low columns come first.
      return int64_t{MaxCol} * (MaxRow - a.row) + int64_t{MaxRow} * a.col <
             int64_t{MaxCol} * (MaxRow - b.row) + int64_t{MaxRow} * b.col;
    });
    for (size_t i = 0; i < cells.size(); ++i) {
      const RowCol& cell = cells[i];
      engine::Node* item = pools ? pools->GetObject("Thumnail") : nullptr;
      if (!item) {
        engine::Log::E("GetObject null");
        continue;
      }
      engine::Log::I("{0} {1} {2} {3}", h, static_cast<int>(i), cell.row, cell.col);
      if (TileMapRoot) item->SetParent(TileMapRoot, false);
      item->SetActive(true);
      item->SetAsLastSibling();
      float x = CanvasBeginX + cell.col * TileWidth + h * TileLayerOffsetX;
      float y = CanvasBeginY + cell.row * TileHeight + h * TileLayerOffsetY;
      PlaceNode(*item, {x, y, static_cast<float>(-h)});
      item->SetLocalScale(engine::Vec3::One());
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
      drawn_.push_back(item);
    }
  }
  if (drawn_.empty() || !TileLayout) return;
  // By default 73 + 27 = 100 and 85 + 30 = 115, so a single cell yields a 200 by 230 rectangle.
  float growX = TileWidth / 2 + TileReviseWidth, growY = TileHeight / 2 + TileReviseHeight;
  TileLayout->CaculateLayout({minX - growX, minY - growY, maxX - minX + 2 * growX, maxY - minY + 2 * growY}, {0, 0}, 0);
}

// Only the path is used. A file that cannot be opened or parsed leaves the current drawing in
// place.
void MapThumnailManager::LoadData(const std::string& filePath, int /*level*/, float /*time*/, bool /*isLock*/) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  if (auto map = DMapData::Parse(text.str(), filePath)) CreateMapthumbnail(*map);
}

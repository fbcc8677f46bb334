/*
 * Draws a small picture of a level's map from pooled cells, with its number, time, stars and lock
 * state. ShowLevelData works out the lock and passes the level to LoadDataByMapData, which
 * LoadData also reaches with a map read from disk. The labels are filled first, then the layers
 * are stacked and their bounds given to TileLayout. Once cells have been drawn, IsLoaded makes
 * further calls return at once until OnEnable, HideThumnailView or Clean clears it.
 */
#include "screens/ui_level_thumnail.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "board/model/d_map_data.h"
#include "board/ui_tile_auto_layer.h"
#include "catalogue/d_debug_manager.h"
#include "catalogue/level_stage_data.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/ui_button.h"
#include "screens/ui_manager.h"
#include "screens/ui_place.h"
#include "support/utils_helper.h"

namespace {

// Cells of one layer in drawing order: top rows first, left to right; equal keys keep map order.
std::vector<RowCol> OrderedCells(const LayerData& layer, int32_t maxRow, int32_t maxCol) {
  // Sorts a copy, so the shared map data keeps its own order.
  std::vector<RowCol> cells = layer.ListRowCell;
  std::stable_sort(cells.begin(), cells.end(), [&](const RowCol& a, const RowCol& b) {
    // A step down costs maxCol and a step right costs maxRow. With 4 rows and 3 columns, row 3
    // column 0 has key 3, row 2 column 0 has 6 and row 3 column 1 has 7. The products are formed
    // in 64 bits so that they cannot overflow.
    int64_t ka = int64_t{maxCol} * (maxRow - a.row) + int64_t{maxRow} * a.col;
    int64_t kb = int64_t{maxCol} * (maxRow - b.row) + int64_t{maxRow} * b.col;
    return ka < kb;
  });
  return cells;
}

}  // namespace

void UILevelThumnail::OnEnable() { IsLoaded = false; }

void UILevelThumnail::ShowLevelData(LevelStageData* level, int maxlevel) {
  stageData = level;
  if (!level) return;
  // Level 0 is open from the start, and the others up to one past maxlevel: with maxlevel 5, level
  // 6 is open and level 7 is locked.
  bool locked = level->LevelNum != 0 && maxlevel + 1 < level->LevelNum;
  if (DDebugManager::UnlockAllLevel()) locked = false;
  LoadDataByMapData(level->MapData, level->LevelNum, level->LevelTime, locked, level->StarNum);
}

void UILevelThumnail::LoadDataByMapData(std::shared_ptr<DMapData> Data, int level, float time, bool isLock,
                                        int StarNum) {
  if (IsLoaded) return;
  data = std::move(Data);
  CurLevel = level;
  // The old cells go back before new ones are taken, so a redraw reuses them.
  PoolThumnail.RecyleAll();
  drawn_.clear();

  if (LockRoot) LockRoot->SetActive(isLock);
  if (LevelLabel) LevelLabel->text = engine::Format("{0:D2}", level + 1);
  // A time of zero counts as not yet played and shows the dashes, as does a locked level.
  bool withTime = time > 0 && !isLock;
  if (TimeLabel) TimeLabel->text = withTime ? UtilsHelper::PraseTime(time) : "--:--";
  if (BestRoot) BestRoot->SetActive(withTime);
  UpdateStarRate(StarNum, isLock);
  if (LevelPanelBtn) {
    LevelPanelBtn->SetEnabled(!isLock);
    if (auto* zoom = LevelPanelBtn->GetNode().GetComponent<UIButton>()) zoom->SetEnabled(!isLock);
  }
  // A level without a map still gets its labels, stars and lock; IsLoaded stays false, so a later
  // call can draw it.
  if (!data) return;

  MaxRow = data->MaxRow;
  MaxCol = data->MaxCol;
  // Centres the grid on the origin: 8 columns of width 10 start at x = -40.
  CanvasBeginX = -MaxCol * TileWidth / 2;
  CanvasBeginY = -MaxRow * TileHeight / 2;

  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  const auto& sprite = isLock ? Sprite_Thumnail_Grid_Lock : Sprite_Thumnail_Grid_Unlock;
  int h = 0;
  // The last layer in the list is drawn first as h = 0. Each following one is shifted by one more
  // layer offset and placed one step further along negative z, which gives the stacked look.
  for (auto layer = data->ListLayerData.rbegin(); layer != data->ListLayerData.rend(); ++layer, ++h) {
    for (const RowCol& cell : OrderedCells(*layer, MaxRow, MaxCol)) {
      engine::Node* item = PoolThumnail.GetItem();
      if (!item) {
        engine::Log::E("LoadDataByMapData thumnail is null");
        continue;
      }
      // The pool hands out its idle cells in the order it made them, which is their order under
      // the root: each cell taken is drawn over the ones before it without being moved.
      item->SetActive(true);
      if (auto* image = item->GetComponent<engine::Image>()) image->sprite = sprite;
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
  if (drawn_.empty()) return;
  // The bounds so far run between cell positions, so half a tile plus the revision is added on
  // each side. With x from 0 to 20, a width of 10 and a revision of 1, the rectangle starts at -6
  // and is 32 wide.
  float growX = TileWidth / 2 + TileReviseWidth, growY = TileHeight / 2 + TileReviseHeight;
  engine::Rect rc{minX - growX, minY - growY, maxX - minX + 2 * growX, maxY - minY + 2 * growY};
  if (TileLayout) TileLayout->CaculateLayout(rc, {0, 0}, 0);
  IsLoaded = true;
}

void UILevelThumnail::UpdateStarRate(int starNum, bool isLock) {
  if (starRoot) starRoot->SetActive(!isLock);
  // The images come in pairs, the unearned star at the even index and the earned one at the odd.
  // With six images and two stars, the first two pairs show the earned picture and the third the
  // unearned one.
  int n = static_cast<int>(ListStarRate.size()) / 2;
  for (int i = 0; i < n; ++i) {
    bool earned = i < starNum;
    if (ListStarRate[2 * i]) ListStarRate[2 * i]->GetNode().SetActive(!earned);
    if (ListStarRate[2 * i + 1]) ListStarRate[2 * i + 1]->GetNode().SetActive(earned);
  }
}

void UILevelThumnail::LoadData(const std::string& filePath, int level, float time, bool isLock) {
  std::ifstream in(filePath, std::ios::binary);
  // A file that cannot be opened or parsed leaves the present picture untouched.
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  auto map = DMapData::Parse(text.str(), filePath);
  if (!map) return;
  LoadDataByMapData(std::move(map), level, time, isLock, 0);
}

// The drawn cells stay; clearing the flag just lets the next load redraw them. Clean also returns
// the cells and releases the map.
void UILevelThumnail::HideThumnailView() { IsLoaded = false; }

void UILevelThumnail::Clean() {
  data.reset();
  IsLoaded = false;
  PoolThumnail.RecyleAll();
  drawn_.clear();
}

void UILevelThumnail::OnClickThum() {
  UtilsHelper::PlaySound("menuclick", 1, false);
  if (UIManager::ShareInstance && stageData) UIManager::ShareInstance->PlayGame(stageData);
}

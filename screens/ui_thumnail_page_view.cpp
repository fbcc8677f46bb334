/*
 * Fills a page of thumbnails through a coroutine that handles one slot per frame, so the drawing
 * cost is spread out. Starting a new fill or hiding the page first stops the running one through
 * loading_, so an old fill cannot write to the thumbnails afterwards.
 */
#include "screens/ui_thumnail_page_view.h"

#include "catalogue/level_stage_data.h"
#include "engine/node.h"
#include "screens/ui_level_thumnail.h"

void UIThumnailPageView::InitPageView(std::vector<LevelStageData*> listData, float tileWidth, float tileHeight) {
  StopRoutine(loading_);
  loading_ = StartRoutine(Load(std::move(listData), tileWidth, tileHeight));
}

engine::Routine UIThumnailPageView::Load(std::vector<LevelStageData*> listData, float tileWidth, float tileHeight) {
  size_t i = 0;
  for (; i < listData.size() && i < ListThumnailPageView.size(); ++i) {
    UILevelThumnail* thumb = ListThumnailPageView[i];
    LevelStageData* level = listData[i];
    // A null level leaves its thumbnail as it was and still uses up a frame.
    if (thumb && level) {
      thumb->TileWidth = tileWidth;
      thumb->TileHeight = tileHeight;
      thumb->GetNode().SetActive(true);
      if (!level->MapData) level->LoadMapData();
      thumb->stageData = level;
      thumb->LoadDataByMapData(level->MapData, level->LevelNum, level->LevelTime, level->IsLock, level->StarNum);
    }
    co_await engine::NextFrame{};
  }
  // With 2 levels and 4 thumbnails, i arrives here as 2, so thumbnails 2 and 3 are hidden.
  for (; i < ListThumnailPageView.size(); ++i) {
    if (ListThumnailPageView[i]) ListThumnailPageView[i]->GetNode().SetActive(false);
    co_await engine::NextFrame{};
  }
}

void UIThumnailPageView::HildThumChildView() {
  StopRoutine(loading_);
  for (UILevelThumnail* thumb : ListThumnailPageView) {
    if (!thumb) continue;
    thumb->HideThumnailView();
    thumb->Clean();
  }
}

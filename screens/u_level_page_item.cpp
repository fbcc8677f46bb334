#include "screens/u_level_page_item.h"

#include <algorithm>
#include <cmath>

#include "catalogue/level_stage_data.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "player/storing_data.h"
#include "screens/ui_level_thumnail.h"
#include "screens/ui_place.h"

void ULevelPageItem::Show() {
  if (showing_) return;
  showing_ = true;
  GVPageItem::Show();
  for (UILevelThumnail* t : ListPool) t->Clean();
  FitGrid();
  size_t count = 0;
  int maxlevel = -1;
  if (Data) {
    for (LevelStageData* level : Data->ListData) {
      if (!level) break;
      // Every thumbnail was cleaned above, so the first one not loaded is the next in the pool.
      UILevelThumnail* thumb = count < ListPool.size() ? ListPool[count] : nullptr;
      if (!thumb) {
        if (!ThumnailRoot || !ThumnailTemplate) break;
        engine::Node* node = engine::Instantiate(ThumnailTemplate, *ThumnailRoot);
        thumb = node ? node->GetComponent<UILevelThumnail>() : nullptr;
        if (!thumb) break;
        node->SetLocalScale(engine::Vec3::One());
        ListPool.push_back(thumb);
      }
      engine::Node& node = thumb->GetNode();
      size_t cell = count;
      PlaceNode(node, {FirstCell.x + CellStep.x * static_cast<float>(cell % Columns),
                             FirstCell.y + CellStep.y * static_cast<float>(cell / Columns), 0});
      node.SetActive(true);
      if (count == 0) maxlevel = StoringData::GetPackageMaxLevelNumber(level->StageID);
      thumb->ShowLevelData(level, maxlevel);
      ++count;
    }
  }
  for (size_t i = count; i < ListPool.size(); ++i) ListPool[i]->GetNode().SetActive(false);
  showing_ = false;
}

void ULevelPageItem::FitGrid() {
  // The grid shrinks to fit a short page (a wide screen); it never grows past its designed size.
  auto* page = GetNode().GetComponent<engine::RectTransform>();
  if (!page || !ThumnailRoot) return;
  int rows = (kThumbnailsPerPage + Columns - 1) / Columns;
  float gridWidth = std::fabs(CellStep.x) * Columns, gridHeight = std::fabs(CellStep.y) * rows;
  engine::Vec2 size = page->Size();
  float scale = 1;
  if (gridWidth > 0 && size.x > 0) scale = std::min(scale, size.x / gridWidth);
  if (gridHeight > 0 && size.y > 0) scale = std::min(scale, size.y / gridHeight);
  ThumnailRoot->SetLocalScale({scale, scale, 1});
}

void ULevelPageItem::OnEnable() {
  // Shown again (the list came back into view): redraw from the stored records.
  if (showing_ || !Data) return;
  for (UILevelThumnail* t : ListPool)
    if (t->GetNode().ActiveSelf() && t->IsLoaded) return;
  Show();
}

void ULevelPageItem::OnDisable() {
  for (UILevelThumnail* t : ListPool) t->Clean();
}

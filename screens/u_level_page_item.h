#pragma once
// One page of a package's level list: up to nine level thumbnails, made from ThumnailTemplate as
// the page needs them and reused afterwards. Thumbnail i sits in cell i of a Columns-wide grid.
#include <memory>
#include <vector>

#include "engine/node_template.h"
#include "screens/gv_page_item.h"
#include "screens/level_display_data.h"

class UILevelThumnail;

class ULevelPageItem : public GVPageItem<std::shared_ptr<Level_Display_Data>> {
 public:
  engine::NodeTemplate ThumnailTemplate;
  engine::Node* ThumnailRoot = nullptr;
  std::vector<UILevelThumnail*> ListPool;
  // Grid of the thumbnails inside ThumnailRoot (canvas units, centre of cell 0 and the steps).
  int Columns = 3;
  engine::Vec2 FirstCell{-230, 290};
  engine::Vec2 CellStep{230, -290};

  static constexpr int kThumbnailsPerPage = 9;

  void Show() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FitGrid();
  bool showing_ = false;
};

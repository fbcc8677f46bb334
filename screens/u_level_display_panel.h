#pragma once
// The level list of one package: the package's levels in pages of nine thumbnails, with page dots.
// The screen manager opens it with ShowStageLevelPanel behind its mask. It remembers its package
// and builds its pages again only when another package was opened; otherwise the pages refresh
// their thumbnails from the stored records when shown.
#include <memory>
#include <string>

#include "engine/component.h"
#include "screens/gv_page_view.h"
#include "screens/level_display_data.h"

namespace engine {
class RectTransform;
}

class UIScrollViewIndicator;
struct DPackageConfigure;

// The pager of the level list.
class ULevelPageView : public GVPageView<std::shared_ptr<Level_Display_Data>> {};

class ULevelDisplayPanel : public engine::Component {
 public:
  static constexpr int kLevelsPerPage = 9;

  engine::RectTransform* Frame = nullptr;
  ULevelPageView* PageView = nullptr;
  UIScrollViewIndicator* ScrollViewIndicator = nullptr;
  DPackageConfigure* stageLevelConfigure = nullptr;
  bool flag_initOffset = false;
  bool flag_reflash = true;

  void ShowStageLevelPanel(const std::string& StageID);
  void OnClickReturn();
  // Page size from the view: the scroll area's height and the view's width.
  void InitOffset();

  void OnEnable() override;

 private:
  void BuildPages();
};

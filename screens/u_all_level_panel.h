#pragma once
// The package list: every package of the catalogue, one row each, rebuilt whenever it is shown.
#include "engine/component.h"
#include "screens/gv_scroll_view.h"

struct DPackageConfigure;

// The scrolling list of the package rows.
class UAllLevelScroll : public GVScrollView<DPackageConfigure*> {};

class UAllLevelPanel : public engine::Component {
 public:
  UAllLevelScroll* Scroll = nullptr;
  bool flag_initOffset = false;

  void ShowAllLevelPanel();

  void OnEnable() override;
};

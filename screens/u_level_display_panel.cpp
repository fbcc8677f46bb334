/*
 * Turns one package's levels into pages of thumbnails for the pager. ShowStageLevelPanel finds the
 * package and settles in flag_reflash whether pages must be built; OnEnable then makes it the
 * current package, announces it by event and calls BuildPages if the flag is set. The package has
 * to be stored before the node is activated, because OnEnable reads it from stageLevelConfigure.
 */
#include "screens/u_level_display_panel.h"

#include <memory>

#include "catalogue/d_data_manager.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "flow/msg_event.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "screens/ui_helper.h"
#include "screens/ui_manager.h"
#include "screens/ui_scroll_view_indicator.h"
#include "support/utils_helper.h"

// An unknown ID leaves the former package and the panel's visibility as they were.
void ULevelDisplayPanel::ShowStageLevelPanel(const std::string& StageID) {
  flag_reflash = false;
  DPackageConfigure* package = DDataManager::GetStageLevelConfigure(StageID);
  if (!package) {
    engine::Log::Plain('E', "StageID:" + StageID + " can't find");
    return;
  }
  // The IDs must be compared before the next line stores the new package, or they would always
  // match and the old pages would stay.
  if (!stageLevelConfigure || stageLevelConfigure->ID != StageID) flag_reflash = true;
  stageLevelConfigure = package;
  if (GetNode().ActiveSelf() && GetNode().ActiveInHierarchy())
    OnEnable();  // already shown: act as a new showing
  else
    GetNode().SetActive(true);
}

void ULevelDisplayPanel::OnEnable() {
  // Covers a node enabled without ShowStageLevelPanel: the current package is taken and a build is
  // forced.
  if (!stageLevelConfigure) {
    stageLevelConfigure = GlobalData::SharedInstance().CurrentPackageData;
    flag_reflash = true;
    if (!stageLevelConfigure) {
      engine::Log::E("ULevelDisplayPanel stageLevelConfigure is null");
      return;
    }
  }
  GlobalData::SharedInstance().CurrentPackageData = stageLevelConfigure;
  engine::Log::Plain('I', "GlobalData.SharedInstance.CurrentPackageData " + stageLevelConfigure->LevelName);
  engine::Log::Plain('I', std::string("flag_reflash:") + (flag_reflash ? "True" : "False"));
  if (auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter()) {
    auto table = std::make_shared<Hashtable>();
    table->Set("Title", stageLevelConfigure->LevelName);
    table->Set("Root", "StageLevelRoot");
    table->Set("TopRoot", "UIRoot");
    table->Set("packageID", stageLevelConfigure->ID);
    center->dispatchEvent(MsgEvent::Msg_UpdateMainPanel, table);
  }
  if (!flag_reflash) return;
  BuildPages();
}

void ULevelDisplayPanel::InitOffset() {
  if (!PageView) return;
  engine::RectTransform* area = PageView->scrollRect ? &PageView->scrollRect->ViewRect()
                                                     : PageView->GetNode().GetComponent<engine::RectTransform>();
  auto* view = PageView->GetNode().GetComponent<engine::RectTransform>();
  if (area) PageView->PageHeight = area->Size().y;
  if (view) PageView->PageWidth = view->Size().x;
}

void ULevelDisplayPanel::BuildPages() {
  if (!PageView) return;
  PageView->CleanData();
  UIHelper::InitFrame(Frame, flag_initOffset);
  if (Frame) Frame->LayoutSubtree();
  // Measured after the layout, since the page size is read from rects that the calls above can
  // change.
  InitOffset();
  std::shared_ptr<Level_Display_Data> page;
  const auto& levels = stageLevelConfigure->ListStageLevel;
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelStageData* level = levels[i].get();
    if (!level) continue;
    level->LoadMapData();
    // 20 levels open pages at i = 0, 9 and 18, holding 9, 9 and 2; a page is handed over when the
    // next one starts.
    if (i % kLevelsPerPage == 0) {
      if (page && !page->IsEmpty()) PageView->AddData(page);
      page = std::make_shared<Level_Display_Data>();
    }
    page->ListData.push_back(level);
  }
  // The last page has no successor to hand it over; an empty package adds none.
  if (page && !page->IsEmpty()) PageView->AddData(page);
  PageView->InitData();
  engine::Log::I("PageView.TotalPageIndex:{0}", PageView->TotalPageIndex);
  if (ScrollViewIndicator) ScrollViewIndicator->InitIndicator(PageView->TotalPageIndex);
}

void ULevelDisplayPanel::OnClickReturn() {
  UtilsHelper::PlaySound("menuclick", 1, false);
  // The panel is hidden before the event goes out, so listeners find it already inactive.
  auto step = [this] {
    GetNode().SetActive(false);
    if (auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter())
      center->dispatchEvent(MsgTag::doReturnHomeFromLevelSelect);
  };
  if (UIManager::ShareInstance)
    UIManager::ShareInstance->ShowMaskPanel(engine::Color::Black(), 0.25f, step, 0.25f);
  else
    step();
}

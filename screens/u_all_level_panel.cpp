/*
 * Refills the package list from the catalogue each time the panel is enabled, after sending the
 * main panel its new title. The scroll view gets raw pointers to the catalogue's records, so those
 * must outlive the rows.
 */
#include "screens/u_all_level_panel.h"

#include <memory>

#include "catalogue/d_data_manager.h"
#include "catalogue/d_level.h"
#include "catalogue/d_package_configure.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"
#include "screens/ui_helper.h"

void UAllLevelPanel::ShowAllLevelPanel() {
  // An active panel would get no OnEnable from being switched on again, so the refill is called
  // directly.
  if (GetNode().ActiveInHierarchy())
    OnEnable();
  else
    GetNode().SetActive(true);
}

void UAllLevelPanel::OnEnable() {
  if (auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter()) {
    auto table = std::make_shared<Hashtable>();
    table->Set("Title", "PACKAGES");
    table->Set("Root", "PackagesRoot");
    center->dispatchEvent(MsgEvent::Msg_UpdateMainPanel, table);
  }
  if (!Scroll) return;
  auto* frame = Scroll->GetNode().GetComponent<engine::RectTransform>();
  UIHelper::InitFrame(frame, flag_initOffset);
  if (frame) frame->LayoutSubtree();

  DLevel* packages = DDataManager::GetData<DLevel*>("LevelData", nullptr);
  Scroll->CleanData();
  // Without catalogue data the list is still initialised, only with no rows.
  if (!packages) {
    engine::Log::E("start GetLeveldata is null");
  } else {
    engine::Log::I("GetLeveldata count:{0}", static_cast<int>(packages->ListLevels.size()));
    for (const auto& package : packages->ListLevels)
      if (package) Scroll->AddData(package.get());
  }
  auto* own = GetNode().GetComponent<engine::RectTransform>();
  // The row width follows the panel's own width and is set before InitData.
  if (own) Scroll->ItemWidth = own->Size().x;
  Scroll->InitData();
}

/*
 * Works the dot out afresh on each trigger: Start and the event handler both end in UpdateRed,
 * which stops at the first match in ListRedData. OnDestroy removes the listener Start added, since
 * it points at this object.
 */
#include "player/u_red.h"

#include "flow/gv_notification_delegate_center.h"
#include "flow/msg_event.h"
#include "player/d_red_manger.h"

void URed::Start() {
  Vornik::GVNotificationDelegateCenter::addEventListener(
      MsgEvent::Key_UpdateRedTips, Vornik::GVOnNotificationDelegate(this, &URed::OnUpdateRedTips));
  UpdateRed();
}

void URed::OnDestroy() {
  Vornik::GVNotificationDelegateCenter::removeEventListener(
      MsgEvent::Key_UpdateRedTips, Vornik::GVOnNotificationDelegate(this, &URed::OnUpdateRedTips));
}

void URed::OnUpdateRedTips(const Vornik::Notification&) { UpdateRed(); }

void URed::UpdateRed() {
  // Stays false without a manager or with an empty list.
  bool show = false;
  if (DRedManger* manager = DRedManger::ShareInstance) {
    for (const DRedData& notice : ListRedData)
      if (manager->GetMatchRedData(notice)) {
        show = true;
        break;
      }
  }
  GetNode().SetActive(show);
}

// Does not refresh the dot; UpdateRed has to follow.
void URed::AddListData(const std::string& v, bool clear) {
  for (DRedData& notice : ListRedData) {
    if (clear) notice.ListData.clear();
    notice.ListData.push_back(v);
  }
}

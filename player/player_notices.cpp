#include "player/player_notices.h"

#include "flow/gv_notification_delegate_center.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"

void PlayerNotices::PostStatic(const std::string& name, std::shared_ptr<Hashtable> data) {
  Vornik::GVNotificationDelegateCenter::dispatchEvent(name, std::move(data));
}

void PlayerNotices::PostCoinChanged() {
  Vornik::GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateCoin);
  // The profile can change before the game scene (and its centre) exists.
  if (auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter())
    center->dispatchEvent(MsgEvent::Key_UpdateCoin);
}

/*
 * Writes the stored amount of the chosen object type into a label at the start, on each enabling
 * and whenever Msg_ReflashTool arrives. The listener stays registered from Start to OnDestroy, so
 * a disabled label is still updated.
 */
#include "screens/e_object_hud.h"

#include "engine/format.h"
#include "engine/ui/text.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"
#include "player/storing_data.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

void EObjectHUD::Start() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(MsgEvent::Msg_ReflashTool, OnNotificationDelegate(this, &EObjectHUD::OnReflashTool));
    subscribed_ = true;
  }
  Reflash();
}

void EObjectHUD::OnEnable() { Reflash(); }

void EObjectHUD::OnDestroy() {
  // Start leaves the flag false when it finds no event centre, and then there is nothing to
  // remove.
  if (!subscribed_) return;
  if (auto* center = NotificationDelegateCenter::DefaultCenter())
    center->removeEventListener(MsgEvent::Msg_ReflashTool, OnNotificationDelegate(this, &EObjectHUD::OnReflashTool));
  subscribed_ = false;
}

void EObjectHUD::OnReflashTool(const Notification&) { Reflash(); }

void EObjectHUD::Reflash() {
  if (!Text_Value) return;
  const int32_t value = StoringData::GetValue<int32_t>(EObjectTypeName(tool), DefaultValue);
  Text_Value->text = engine::Format(tool == EObjectType::Gold ? "{0}" : "x{0}", value);
}

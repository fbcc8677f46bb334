/*
 * Keeps a count badge in step with a notification: Start subscribes OnCount, which takes the
 * number out of the message and hands it to UpdateTipsCount for drawing.
 */
#include "screens/ui_tips.h"

#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/notification_delegate_center.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

void UITips::Start() {
  if (NotificationName.empty()) return;
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(NotificationName, OnNotificationDelegate(this, &UITips::OnCount));
    // Remembers the name that was registered, so OnDestroy removes that listener even if
    // NotificationName has changed since.
    subscribed_ = NotificationName;
  }
}

void UITips::OnDestroy() {
  if (subscribed_.empty()) return;
  if (auto* center = NotificationDelegateCenter::DefaultCenter())
    center->removeEventListener(subscribed_, OnNotificationDelegate(this, &UITips::OnCount));
  subscribed_.clear();
}

void UITips::OnCount(const Notification& n) {
  if (const auto* count = n.TryGet<int32_t>("count")) UpdateTipsCount(*count);
}

void UITips::UpdateTipsCount(int count) {
  engine::Log::I("UITips count:{0}", count);
  // A count of 3 picks background 0, while 0 or -1 picks background 1 and hides the number.
  const size_t index = count > 0 ? 0 : 1;
  if (TipsCountText) {
    TipsCountText->GetNode().SetActive(count > 0);
    if (count > 0) TipsCountText->text = std::to_string(count);
  }
  // Without a sprite at this index the previous background and size stay; otherwise the badge
  // takes the sprite's own size.
  if (TipsBG && index < ListTipsBG.size() && ListTipsBG[index]) {
    TipsBG->sprite = ListTipsBG[index];
    if (auto* rect = TipsBG->GetComponent<engine::RectTransform>())
      rect->SetSizeDelta({static_cast<float>(ListTipsBG[index]->Width()),
                          static_cast<float>(ListTipsBG[index]->Height())});
  }
}

/*
 * Keeps a row of pooled dots in step with a paged list. InitIndicator lays the dots out, and the
 * scroll message, subscribed in Start and dropped in OnDestroy, swaps their pictures.
 */
#include "screens/ui_scroll_view_indicator.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "screens/ui_place.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::OnNotificationDelegate;

void UIScrollViewIndicator::Start() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(MsgTag::doScrollToPageMsg,
                             OnNotificationDelegate(this, &UIScrollViewIndicator::OnScrollToPage));
    subscribed_ = true;
  }
}

void UIScrollViewIndicator::OnDestroy() {
  // Nothing to remove if Start never ran or found no centre.
  if (!subscribed_) return;
  if (auto* center = NotificationDelegateCenter::DefaultCenter())
    center->removeEventListener(MsgTag::doScrollToPageMsg,
                                OnNotificationDelegate(this, &UIScrollViewIndicator::OnScrollToPage));
}

void UIScrollViewIndicator::InitIndicator(int pageCount) {
  PageViewCount = pageCount;
  // The old dots return to the pool before new ones are taken, so they can be reused; the image
  // list pointing at them is emptied with them.
  IndicatorPool.RecyleAll();
  ListIndicatorImage.clear();
  chosen_ = -1;
  for (int i = 0; i < pageCount; ++i) {
    engine::Node* dot = IndicatorPool.GetItem();
    if (!dot) continue;
    auto* image = dot->GetComponent<engine::Image>();
    if (!image) continue;
    image->sprite = Sprite_UnChoose;
    ListIndicatorImage.push_back(image);
    dot->SetLocalScale(engine::Vec3::One());
    // Centres the row on 0: with a spacing of 40, three dots sit at -40, 0, 40 and four at -60,
    // -20, 20, 60.
    PlaceNode(*dot, {(i - (pageCount - 1) / 2.0f) * DotSpacing, 0, 0});
    dot->SetActive(true);
  }
}

void UIScrollViewIndicator::OnScrollToPage(const DAdodaDuda::Notification& n) {
  const int32_t* idx = n.TryGet<int32_t>("idx");
  if (!idx) return;
  // Stays -1 if idx matches no dot; every dot then shows the unchosen picture.
  chosen_ = -1;
  for (size_t i = 0; i < ListIndicatorImage.size(); ++i) {
    bool chosen = static_cast<int32_t>(i) == *idx;
    ListIndicatorImage[i]->sprite = chosen ? Sprite_Choose : Sprite_UnChoose;
    if (chosen) chosen_ = *idx;
  }
}

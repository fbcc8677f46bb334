/*
 * Moves ScrollContent so that one child page is in view and posts ScrollToPageMsg with the page
 * index once a scroll ends. A drag moves the content relative to where it began, and its release
 * goes through ScrollToPage to settle on a page. The single tween_ handle is replaced by each new
 * movement, so two never compete; Init must run first to count the pages.
 */
#include "screens/ui_custom_page_view.h"

#include <cmath>

#include "engine/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tween.h"
#include "screens/gv_page_view.h"

void UICustomPageView::Init() {
  TotalPageIndex = ScrollContent ? ScrollContent->GetNode().ChildCount() : 0;
  CurrentPageIndex = 0;
  ScrollToPage(0, true);
}

void UICustomPageView::ScrollToPage(int index, bool IsImmediately) {
  if (index > TotalPageIndex - 1) index = TotalPageIndex - 1;
  // Checked after the upper limit, so that an empty pager, whose limit is -1, ends at 0.
  if (index < 0) index = 0;
  CurrentPageIndex = index;
  tween_.Kill();
  if (!ScrollContent) return;
  // Later pages lie in the negative direction: a horizontal step of 720 puts page 2 at x = -1440.
  engine::Vec2 target = IsVertical() ? engine::Vec2{0, -static_cast<float>(PageWidth) * index}
                                     : engine::Vec2{-static_cast<float>(PageHeight) * index, 0};
  float time = IsImmediately ? 0 : ScrollSpeed;
  if (time <= 0) {
    ScrollContent->SetAnchoredPosition(target);
    // Even an immediate jump posts its message through tween_, so OnDisable can still cancel it.
    tween_ = engine::Tween::DelayedCall(0, [this] { EndScroll(); }).SetTarget(&GetNode());
    return;
  }
  tween_ = engine::UiTween::AnchorPos(ScrollContent, target, time);
  tween_.OnComplete([this] { EndScroll(); });
}

void UICustomPageView::EndScroll() {
  if (!ScrollToPageMsg.empty() && ScrollContent && ScrollContent->GetNode().ChildCount() > 0)
    gv_page::PostPageMessage(ScrollToPageMsg, CurrentPageIndex);
}

void UICustomPageView::OnBeginDrag(engine::PointerEventData& e) {
  PosBegin = e.pressPosition;  // the distance counts from the press
  if (ScrollContent) PosBeginContent = ScrollContent->AnchoredPosition();
}

void UICustomPageView::OnDrag(engine::PointerEventData& e) {
  if (!ScrollContent) return;
  float d = IsVertical() ? e.position.y - PosBegin.y : e.position.x - PosBegin.x;
  d = gv_page::PixelsToParentUnits(ScrollContent->GetNode(), d);
  // Starts from the position saved in OnBeginDrag, because the content lags behind the pointer and
  // adding to its current position would build up error.
  engine::Vec2 target = PosBeginContent;
  (IsVertical() ? target.y : target.x) += d;
  tween_.Kill();
  tween_ = engine::UiTween::AnchorPos(ScrollContent, target, gv_page::kDragStepSeconds);
}

void UICustomPageView::OnEndDrag(engine::PointerEventData& e) {
  float d = IsVertical() ? e.position.y - PosBegin.y : e.position.x - PosBegin.x;
  // Compared in raw pointer units, not parent units: with the default 150, a drag of 150 snaps
  // back and one of 151 turns the page.
  if (std::fabs(d) > DragSensitiveness)
    ScrollToPage(d > 0 ? CurrentPageIndex - 1 : CurrentPageIndex + 1, false);
  else
    ScrollToPage(CurrentPageIndex, false);
}

void UICustomPageView::OnDisable() { tween_.Kill(); }

/*
 * Opens the shop, fits its list between the top and bottom bars and scrolls it to a section.
 * GotoTag shows the panel, which lets OnEnable lay it out on first use, and then moves
 * VerticalLayout at once or by a tween. Hiding or destroying the panel kills that tween.
 */
#include "screens/u_shop_panel.h"

#include "engine/ease.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tween.h"
#include "screens/ui_helper.h"
#include "support/utils_helper.h"

void UShopPanel::Awake() { ShareInstance = this; }

void UShopPanel::OnDestroy() {
  scrollTween_.Kill();
  if (ShareInstance == this) ShareInstance = nullptr;
}

void UShopPanel::OnEnable() {
  UIHelper::InitFrame(Frame, flag_initOffset);
  // Done on the first showing only. The bars go first, since the list is fitted to their final
  // positions.
  if (!flag_initBars_) {
    flag_initBars_ = true;
    if (Rect_BottomFrame) UIHelper::InitUIBottomFrame(Rect_BottomFrame);
    if (Rect_TopFrame) UIHelper::InitUITopFrame(Rect_TopFrame);
    FitListBetweenBars();
  }
}

void UShopPanel::FitListBetweenBars() {
  // The bars moved away from the unsafe edges and the banner: the list keeps to the space left
  // between them, so that neither bar covers its ends.
  if (!Scroll || !Rect_BottomFrame || !Rect_TopFrame) return;
  engine::RectTransform& view = Scroll->ViewRect();
  // Local positions can be compared only within one parent.
  if (view.ParentRect() != Rect_BottomFrame->ParentRect() || view.ParentRect() != Rect_TopFrame->ParentRect()) return;
  engine::Rect bottom = Rect_BottomFrame->GetRect(), top = Rect_TopFrame->GetRect();
  float bottomEdge = Rect_BottomFrame->GetNode().LocalPosition().y + bottom.yMax();
  float topEdge = Rect_TopFrame->GetNode().LocalPosition().y + top.y;
  engine::Rect parent = view.ParentRect()->GetRect();
  // Edges become offsets from the parent's own edges: for a view stretched over a parent from -960
  // to 960, a bottom bar ending at -800 gives 160 and a top bar starting at 840 gives -120.
  view.SetOffsetMin({view.OffsetMin().x, bottomEdge - parent.y});
  view.SetOffsetMax({view.OffsetMax().x, topEdge - parent.yMax()});
}

void UShopPanel::OnDisable() {
  scrollTween_.Kill();
  if (disable_callback) {
    // Moved out and cleared before the call, so a callback that sets a new disable_callback does
    // not have it wiped afterwards.
    CallBackFunction callback = std::move(disable_callback);
    disable_callback = nullptr;
    callback();
  }
}

void UShopPanel::Show() { GetNode().SetActive(true); }

void UShopPanel::GotoTag(EObjectType tag, float t) {
  // Must be tested before Show, which activates the node.
  if (!GetNode().ActiveInHierarchy() && VerticalLayout) VerticalLayout->SetAnchoredPosition({0, 0});
  Show();
  const ShopItemTitle* title = nullptr;
  for (const ShopItemTitle& s : ListShopTitle)
    if (s.Tag == tag && s.Title) {
      title = &s;
      break;
    }
  if (!title || !VerticalLayout) return;
  // A heading at y = -640 needs the content at 640, hence the sign change below.
  float y = title->Title->AnchoredPosition().y;
  engine::Log::I("targetPos:{0}", y);
  if (Scroll) Scroll->StopMovement();
  scrollTween_.Kill();
  if (t > 0)
    scrollTween_ = engine::UiTween::AnchorPosY(VerticalLayout, -y, t).SetEase(engine::Ease::OutSine);
  else
    VerticalLayout->SetAnchoredPosition({VerticalLayout->AnchoredPosition().x, -y});
}

void UShopPanel::OnClickClosed() {
  UtilsHelper::PlaySound("menuclick", 1, false);
  GetNode().SetActive(false);
}

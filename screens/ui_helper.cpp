/*
 * Places and sizes screen parts from the current offsets, insets and screen size. InitFrame is
 * guarded by a flag that the caller owns, while the two bar helpers shift the node from wherever
 * it stands, so calling one twice on the same node moves it twice. The background helpers do
 * nothing when a size they divide by is zero.
 */
#include "screens/ui_helper.h"

#include "engine/format.h"
#include "engine/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screens/ui_manager.h"

#include "services/gv_ads_mediation.h"

void UIHelper::InitFrame(engine::RectTransform* frame, bool& flag_init) {
  if (flag_init || !frame) return;
  const float top = UIManager::ShareInstance ? UIManager::ShareInstance->GetTopOffset() : 0;
  const float bottom = UIManager::ShareInstance ? UIManager::ShareInstance->GetBottomOffset() : 0;
  // Only the vertical offsets change; the x values are read back so that the frame keeps its side
  // margins.
  frame->SetOffsetMax({frame->OffsetMax().x, -top});
  frame->SetOffsetMin({frame->OffsetMin().x, bottom});
  flag_init = true;
}

void UIHelper::InitUITopFrame(engine::RectTransform* TopFrame) {
  if (!TopFrame || !UIManager::ShareInstance) return;
  const engine::Vec2 p = TopFrame->AnchoredPosition();
  TopFrame->SetAnchoredPosition({p.x, p.y - UIManager::ShareInstance->GetSafeAreaTop()});
}

void UIHelper::InitUIBottomFrame(engine::RectTransform* BottomFrame) {
  if (!BottomFrame) return;
  float lift = 0;
  // The banner height is cut to whole units before it is added, the same way UIHUD measures it.
  if (GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsShowingBanner())
    lift += static_cast<float>(static_cast<int>(GVAdsMediation::ShareInstance->GetBannerHeight()));
  if (UIManager::ShareInstance) lift += UIManager::ShareInstance->GetSafeAreaBottom();
  const engine::Vec2 p = BottomFrame->AnchoredPosition();
  BottomFrame->SetAnchoredPosition({p.x, p.y + lift});
}

void UIHelper::ResizeBG(engine::Image* bg, engine::RectTransform* screen) {
  if (!bg || !screen || !bg->sprite || bg->sprite->Height() <= 0) return;
  auto* rect = bg->GetComponent<engine::RectTransform>();
  if (!rect) return;
  const float r = static_cast<float>(bg->sprite->Width()) / static_cast<float>(bg->sprite->Height());
  const engine::Vec2 size = screen->Size();
  if (size.y <= 0) return;
  // The larger fit is chosen so that no edge stays bare. On a 1000 x 1000 screen a 2000 x 1000
  // picture (r = 2) keeps the height and becomes 2000 x 1000; a 1000 x 2000 one (r = 0.5) keeps
  // the width and becomes 1000 x 2000.
  if (r >= size.x / size.y)
    rect->SetSizeDelta({r * size.y, size.y});
  else
    rect->SetSizeDelta({size.x, size.x / r});
}

void UIHelper::ResizeBG(engine::Node* bg, float ImageWidth, float ImageHeight, engine::RectTransform* screen) {
  if (!bg || !screen || ImageWidth <= 0 || ImageHeight <= 0) return;
  const engine::Vec2 size = screen->Size();
  if (size.y <= 0) return;
  const float s = ImageWidth / ImageHeight >= size.x / size.y ? size.y * 0.01f / ImageHeight
                                                               : size.x * 0.01f / ImageWidth;
  bg->SetLocalScale({s, s, s});
}

// For example, 3725 gives 62 and 5, shown as "62:05".
std::string UIHelper::ConventTimeToStringMMSS(int second) {
  return engine::Format("{0:D2}:{1:D2}", second / 60, second % 60);
}

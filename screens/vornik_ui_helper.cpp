/*
 * Slides panels sideways by tweening their anchored x between 0 and their own width; a null panel
 * returns at once without running callBack.
 */
#include "screens/vornik_ui_helper.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tween.h"

void VornikUIHelper::PanelAddTopSafe(engine::RectTransform* panel, float TopSafe) {
  if (!panel) return;
  const engine::Vec2 max = panel->OffsetMax();
  panel->SetOffsetMax({max.x, max.y - TopSafe});
}

void VornikUIHelper::ShowPanelWithSwipeEnter(engine::RectTransform* Panel, float time, engine::Ease ease,
                                             std::function<void()> callBack) {
  if (!Panel) return;
  // Puts the panel one width to the right before the tween is created, because the tween names
  // only its end value.
  Panel->SetAnchoredPosition({Panel->Size().x, 0});
  auto tween = engine::UiTween::AnchorPosX(Panel, 0, time).SetEase(ease);
  if (callBack) tween.OnComplete(std::move(callBack));
}

void VornikUIHelper::HidePanelWithSwipeOut(engine::RectTransform* Panel, float time, engine::Ease ease,
                                           std::function<void()> callBack) {
  if (!Panel) return;
  // Only moves the panel; deactivating it is left to callBack.
  auto tween = engine::UiTween::AnchorPosX(Panel, Panel->Size().x, time).SetEase(ease);
  if (callBack) tween.OnComplete(std::move(callBack));
}

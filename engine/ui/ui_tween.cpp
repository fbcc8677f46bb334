/*
 * Builds tweens that read and write a RectTransform's anchored position or size through callbacks.
 * Each function returns an empty handle for a null rectangle and otherwise ties the tween to the
 * rectangle's node.
 */
#include "engine/ui/ui_tween.h"

#include "engine/handle.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// The getters and setters hold a weak handle: the tween dies with the node, and a call that comes
// after the rectangle is gone does nothing.
std::function<Vec2()> Getter(RectTransform* rect) {
  // The handle tells whether the component still exists; the raw pointer, used only after that
  // check, gives the typed access.
  Handle<Component> h(rect);
  return [h, rect] { return h ? rect->AnchoredPosition() : Vec2{}; };
}
std::function<void(Vec2)> Setter(RectTransform* rect) {
  Handle<Component> h(rect);
  return [h, rect](Vec2 v) {
    if (h) rect->SetAnchoredPosition(v);
  };
}
}  // namespace

TweenHandle UiTween::AnchorPos(RectTransform* rect, Vec2 to, float duration) {
  if (!rect) return {};
  return Tween::AnchorPos(&rect->GetNode(), Getter(rect), Setter(rect), to, duration);
}

TweenHandle UiTween::AnchorPosX(RectTransform* rect, float x, float duration) {
  if (!rect) return {};
  return Tween::AnchorPosX(&rect->GetNode(), Getter(rect), Setter(rect), x, duration);
}

TweenHandle UiTween::AnchorPosY(RectTransform* rect, float y, float duration) {
  if (!rect) return {};
  Handle<Component> h(rect);
  return Tween::To([h, rect] { return h ? rect->AnchoredPosition().y : 0.0f; },
                   [h, rect](float v) {
                     // x is read again at each step, so a change made to it while this tween runs
                     // is kept.
                     if (h) rect->SetAnchoredPosition({rect->AnchoredPosition().x, v});
                   },
                   y, duration)
      .SetTarget(&rect->GetNode());
}

TweenHandle UiTween::SizeDelta(RectTransform* rect, Vec2 to, float duration) {
  if (!rect) return {};
  Handle<Component> h(rect);
  return Tween::To([h, rect] { return h ? rect->SizeDelta() : Vec2{}; },
                   [h, rect](Vec2 v) {
                     // Only the size changes here; the anchors stay, so on stretched axes the
                     // value remains relative to the parent's span.
                     if (h) rect->SetSizeDelta(v);
                   },
                   to, duration)
      .SetTarget(&rect->GetNode());
}

}  // namespace engine

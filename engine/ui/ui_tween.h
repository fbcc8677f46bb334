#pragma once
// Interface targets for tweens. Colours and alphas of images, labels and canvas groups go through
// Tween::ColorTo / Tween::Fade (they are colour holders); the scale of an interface node through
// Tween::ScaleLocal. The anchored position needs the layout rectangle:
//   engine::UiTween::AnchorPos(rect, {0, -200}, 0.5f).SetEase(engine::Ease::OutSine);
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {

class RectTransform;

class UiTween {
 public:
  static TweenHandle AnchorPos(RectTransform* rect, Vec2 to, float duration);
  static TweenHandle AnchorPosX(RectTransform* rect, float x, float duration);
  static TweenHandle AnchorPosY(RectTransform* rect, float y, float duration);
  static TweenHandle SizeDelta(RectTransform* rect, Vec2 to, float duration);
};

}  // namespace engine

#pragma once
// Something drawn on a canvas inside its node's RectTransform: an image or a text label.
// `color` is the element's own colour (what colour and alpha tweens change); `tint` is multiplied in
// on top by controls (a button's press tint), so the two never fight.
#include "engine/color_holder.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class RectTransform;

class Graphic : public Component, public ColorHolder {
 public:
  Color color = Color::White();
  // Catches the pointer: the event system finds it under the pointer (and it blocks what is below).
  bool raycastTarget = true;
  Color tint = Color::White();

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // Colour as drawn: colour × tint.
  Color DrawColor() const;

  void Awake() override;
  RectTransform& GetRectTransform() const { return *rect_; }

 private:
  RectTransform* rect_ = nullptr;
};

}  // namespace engine

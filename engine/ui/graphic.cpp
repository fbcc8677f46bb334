/*
 * Secures the RectTransform that GetRectTransform dereferences, adding one if missing, and
 * multiplies colour by tint per channel.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::Awake() {
  rect_ = GetNode().GetComponent<RectTransform>();
  if (!rect_) rect_ = GetNode().AddComponent<RectTransform>();
}

Color Graphic::DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

}  // namespace engine

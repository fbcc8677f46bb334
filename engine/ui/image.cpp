/*
 * Fits rectangle to sprite, or picture to rectangle.
 */
#include "engine/ui/image.h"

#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetNativeSize() {
  if (!sprite) return;
  GetRectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(sprite->Width()));
  GetRectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(sprite->Height()));
}

Rect Image::DrawRect() const {
  Rect r = GetRectTransform().WorldRect();
  if (!preserveAspect || !sprite || type != Type::Simple || r.width <= 0 || r.height <= 0) return r;
  float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
  // The rectangle is wider than the sprite, so height limits the picture: a square sprite in 200 x
  // 100 is drawn 100 wide, 50 in from the left. Otherwise width limits it and the spare height is
  // split.
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

}  // namespace engine

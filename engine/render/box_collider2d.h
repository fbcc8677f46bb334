#pragma once
// A rectangle on its node that the 2D point test finds, in a named physics layer. Size and offset are
// in the node's local units (so the node's world scale applies).
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/draw_order.h"

namespace engine {

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset{0, 0};
  std::string layer = "Default";

  Rect WorldBounds() const;
  bool OverlapPoint(Vec2 world) const;
  // Where the collider stands in draw order: the sorting groups above it, the order in layer of a
  // sprite renderer on its node or the nearest parent with one, its z.
  DrawKey Key() const;

 private:
  uint64_t serial_ = NextRenderSerial();
};

}  // namespace engine

/*
 * Derives the collider's world rectangle from its node on every query, so moves and rescales take
 * effect at once, and builds the key that ranks overlapping colliders.
 */
#include "engine/render/box_collider2d.h"

#include <cmath>

#include "engine/render/sprite_renderer.h"

namespace engine {

Rect BoxCollider2D::WorldBounds() const {
  const Node& n = GetNode();
  Vec3 s = n.LossyScale();
  Vec3 centre = n.TransformPoint(Vec3(offset, 0));
  // A mirrored node has a negative scale; the absolute value keeps the size positive.
  float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const { return WorldBounds().Contains(world); }

DrawKey BoxCollider2D::Key() const {
  int order = 0;
  if (auto* r = GetNode().GetComponentInParent<SpriteRenderer>()) order = r->sortingOrder;
  return MakeDrawKey(GetNode(), order, serial_);
}

}  // namespace engine

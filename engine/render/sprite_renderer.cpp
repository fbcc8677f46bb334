/*
 * Works out how large a sprite is drawn and which world rectangle it covers, from the node's
 * position and scale; rotation plays no part in the result.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace engine {

Vec2 SpriteRenderer::LocalSize() const {
  if (size.x > 0 && size.y > 0) return size;
  return sprite ? sprite->WorldSize() : Vec2{};
}

Rect SpriteRenderer::WorldBounds() const {
  Vec2 s = LocalSize();
  Vec3 scale = GetNode().LossyScale();
  Vec3 p = GetNode().Position();
  Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  float w = s.x * scale.x, h = s.y * scale.y;
  // With p.x = 10, pivot 0.5 and w = -4, x starts at 12; the flip below makes it 8 with w = 4.
  float x = p.x - pivot.x * w, y = p.y - pivot.y * h;
  // A negative scale mirrors the picture; the rectangle stays well formed.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  return {x, y, w, h};
}

bool SpriteRenderer::Visible() const { return sprite && IsActiveAndEnabled() && color.a > 0; }

}  // namespace engine

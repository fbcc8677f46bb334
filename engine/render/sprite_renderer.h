#pragma once
// Draws a sprite at its node's world position and scale, tinted by a colour, in draw order
// (engine/render/draw_order.h: sorting groups above it, then its order in layer, then z).
#include <memory>

#include "engine/color_holder.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/draw_order.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Component, public ColorHolder {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  int sortingOrder = 0;  // order in layer
  bool flipX = false, flipY = false;
  // Drawn size in world units instead of the sprite's own (0: the sprite's size).
  Vec2 size{0, 0};

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  // Size in world units before the node's scale.
  Vec2 LocalSize() const;
  // The drawn rectangle in world units (node position, world scale, sprite pivot).
  Rect WorldBounds() const;
  DrawKey Key() const { return MakeDrawKey(GetNode(), sortingOrder, serial_); }
  // Drawn at all: has a sprite, enabled, node active, not fully transparent.
  bool Visible() const;

 private:
  uint64_t serial_ = NextRenderSerial();
};

}  // namespace engine

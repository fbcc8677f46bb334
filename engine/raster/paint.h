#pragma once
// What a filled shape is painted with: one colour, or a linear or radial gradient through colour stops.
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine::raster {

class Paint {
 public:
  using Stops = std::vector<std::pair<float, Color>>;  // (position 0..1, colour), ascending

  Paint(Color color = Color::Black());  // implicit: a colour is a paint
  static Paint Linear(Vec2 from, Vec2 to, Stops stops);
  static Paint Radial(Vec2 centre, float radius, Stops stops);
  // Two-colour shorthands.
  static Paint Vertical(float top, float bottom, Color topColor, Color bottomColor);

  // Straight-alpha colour at a point (pixel coordinates).
  Color At(float x, float y) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  Color StopColor(float t) const;

  Kind kind_ = Kind::Solid;
  Color color_;
  Vec2 from_, to_;
  float radius_ = 1.0f;
  Stops stops_;
};

}  // namespace engine::raster

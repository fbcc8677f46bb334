#pragma once
// Shapes as signed distance functions (negative inside, in pixels) with a bounding box. Filling turns
// the distance at each pixel centre into coverage, which gives one pixel of anti-aliasing at every
// edge. Shapes combine (union, subtract, intersect), move, rotate, grow and turn into outlines.
#include <functional>
#include <vector>

#include "engine/math.h"

namespace engine::raster {

struct Bounds {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Bounds Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

class Shape {
 public:
  using Sdf = std::function<float(Vec2)>;

  Shape(Sdf sdf, Bounds bounds);

  static Shape Circle(Vec2 centre, float radius);
  static Shape Ellipse(Vec2 centre, float rx, float ry);
  static Shape Rect(float x, float y, float w, float h) { return RoundRect(x, y, w, h, 0.0f); }
  static Shape RoundRect(float x, float y, float w, float h, float radius);
  // Any simple or self-intersecting polygon (even-odd rule).
  static Shape Polygon(std::vector<Vec2> points);
  // A segment of the given width with round caps.
  static Shape Line(Vec2 a, Vec2 b, float width);
  static Shape Polyline(const std::vector<Vec2>& points, float width);
  // A band of the given width along a circle from angle `from` to `to` (radians, counter-clockwise on
  // screen means decreasing y), with round caps.
  static Shape Arc(Vec2 centre, float radius, float width, float from, float to);
  static Shape Star(Vec2 centre, float outer, float inner, int points, float rotation = 0.0f);

  Shape Union(const Shape& other) const;
  Shape Subtract(const Shape& other) const;
  Shape Intersect(const Shape& other) const;
  // Outline band of `width` centred on the edge.
  Shape Stroked(float width) const;
  // Positive `d` grows the shape outwards, negative shrinks it.
  Shape Grown(float d) const;
  Shape Moved(Vec2 delta) const;
  // Positive angles turn clockwise on screen (y grows downwards).
  Shape Rotated(float radians, Vec2 pivot) const;
  Shape Scaled(float factor, Vec2 pivot) const;

  float Distance(Vec2 p) const { return sdf_(p); }
  bool Contains(Vec2 p) const { return sdf_(p) < 0.0f; }
  const Bounds& Box() const { return bounds_; }

 private:
  Sdf sdf_;
  Bounds bounds_;
};

}  // namespace engine::raster

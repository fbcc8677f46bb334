/*
 * Works out the colour of a fill at one point. A gradient turns the point into a position t
 * clamped to 0..1 and looks t up between its stops; a solid paint skips both steps. The factories
 * only fill in fields, so the geometry is evaluated again in each call to At.
 */
#include "engine/raster/paint.h"

#include <algorithm>

namespace engine::raster {

Paint::Paint(Color color) : color_(color) {}

Paint Paint::Linear(Vec2 from, Vec2 to, Stops stops) {
  Paint p;
  p.kind_ = Kind::Linear;
  p.from_ = from;
  p.to_ = to;
  p.stops_ = std::move(stops);
  return p;
}

Paint Paint::Radial(Vec2 centre, float radius, Stops stops) {
  Paint p;
  p.kind_ = Kind::Radial;
  p.from_ = centre;
  // Keeps the division by radius_ in At away from zero.
  p.radius_ = std::max(radius, 1e-4f);
  p.stops_ = std::move(stops);
  return p;
}

Paint Paint::Vertical(float top, float bottom, Color topColor, Color bottomColor) {
  return Linear({0, top}, {0, bottom}, {{0.0f, topColor}, {1.0f, bottomColor}});
}

Color Paint::StopColor(float t) const {
  if (stops_.empty()) return color_;
  if (t <= stops_.front().first) return stops_.front().second;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].first) {
      float span = stops_[i].first - stops_[i - 1].first;
      // Stops at 0.2 and 0.6 with t = 0.3 give u = 0.25, a quarter of the way to the later colour.
      float u = span > 0.0f ? (t - stops_[i - 1].first) / span : 1.0f;
      return Lerp(stops_[i - 1].second, stops_[i].second, u);
    }
  }
  return stops_.back().second;
}

Color Paint::At(float x, float y) const {
  switch (kind_) {
    case Kind::Solid:
      return color_;
    case Kind::Linear: {
      Vec2 d = to_ - from_;
      float len2 = d.x * d.x + d.y * d.y;
      // Projects the point onto the gradient axis. From (0, 10) to (0, 30), a point with y = 15
      // gives 100 / 400 = 0.25. Coinciding ends give 0, the first stop.
      float t = len2 > 0.0f ? ((x - from_.x) * d.x + (y - from_.y) * d.y) / len2 : 0.0f;
      return StopColor(std::clamp(t, 0.0f, 1.0f));
    }
    case Kind::Radial: {
      float t = Vec2(x - from_.x, y - from_.y).Length() / radius_;
      return StopColor(std::clamp(t, 0.0f, 1.0f));
    }
  }
  return color_;
}

}  // namespace engine::raster

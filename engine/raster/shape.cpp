/*
 * Builds shapes as closures that return a distance for a point, each paired with a box for the
 * area it covers. Combining or transforming a shape copies its closure into a new one, so the
 * result does not depend on the lifetime of its operands, but each step adds a call to every
 * distance query. Transforms map the query point backwards into the source shape while the box is
 * mapped forwards; the two must stay in step.
 */
#include "engine/raster/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::raster {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Bounds Merge(const Bounds& a, const Bounds& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Needs at least one point, since the box starts at points[0]; callers turn away short lists
// first.
Bounds Around(const std::vector<Vec2>& points) {
  Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (Vec2 p : points) b = Merge(b, {p.x, p.y, p.x, p.y});
  return b;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = Dot(ba, ba);
  // h is the place of the nearest point along the segment, 0 at a and 1 at b. Clamping makes
  // points beyond an end measure to that end, which gives lines their round caps. A segment of
  // zero length measures to a.
  float h = len2 > 0.0f ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return (pa - ba * h).Length();
}

Vec2 Rotate(Vec2 p, float c, float s) { return {p.x * c - p.y * s, p.x * s + p.y * c}; }

}  // namespace

Shape::Shape(Sdf sdf, Bounds bounds) : sdf_(std::move(sdf)), bounds_(bounds) {}

Shape Shape::Circle(Vec2 c, float r) {
  return Shape([c, r](Vec2 p) { return (p - c).Length() - r; }, {c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape Shape::Ellipse(Vec2 c, float rx, float ry) {
  // The radii are divisors in the distance below, so they may not be zero.
  rx = std::max(rx, 1e-3f);
  ry = std::max(ry, 1e-3f);
  return Shape(
      [c, rx, ry](Vec2 p) {
        // Distance estimate from the gradient of the implicit form; exact enough near the edge.
        Vec2 q = p - c;
        // On the x axis with rx = 10 and q = (20, 0), k0 = 2 and k1 = 0.2, so the result is 2 * 1
        // / 0.2 = 10, the true distance there.
        float k0 = Vec2(q.x / rx, q.y / ry).Length();
        float k1 = Vec2(q.x / (rx * rx), q.y / (ry * ry)).Length();
        // Only the centre gets here, where the quotient would be 0 / 0; the nearest edge is the
        // smaller radius away.
        if (k1 <= 0.0f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
      },
      {c.x - rx, c.y - ry, c.x + rx, c.y + ry});
}

Shape Shape::RoundRect(float x, float y, float w, float h, float radius) {
  // A radius above half the shorter side would make the inner rectangle below negative in size.
  radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  Vec2 c{x + w * 0.5f, y + h * 0.5f};
  // Half the size of the rectangle left after taking the radius off each side; the distance is
  // measured to it and the radius subtracted again. For 100 x 40 with radius 10, half is (40, 10).
  // A point 50 right of the centre has qx = 10 and qy = -10, so it gets 10 + 0 - 10 = 0, exactly
  // on the edge.
  Vec2 half{w * 0.5f - radius, h * 0.5f - radius};
  return Shape(
      [c, half, radius](Vec2 p) {
        float qx = std::fabs(p.x - c.x) - half.x;
        float qy = std::fabs(p.y - c.y) - half.y;
        float outside = Vec2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Length();
        float inside = std::min(std::max(qx, qy), 0.0f);
        return outside + inside - radius;
      },
      {x, y, x + w, y + h});
}

Shape Shape::Polygon(std::vector<Vec2> v) {
  // Too few points to enclose an area: every point is far outside, and the box is empty.
  if (v.size() < 3) return Shape([](Vec2) { return 1e9f; }, {});
  // Must come before the closure below moves v away.
  Bounds b = Around(v);
  return Shape(
      [v = std::move(v)](Vec2 p) {
        // d holds the smallest squared distance so far, so one square root at the end is enough.
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
          Vec2 e = v[j] - v[i];
          Vec2 w = p - v[i];
          float len2 = Dot(e, e);
          Vec2 bq = w - e * (len2 > 0.0f ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
          d = std::min(d, Dot(bq, bq));
          // Flips the sign whenever a horizontal ray from p crosses this edge, so an odd number of
          // crossings ends negative, inside. Using >= for one end and < for the other counts a
          // vertex shared by two edges once, not twice.
          bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
      },
      b);
}

Shape Shape::Line(Vec2 a, Vec2 b, float width) {
  float h = width * 0.5f;
  return Shape([a, b, h](Vec2 p) { return SegmentDistance(p, a, b) - h; },
               Merge({a.x, a.y, a.x, a.y}, {b.x, b.y, b.x, b.y}).Grown(h));
}

Shape Shape::Polyline(const std::vector<Vec2>& points, float width) {
  if (points.size() < 2) return Shape([](Vec2) { return 1e9f; }, {});
  float h = width * 0.5f;
  return Shape(
      [points, h](Vec2 p) {
        // The nearest segment wins, so joints come out round like the caps.
        float d = 1e9f;
        for (size_t i = 1; i < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
        return d - h;
      },
      Around(points).Grown(h));
}

Shape Shape::Arc(Vec2 c, float radius, float width, float from, float to) {
  float h = width * 0.5f;
  // Puts the angles in rising order, which the range test in the closure relies on.
  if (to < from) std::swap(from, to);
  // Centres of the two end caps. The sine is negated because y grows downwards, matching the
  // negated q.y in atan2 below.
  Vec2 e0 = c + Vec2(std::cos(from), -std::sin(from)) * radius;
  Vec2 e1 = c + Vec2(std::cos(to), -std::sin(to)) * radius;
  return Shape(
      [c, radius, h, from, to, e0, e1](Vec2 p) {
        Vec2 q = p - c;
        float a = std::atan2(-q.y, q.x);
        const float tau = 2.0f * std::numbers::pi_v<float>;
        // Bring the angle into [from, from + 2 pi).
        while (a < from) a += tau;
        while (a >= from + tau) a -= tau;
        // Within the swept angle the distance is to the circle line; elsewhere it is to the nearer
        // cap. A sweep of a full turn or more takes this branch for every point.
        if (a <= to) return std::fabs(q.Length() - radius) - h;
        return std::min((p - e0).Length(), (p - e1).Length()) - h;
      },
      {c.x - radius - h, c.y - radius - h, c.x + radius + h, c.y + radius + h});
}

Shape Shape::Star(Vec2 c, float outer, float inner, int points, float rotation) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    // Outer and inner vertices alternate at equal angles: 5 points make 10 vertices 36 degrees
    // apart. The quarter turn taken off puts the first outer tip at the top when rotation is 0.
    // With points at 0 or below, the list stays empty and Polygon returns its empty shape.
    float a = rotation - std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / points;
    v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return Polygon(std::move(v));
}

Shape Shape::Union(const Shape& o) const {
  return Shape([a = sdf_, b = o.sdf_](Vec2 p) { return std::min(a(p), b(p)); }, Merge(bounds_, o.bounds_));
}

Shape Shape::Subtract(const Shape& o) const {
  // Negating b swaps its inside and outside, so a point must be in a and out of b. Cutting never
  // enlarges a, so its box still holds.
  return Shape([a = sdf_, b = o.sdf_](Vec2 p) { return std::max(a(p), -b(p)); }, bounds_);
}

Shape Shape::Intersect(const Shape& o) const {
  // Only the overlap of the boxes can hold the result; disjoint boxes come out with x0 > x1 or y0
  // > y1.
  Bounds b{std::max(bounds_.x0, o.bounds_.x0), std::max(bounds_.y0, o.bounds_.y0),
           std::min(bounds_.x1, o.bounds_.x1), std::min(bounds_.y1, o.bounds_.y1)};
  return Shape([a = sdf_, c = o.sdf_](Vec2 p) { return std::max(a(p), c(p)); }, b);
}

Shape Shape::Stroked(float width) const {
  float h = width * 0.5f;
  // The absolute value measures to the edge from both sides: a width of 4 keeps points whose
  // distance lies between -2 and 2.
  return Shape([a = sdf_, h](Vec2 p) { return std::fabs(a(p)) - h; }, bounds_.Grown(h));
}

Shape Shape::Grown(float d) const {
  // When shrinking, the old box is kept; it is larger than needed but still covers the shape.
  return Shape([a = sdf_, d](Vec2 p) { return a(p) - d; }, bounds_.Grown(std::max(d, 0.0f)));
}

Shape Shape::Moved(Vec2 delta) const {
  return Shape([a = sdf_, delta](Vec2 p) { return a(p - delta); },
               {bounds_.x0 + delta.x, bounds_.y0 + delta.y, bounds_.x1 + delta.x, bounds_.y1 + delta.y});
}

Shape Shape::Rotated(float radians, Vec2 pivot) const {
  float c = std::cos(radians), s = std::sin(radians);
  std::vector<Vec2> corners{{bounds_.x0, bounds_.y0}, {bounds_.x1, bounds_.y0}, {bounds_.x1, bounds_.y1},
                            {bounds_.x0, bounds_.y1}};
  for (Vec2& q : corners) q = pivot + Rotate(q - pivot, c, s);
  // The point is turned by -s, the inverse of the turn given to the corners. The new box encloses
  // the turned box, not the shape itself, so repeated turns can make it looser.
  return Shape([a = sdf_, c, s, pivot](Vec2 p) { return a(pivot + Rotate(p - pivot, c, -s)); }, Around(corners));
}

Shape Shape::Scaled(float k, Vec2 pivot) const {
  k = std::max(k, 1e-4f);
  Bounds b{pivot.x + (bounds_.x0 - pivot.x) * k, pivot.y + (bounds_.y0 - pivot.y) * k,
           pivot.x + (bounds_.x1 - pivot.x) * k, pivot.y + (bounds_.y1 - pivot.y) * k};
  // Multiplying by k turns the source's distance back into pixels. With k = 2, a point 10 from the
  // pivot is sampled at 5, and a distance of 3 there becomes 6.
  return Shape([a = sdf_, k, pivot](Vec2 p) { return a(pivot + (p - pivot) / k) * k; }, b);
}

}  // namespace engine::raster

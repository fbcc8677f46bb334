#pragma once
// The 2D point test against box colliders.
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class BoxCollider2D;
class Scene;

class Physics2D {
 public:
  // The topmost enabled collider of an active node under the world point: the one drawn last
  // (higher sorting group, then order in layer, then nearer z). Only colliders in `layer` when a
  // layer is named. Null when none.
  static BoxCollider2D* OverlapPoint(Scene& scene, Vec2 world, std::string_view layer = {});
  // Every such collider, topmost first.
  static std::vector<BoxCollider2D*> OverlapPointAll(Scene& scene, Vec2 world, std::string_view layer = {});
};

}  // namespace engine

#pragma once
// The board's point hit test: a screen point through a camera against the 2D colliders of a
// physics-layer mask. Layers are named; PhysicsLayers gives each name a bit.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math.h"

namespace engine {
class BoxCollider2D;
class Camera;
}  // namespace engine

struct ColliderHit {
  engine::BoxCollider2D* collider = nullptr;
  engine::Vec2 point;
};
using TouchColliderCallback = std::function<void(bool isCollider, const ColliderHit& hit)>;

class ColliderHelper {
 public:
  // Index of a named physics layer (the board's layers: "Default" 0, "MahjongElement" 8); -1 unknown.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int index);
  // Tests the screen point `touchPos` (pixels, origin bottom-left) and calls back with the topmost
  // collider of the mask under it (isCollider false and no collider when none). `origin` and the
  // z depth take no part: the test is a point test.
  static void TouchCollider(engine::Camera* camera, engine::Vec3 origin, engine::Vec2 touchPos, int32_t mask,
                            const TouchColliderCallback& callback);
};

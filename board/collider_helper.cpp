/*
 * Maps physics layer names to bit positions and finds the collider under a screen point.
 * TouchCollider converts the point to world space, walks the overlapping colliders in the order
 * the physics query returns them and reports the first whose layer is in the mask.
 */
#include "board/collider_helper.h"

#include <array>

#include "engine/node.h"
#include "engine/render/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/physics2d.h"

namespace {

// The physics layers the game names, by index.
constexpr std::array<const char*, 9> kLayers = {"Default", "TransparentFX", "Ignore Raycast", "", "Water",
                                                "UI",      "",             "",               "MahjongElement"};

}  // namespace

int ColliderHelper::NameToLayer(const std::string& name) {
  // Unnamed slots hold an empty string, so an empty name would otherwise match slot 3.
  if (name.empty()) return -1;
  for (size_t i = 0; i < kLayers.size(); ++i)
    if (name == kLayers[i]) return static_cast<int>(i);
  return -1;
}

std::string ColliderHelper::LayerToName(int index) {
  if (index < 0 || index >= static_cast<int>(kLayers.size())) return {};
  return kLayers[index];
}

void ColliderHelper::TouchCollider(engine::Camera* camera, engine::Vec3 /*origin*/, engine::Vec2 touchPos,
                                   int32_t mask, const TouchColliderCallback& callback) {
  if (!callback) return;
  ColliderHit hit;
  if (camera) {
    engine::Vec3 world = camera->ScreenToWorldPoint({touchPos.x, touchPos.y, 0});
    hit.point = world.xy();
    for (engine::BoxCollider2D* c : engine::Physics2D::OverlapPointAll(camera->GetScene(), hit.point)) {
      int layer = NameToLayer(c->layer);
      // Layer 8 needs bit 256 in the mask. The range test drops unknown layers, whose index of -1
      // cannot be shifted by.
      if (layer >= 0 && layer < 31 && (mask & (1 << layer))) {
        hit.collider = c;
        break;
      }
    }
  }
  callback(hit.collider != nullptr, hit);
}

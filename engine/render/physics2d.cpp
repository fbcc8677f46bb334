/*
 * Collects the colliders under a world point and orders them by draw key. OverlapPoint takes the
 * front of the list from OverlapPointAll, so the two agree on which is topmost.
 */
#include "engine/render/physics2d.h"

#include <algorithm>

#include "engine/render/box_collider2d.h"
#include "engine/scene.h"

namespace engine {

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Scene& scene, Vec2 world, std::string_view layer) {
  struct Hit {
    BoxCollider2D* collider;
    DrawKey key;
  };
  std::vector<Hit> hits;
  for (BoxCollider2D* c : scene.FindComponentsOfType<BoxCollider2D>()) {
    if (!c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
    if (!layer.empty() && c->layer != layer) continue;
    // The key is built once per hit, so sorting need not walk the node tree again.
    if (c->OverlapPoint(world)) hits.push_back({c, c->Key()});
  }
  // The swapped arguments reverse draw order, putting the last drawn first.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return DrawsBefore(b.key, a.key); });
  std::vector<BoxCollider2D*> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(h.collider);
  return out;
}

BoxCollider2D* Physics2D::OverlapPoint(Scene& scene, Vec2 world, std::string_view layer) {
  auto all = OverlapPointAll(scene, world, layer);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine

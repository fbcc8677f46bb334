#pragma once
// The order in which world renderers are drawn (and which collider is "on top").
// A renderer's key is the path of sorting groups above it, outermost first, each as (order, z of its
// node), ending with the renderer's own (order in layer, z). Keys compare level by level: lower order
// first, then farther z (larger z: the camera looks along +z), then creation order. Whatever is drawn
// later is on top.
#include <cstdint>
#include <vector>

namespace engine {

class Node;

struct DrawKey {
  struct Level {
    int order = 0;
    float z = 0;
    uint64_t serial = 0;  // tie-break: the group or renderer made first is drawn first
  };
  std::vector<Level> levels;
};

// `serial` identifies the renderer itself (e.g. its creation number).
DrawKey MakeDrawKey(const Node& node, int orderInLayer, uint64_t serial);
// True when `a` is drawn before `b`.
bool DrawsBefore(const DrawKey& a, const DrawKey& b);

// A number per object in creation order, for tie-breaks.
uint64_t NextRenderSerial();

}  // namespace engine

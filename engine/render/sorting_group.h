#pragma once
// Groups the renderers of a node's subtree so that they sort as one unit against the renderers and
// groups beside it: the group's order places the whole subtree, and inside it the renderers sort by
// their own order. Groups nest (a board layer holds tiles that each have a group).
#include "engine/component.h"
#include "engine/render/draw_order.h"

namespace engine {

class SortingGroup : public Component {
 public:
  explicit SortingGroup(int order = 0) : sortingOrder(order) {}
  int sortingOrder = 0;
  const uint64_t serial = NextRenderSerial();
};

}  // namespace engine

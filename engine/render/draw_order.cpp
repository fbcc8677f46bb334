/*
 * Builds and compares the keys that decide draw order. MakeDrawKey walks from a node up to the
 * root collecting sorting groups, and DrawsBefore compares two such paths from the root end.
 */
#include "engine/render/draw_order.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/render/sorting_group.h"

namespace engine {

uint64_t NextRenderSerial() {
  static uint64_t next = 1;
  return next++;
}

DrawKey MakeDrawKey(const Node& node, int orderInLayer, uint64_t serial) {
  DrawKey key;
  for (const Node* n = &node; n; n = n->Parent()) {
    // Scanning from the back and stopping at the first hit means a node adds at most one level,
    // from its last enabled group.
    for (int i = n->ComponentCount() - 1; i >= 0; --i) {
      auto* group = detail::ComponentCast<SortingGroup>(n->GetComponentAt(i));
      if (group && group->Enabled()) {
        key.levels.push_back({group->sortingOrder, n->Position().z, group->serial});
        break;
      }
    }
  }
  // The walk collected the innermost group first, while comparison needs the outermost first.
  key.levels.Reverse();
  key.levels.push_back({orderInLayer, node.Position().z, serial});
  return key;
}

bool DrawsBefore(const DrawKey& a, const DrawKey& b) {
  size_t n = std::min(a.levels.size(), b.levels.size());
  for (size_t i = 0; i < n; ++i) {
    const DrawKey::Level& x = a.levels[i];
    const DrawKey::Level& y = b.levels[i];
    if (x.order != y.order) return x.order < y.order;
    if (x.z != y.z) return x.z > y.z;
    if (x.serial != y.serial) return x.serial < y.serial;
  }
  // Same group path so far: the group's own renderers before deeper ones is as good as any order.
  return a.levels.size() < b.levels.size();
}

}  // namespace engine

#pragma once
// Placing interface nodes from code.
#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"

// Places an interface node: through its layout rectangle when it is laid out inside a parent
// rectangle (a direct move of a node that was never laid out is overwritten by the next layout),
// directly otherwise; z always on the node itself.
inline void PlaceNode(engine::Node& node, engine::Vec3 p) {
  auto* rt = node.GetComponent<engine::RectTransform>();
  if (rt && rt->ParentRect()) {
    rt->SetAnchoredPosition(p.xy());
    engine::Vec3 local = node.LocalPosition();
    node.SetLocalPosition({local.x, local.y, p.z});
  } else {
    node.SetLocalPosition(p);
  }
}

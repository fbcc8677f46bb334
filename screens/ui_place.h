#pragma once
// Placing interface nodes from code.
#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"

// Places an interface node: through its layout rectangle when it has one (a direct move of a node
// that was never laid out is overwritten by the next layout), z on the node itself.
inline void PlaceNode(engine::Node& node, engine::Vec3 p) {
  if (auto* rt = node.GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(p.xy());
  engine::Vec3 local = node.LocalPosition();
  if (!node.GetComponent<engine::RectTransform>()) local = p;
  node.SetLocalPosition({local.x, local.y, p.z});
}

#pragma once
// A node with a rectangle fixed to its parent's lower-left corner, for drawing tests that place
// interface pieces by pixel.
#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"

namespace engine::render_test {

inline RectTransform* Box(Node* parent, const char* name, Vec2 lowerLeft, Vec2 size) {
  Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(lowerLeft);
  return rt;
}

}  // namespace engine::render_test

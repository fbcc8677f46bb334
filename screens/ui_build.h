#pragma once
// Small builders for screens assembled in code: a layout rectangle under a parent, one stretched over
// it, and an image on a rectangle (nine-sliced when its picture has borders).
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace UiBuild {

inline engine::RectTransform* Place(engine::Node& parent, const std::string& name, engine::Vec2 anchorMin,
                                    engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size) {
  engine::Node* n = parent.CreateChild(name);
  auto* rt = n->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// Anchored at one point, centred on it.
inline engine::RectTransform* At(engine::Node& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 pos,
                                 engine::Vec2 size) {
  return Place(parent, name, anchor, anchor, {0.5f, 0.5f}, pos, size);
}

inline engine::RectTransform* Fill(engine::Node& parent, const std::string& name) {
  engine::Node* n = parent.CreateChild(name);
  auto* rt = n->AddComponent<engine::RectTransform>();
  rt->StretchToParent();
  return rt;
}

inline engine::Image* Img(engine::RectTransform* rect, const std::shared_ptr<engine::Sprite>& sprite,
                          engine::Color color = engine::Color::White()) {
  auto* image = rect->GetNode().AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = color;
  if (sprite && sprite->border.Any()) image->type = engine::Image::Type::Sliced;
  return image;
}

}  // namespace UiBuild

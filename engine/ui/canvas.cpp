#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> all;
  return all;
}
}  // namespace

void Canvas::Awake() {
  rect_ = GetNode().GetComponent<RectTransform>();
  if (!rect_) rect_ = GetNode().AddComponent<RectTransform>();
  Canvases().push_back(this);
  GetScene().GetOrAddSystem<EventSystem>();
  Refresh();
}

void Canvas::OnDestroy() { std::erase(Canvases(), this); }

void Canvas::Refresh() {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  auto* scaler = GetNode().GetComponent<CanvasScaler>();
  scaleFactor_ = scaler ? scaler->ScaleFor(w, h) : 1.0f;
  if (scaleFactor_ <= 0) scaleFactor_ = 1;
  Node& n = GetNode();
  // A canvas sits at the top of the scene: its world and local transforms are the same.
  n.SetLocalPosition({w / 2, h / 2, n.LocalPosition().z});
  n.SetLocalScale({scaleFactor_, scaleFactor_, 1});
  rect_->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect_->SetPivot({0.5f, 0.5f});
  rect_->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
}

std::vector<Canvas*> Canvas::AllInDrawOrder() {
  std::vector<Canvas*> out = Canvases();
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->serial < b->serial;
  });
  return out;
}

Canvas* Canvas::Of(const Node& node) { return node.GetComponentInParent<Canvas>(); }

}  // namespace engine

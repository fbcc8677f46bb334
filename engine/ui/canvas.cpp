#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/node.h"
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
  float scale = scaler ? scaler->ScaleFor(w, h) : 1.0f;
  if (scale <= 0) scale = 1;
  // Nothing that a layout reads changed since the last one: the tree is still where it belongs.
  if (laidOut_ && w == laidOutWidth_ && h == laidOutHeight_ && scale == scaleFactor_ &&
      Node::LayoutSerial() == laidOutSerial_)
    return;
  scaleFactor_ = scale;
  Node& n = GetNode();
  // A canvas sits at the top of the scene: its world and local transforms are the same.
  n.SetLocalPosition({w / 2, h / 2, n.LocalPosition().z});
  n.SetLocalScale({scaleFactor_, scaleFactor_, 1});
  Vec2 centre{0.5f, 0.5f}, size{w / scaleFactor_, h / scaleFactor_};
  if (rect_->AnchorMin() == centre && rect_->AnchorMax() == centre && rect_->Pivot() == centre &&
      rect_->SizeDelta() == size) {
    rect_->LayoutSubtree();  // what the setters below would do, once instead of three times
  } else {
    rect_->SetAnchors(centre, centre);
    rect_->SetPivot(centre);
    rect_->SetSizeDelta(size);
  }
  laidOut_ = true;
  laidOutWidth_ = w;
  laidOutHeight_ = h;
  laidOutSerial_ = Node::LayoutSerial();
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

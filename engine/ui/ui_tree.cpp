/*
 * Flattens a canvas's node tree into a list of graphics, each with the alpha, raycast flag and
 * clip gathered on the way down. The canvas is refreshed first because the clips are read from
 * world rectangles.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not overlap give a zero size, not a negative one: 0..10 and 20..30 yield x
  // 20, width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The state is passed by value, so what a node adds reaches its own graphics and descendants but
// not its siblings.
void Walk(Node& node, UiItem state, std::vector<UiItem>& out) {
  if (!node.ActiveInHierarchy() || node.IsDestroyRequested()) return;
  for (int i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.GetComponentAt(i);
    if (auto* g = detail::ComponentCast<CanvasGroup>(c); g && g->Enabled()) {
      state.alpha *= g->alpha;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
  }
  if (auto* mask = node.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
    if (auto* rt = node.GetComponent<RectTransform>()) {
      Rect r = rt->WorldRect();
      state.clip = state.clipped ? Intersect(state.clip, r) : r;
      state.clipped = true;
    }
  }
  for (int i = 0; i < node.ComponentCount(); ++i) {
    if (auto* g = detail::ComponentCast<Graphic>(node.GetComponentAt(i)); g && g->Enabled()) {
      UiItem item = state;
      item.graphic = g;
      out.push_back(item);
    }
  }
  // Children follow their parent's graphics in the list, so they are drawn over them.
  for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.GetChild(i), state, out);
}

}  // namespace

std::vector<UiItem> CollectUiItems(Canvas& canvas) {
  canvas.Refresh();
  std::vector<UiItem> out;
  Walk(canvas.GetNode(), UiItem{}, out);
  return out;
}

bool InsideClip(const UiItem& item, Vec2 point) { return !item.clipped || item.clip.Contains(point); }

}  // namespace engine

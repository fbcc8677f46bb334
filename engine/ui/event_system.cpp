/*
 * Turns the polled pointer state into enter, exit, down, up, click, drag and scroll calls on
 * interface components. PreUpdate raycasts for the element under the pointer, updates the hover
 * chain, then runs Press, Move and Release in that order, so a press and release seen in the same
 * frame can still click. The steps share data_, which is handed to the handlers, while the
 * hovered, pressed and dragged nodes are remembered between frames as handles and copied into
 * data_ by Fill.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {

// A handler on an inactive or disabled component does not count, so HandlerNode goes on searching
// the parents.
template <class H>
bool HasHandler(const Node& n) {
  for (int i = 0; i < n.ComponentCount(); ++i) {
    Component* c = n.GetComponentAt(i);
    if (detail::ComponentCast<H>(c) && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The node itself or its nearest parent with a handler of kind H.
template <class H>
Node* HandlerNode(Node* start) {
  for (Node* n = start; n; n = n->Parent())
    if (HasHandler<H>(*n)) return n;
  return nullptr;
}

// Calls every active component of the node that implements H, not just the first; a null node is
// ignored.
template <class H, class F>
void Send(Node* node, F&& call) {
  if (!node) return;
  NodeHandle keep(node);
  for (int i = 0; i < node->ComponentCount() && keep; ++i) {
    Component* c = node->GetComponentAt(i);
    if (auto* h = detail::ComponentCast<H>(c); h && c->IsActiveAndEnabled()) call(*h);
  }
}

// Returns the node chosen to take the event, or null; Press uses this to decide who gets the up
// and the click.
template <class H, class F>
Node* SendUp(Node* start, F&& call) {
  Node* n = HandlerNode<H>(start);
  Send<H>(n, call);
  return n;
}

}  // namespace

EventSystem* EventSystem::Current() {
  Scene* s = Scene::Current();
  return s ? s->FindSystem<EventSystem>() : nullptr;
}

std::vector<Node*> EventSystem::RaycastAll(Scene& scene, Vec2 screen) {
  std::vector<Node*> out;
  auto canvases = Canvas::AllInDrawOrder();
  // Both loops run backwards through the draw order, so what is drawn last comes first; Raycast
  // relies on this when it takes the front.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    if (&canvas->GetScene() != &scene || !canvas->IsActiveAndEnabled()) continue;
    auto items = CollectUiItems(*canvas);
    for (auto i = items.rbegin(); i != items.rend(); ++i) {
      const UiItem& item = *i;
      if (!item.graphic->raycastTarget || !item.blocksRaycasts) continue;
      if (!InsideClip(item, screen)) continue;
      if (item.graphic->GetRectTransform().WorldRect().Contains(screen)) out.push_back(&item.graphic->GetNode());
    }
  }
  return out;
}

Node* EventSystem::Raycast(Scene& scene, Vec2 screen) {
  auto all = RaycastAll(scene, screen);
  return all.empty() ? nullptr : all.front();
}

void EventSystem::SetSelected(Node* node) {
  Node* old = selected_.Get();
  if (old == node) return;
  // Changed before OnDeselect goes out, so a handler that asks for Selected() already sees the new
  // element.
  selected_ = node;
  if (old) Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
}

// Run before sending, so the event names the current nodes and does not carry a used mark over
// from an earlier event.
void EventSystem::Fill() {
  data_.pointerEnter = hovered_.Get();
  data_.pointerPress = press_.Get();
  data_.pointerDrag = drag_.Get();
  data_.used = false;
}

void EventSystem::PreUpdate(Scene& scene, float, float) {
  if (!enabled) return;
  Input& input = scene.GetInput();
  Vec2 pos = input.PointerPosition();
  // The first frame has no earlier position to compare with, so its delta is zero instead of a
  // jump.
  data_.delta = initialised_ ? pos - data_.position : Vec2{};
  data_.position = pos;
  initialised_ = true;

  Node* hit = Raycast(scene, pos);
  UpdateHover(hit);

  if (input.GetMouseButtonDown(0) && !held_) Press(hit);
  if (held_) Move();
  // Also releases when the button is merely no longer down, for instance because it came up while
  // enabled was false and PreUpdate returned early.
  if (held_ && (input.GetMouseButtonUp(0) || !input.GetMouseButton(0))) Release(hovered_.Get());

  if (input.WheelDelta() != 0 && hit) {
    Fill();
    data_.scrollDelta = input.WheelDelta();
    SendUp<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(data_); });
    // Later events share data_ and must not carry this wheel movement.
    data_.scrollDelta = 0;
  }
}

// Enter and exit go to the whole parent chain, and only where it changed: moving from one child to
// its sibling exits the first and enters the second, while their common parent gets neither. Exits
// run from the innermost node outwards, enters from the outermost inwards.
void EventSystem::UpdateHover(Node* hit) {
  std::vector<Node*> chain;
  for (Node* n = hit; n; n = n->Parent()) chain.push_back(n);
  std::vector<Node*> old;
  for (const NodeHandle& h : enterChain_)
    if (Node* n = h.Get()) old.push_back(n);
  hovered_ = hit;
  Fill();
  for (Node* n : old)
    if (std::find(chain.begin(), chain.end(), n) == chain.end())
      Send<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (std::find(old.begin(), old.end(), *it) == old.end())
      Send<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
  enterChain_.clear();
  for (Node* n : chain) enterChain_.push_back(n);
}

void EventSystem::Press(Node* hit) {
  held_ = true;
  data_.pressPosition = data_.position;
  data_.dragging = false;
  data_.eligibleForClick = true;
  data_.button = 0;
  // Focus moves to what was pressed (a text input takes it in its own down handler).
  if (selected_ && (!hit || (hit != selected_.Get() && !hit->IsChildOf(*selected_.Get())))) SetSelected(nullptr);
  Fill();
  Node* press = SendUp<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  // An element that handles clicks but not downs still becomes the press node, otherwise Release
  // would never click it.
  if (!press) press = HandlerNode<IPointerClickHandler>(hit);
  press_ = press;
  // Chosen independently of the press node, so a button inside a scroll area can take the press
  // while the area takes the drag.
  drag_ = HandlerNode<IDragHandler>(hit);
  Fill();
  Send<IInitializePotentialDragHandler>(drag_.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Move() {
  Node* drag = drag_.Get();
  if (!drag) return;
  bool began = false;
  if (!data_.dragging) {
    // Measured from the press, not per frame: with a threshold of 10, moves of 6 and then 8 pixels
    // in one direction give 6, then 14, and the drag begins on the second.
    if ((data_.position - data_.pressPosition).Length() < dragThreshold) return;
    began = true;
    data_.dragging = true;
    data_.eligibleForClick = false;
    Fill();
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    // The press gives way to the drag: it is released and will not click.
    if (Node* press = press_.Get(); press && press != drag) {
      // A node that takes both press and drag skips this and gets its up from Release.
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      press_.Reset();
    }
  }
  // The frame that begins the drag also sends OnDrag; later frames send it only if the pointer
  // moved.
  if (began || data_.delta.x != 0 || data_.delta.y != 0) {
    Fill();
    if (drag_) Send<IDragHandler>(drag_.Get(), [&](IDragHandler& h) { h.OnDrag(data_); });
  }
}

void EventSystem::Release(Node* hit) {
  held_ = false;
  Fill();
  Node* press = press_.Get();
  Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  // The nearest click handler at the release point must be the press node: letting go beside a
  // button sends up without a click.
  if (press && data_.eligibleForClick && HandlerNode<IPointerClickHandler>(hit) == press) {
    Fill();
    Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  if (data_.dragging) {
    Fill();
    if (Node* drag = drag_.Get()) Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  }
  data_.dragging = false;
  data_.eligibleForClick = false;
  press_.Reset();
  drag_.Reset();
  // Clears the press and drag pointers that Pointer() exposes.
  Fill();
}

}  // namespace engine

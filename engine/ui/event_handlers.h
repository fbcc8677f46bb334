#pragma once
// What the event system tells interface components about the pointer. A component takes part by
// deriving from the handler interfaces it needs; the event system sends each event to the nearest
// node, from the one under the pointer up through its parents, that has a handler for it.
#include "engine/math.h"

namespace engine {

class Node;

struct PointerEventData {
  int pointerId = -1;          // -1 the mouse / primary pointer
  int button = 0;              // 0 left
  Vec2 position;               // screen pixels, origin bottom-left
  Vec2 delta;                  // movement since the last frame
  Vec2 pressPosition;          // where the press began
  float scrollDelta = 0;       // wheel, positive away from the user
  Node* pointerEnter = nullptr;  // the node under the pointer (topmost element)
  Node* pointerPress = nullptr;  // the node that took the press (receives up and click)
  Node* pointerDrag = nullptr;   // the node that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
  bool used = false;           // a handler may mark the event as dealt with
};

struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent on press to the node that would take a drag (a scroll area stops its movement).
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
// Sent to the element that had keyboard focus (a text input) when another element is pressed.
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine

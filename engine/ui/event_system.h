#pragma once
// Routes the pointer to the interface, once a frame before the components' Update. The topmost
// element under the pointer (the graphic drawn last that catches the pointer) gets enter / exit,
// down / up and click; after the pointer has moved `dragThreshold` pixels from the press, the node
// that takes drags gets begin drag / drag / end drag, and the press no longer ends in a click.
// Events go to the nearest handler from the element up through its parents
// (engine/ui/event_handlers.h). Every canvas adds the event system to its scene.
#include <vector>

#include "engine/handle.h"
#include "engine/scene_system.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Node;
class Scene;

class EventSystem : public SceneSystem {
 public:
  // The event system of the current scene (null when it has none).
  static EventSystem* Current();

  int Order() const override { return -1000; }
  void PreUpdate(Scene& scene, float gameDelta, float realDelta) override;

  // Whether the pointer is over an element that catches it (the board's touch test skips those).
  bool IsPointerOverGameObject() const { return static_cast<bool>(hovered_); }
  // The topmost element at a screen point, or null; every element there, topmost first.
  static Node* Raycast(Scene& scene, Vec2 screen);
  static std::vector<Node*> RaycastAll(Scene& scene, Vec2 screen);

  // The element with keyboard focus (a text input being edited).
  Node* Selected() const { return selected_.Get(); }
  void SetSelected(Node* node);

  const PointerEventData& Pointer() const { return data_; }

  float dragThreshold = 10;  // screen pixels
  bool enabled = true;

 private:
  void UpdateHover(Node* hit);
  void Press(Node* hit);
  void Release(Node* hit);
  void Move();
  void Fill();

  PointerEventData data_;
  NodeHandle hovered_, press_, drag_, selected_;
  std::vector<NodeHandle> enterChain_;
  bool held_ = false;
  bool initialised_ = false;
};

}  // namespace engine

#pragma once
// A component: behaviour attached to a node. Override the calls you need; the scene makes them:
//   Awake         once, when the component is added (inside Node::AddComponent, whatever the
//                 node's state). Use it, not the constructor, for anything that touches the node.
//   OnEnable      whenever the component becomes active and enabled (right after Awake when it
//                 is added to an active node; when its node, a parent or the component itself is
//                 switched on; when the node is moved under an active parent)
//   Start         once, before the first Update (a component added during a frame starts the next)
//   Update        every frame, then LateUpdate after every Update (and the routines) of the frame
//   OnDisable     whenever it stops being active and enabled (also just before OnDestroy)
//   OnDestroy     once, at the end of the frame in which it or its node was destroyed (or when the
//                 scene closes)
//   OnApplicationPause(true/false), OnApplicationFocus(bool): to components of active nodes
//   OnApplicationQuit: to every component, before the scene closes
// A disabled component (SetEnabled(false)) gets no Update/LateUpdate; its routines keep running.
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace engine {

class Scene;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // The node it is attached to (always there once added).
  Node& GetNode() const { return *node_; }
  Scene& GetScene() const { return node_->GetScene(); }
  const std::string& Name() const { return node_->Name(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy.
  bool IsActiveAndEnabled() const { return enabled_ && !destroyed_ && node_ && node_->ActiveInHierarchy(); }
  bool Started() const { return started_; }
  // Destroy() was called; the component goes at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

  // Routines (see engine/routine.h). Starting one on an inactive node logs a warning and returns an
  // empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const {
    return node_->GetComponent<T>();
  }

  const std::shared_ptr<detail::Liveness>& LivenessToken() const { return life_; }

 private:
  friend class Node;
  friend class Scene;
  // Brings OnEnable/OnDisable in line with IsActiveAndEnabled().
  void RefreshEnabledState();
  void CallDestroy();  // OnDisable if needed, OnDestroy once, routines stopped

  Node* node_ = nullptr;
  std::shared_ptr<detail::Liveness> life_;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // the last state reported by OnEnable/OnDisable
  bool destroyRequested_ = false;
  bool destroyed_ = false;  // OnDestroy was called
  // Its type has an Update / LateUpdate of its own (see Node::AddComponent); the frame does not call
  // Component's own, which do nothing.
  bool updates_ = true;
  bool lateUpdates_ = true;
};

}  // namespace engine

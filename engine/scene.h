#pragma once
// The scene: a tree of nodes under a root, the frame clock, the input state of the frame, the
// routines, and the systems ticked each frame (engine/scene_system.h).
//
// Sections: creation and lookup | the frame | destruction | application events | services.
//
// Step(dt) runs one frame (order in engine/scene_system.h). Tests drive a scene with a fixed step
// (`scene.Step(1.0f / 60)`); the Application steps it with real elapsed time. Input fed between two
// Steps belongs to the next frame: its pressed/released edges are seen during that Step only.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/node.h"

namespace engine {

class AudioOutput;
class Component;
class RoutineScheduler;
class SceneSystem;

class Scene {
 public:
  explicit Scene(std::string name = "Scene");
  // Every component gets OnDisable (if enabled) and OnDestroy, then nodes and systems are freed.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene being stepped, else the one made current last (a new scene makes itself current;
  // when the current scene closes, the newest remaining one takes over).
  static Scene* Current();
  void MakeCurrent();

  // ---- creation and lookup ----
  const std::string& Name() const { return name_; }
  Node& Root() { return *root_; }
  // A new empty node, last child of `parent` (null: the top of the scene).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // A node not in the tree yet, for templates; adopt it with Node::AddChild.
  std::unique_ptr<Node> NewDetachedNode(std::string name);
  // By path of names from the top of the scene, "Canvas/Panel/Button" (a leading '/' is allowed).
  Node* Find(std::string_view path);
  // Active nodes only, depth-first.
  Node* FindWithTag(std::string_view tag);
  std::vector<Node*> FindNodesWithTag(std::string_view tag);
  // Depth-first from the top, as Node::GetComponentInChildren; the active ones come from the
  // scene's list of the components on active nodes.
  template <class T>
  T* FindComponentOfType(bool includeInactive = false) {
    if (includeInactive) return root_->GetComponentInChildren<T>(true);
    for (Component* c : ActiveNodeComponents())
      if (T* t = detail::ComponentCast<T>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponentsOfType(bool includeInactive = false) {
    if (includeInactive) return root_->GetComponentsInChildren<T>(true);
    std::vector<T*> out;
    for (Component* c : ActiveNodeComponents())
      if (T* t = detail::ComponentCast<T>(c)) out.push_back(t);
    return out;
  }

  // ---- the frame ----
  void Step(float realDeltaSeconds);
  bool IsStepping() const { return stepping_; }
  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }

  // ---- destruction (deferred to the end of the frame) ----
  void Destroy(Node* node);
  void Destroy(Component* component);
  // At once, outside Step only (tests, tear-down); during a Step it is deferred like Destroy, and
  // so is a call from the OnDisable / OnDestroy of another DestroyImmediate (a node of the subtree
  // going then goes with it).
  void DestroyImmediate(Node* node);
  int PendingDestroyCount() const { return static_cast<int>(pendingNodes_.size() + pendingComponents_.size()); }

  // ---- application events ----
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // ---- services ----
  Input& GetInput() { return input_; }
  // The sound output of the running program (null until the Application sets one).
  AudioOutput* Audio() const { return audio_; }
  void SetAudio(AudioOutput* audio) { audio_ = audio; }
  RoutineScheduler& Routines() { return *routines_; }

  template <class T>
  T& GetOrAddSystem() {
    if (auto* s = FindSystemByType(typeid(T))) return static_cast<T&>(*s);
    return static_cast<T&>(AddSystem(typeid(T), std::make_unique<T>()));
  }
  template <class T>
  T* FindSystem() const {
    return static_cast<T*>(FindSystemByType(typeid(T)));
  }

 private:
  SceneSystem* FindSystemByType(std::type_index type) const;
  SceneSystem& AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
  // Every component on an active node (enabled or not), depth-first from the top, in the order
  // Node::GetComponentsInChildren visits them; made again only when Node::TreeSerial moved.
  const std::vector<Component*>& ActiveNodeComponents();
  // The enabled components of the active nodes, in tree order, but those the frame has nothing
  // to call on.
  void CollectActive(std::vector<Component*>& out);
  void ProcessDestroys();
  void DestroyNow(Node& node);
  void CallDestroySubtree(Node& node);
  template <class F>
  void ForEachSystem(F&& f);

  std::string name_;
  std::unique_ptr<Node> root_;
  Clock clock_;
  Input input_;
  AudioOutput* audio_ = nullptr;
  std::unique_ptr<RoutineScheduler> routines_;
  struct SystemSlot {
    std::type_index type;
    std::unique_ptr<SceneSystem> system;
    int seq;
  };
  std::vector<SystemSlot> systems_;
  std::vector<Handle<Node>> pendingNodes_;
  std::vector<Handle<Component>> pendingComponents_;
  std::vector<Component*> frameComponents_;
  // ActiveNodeComponents(), made when Node::TreeSerial() was activeListSerial_.
  std::vector<Component*> activeList_;
  uint64_t activeListSerial_ = 0;
  bool activeListValid_ = false;
  // The part of activeList_ the frame may call: not started yet, or with an Update or LateUpdate of
  // its own. Made again with activeList_, and when a component with neither has started.
  std::vector<Component*> callList_;
  bool callListValid_ = false;
  bool stepping_ = false;
  bool closing_ = false;
  int destroyingNow_ = 0;  // DestroyImmediate is freeing a subtree
};

// Null-safe shortcuts for Scene::Destroy on the object's own scene.
void Destroy(Node* node);
void Destroy(Component* component);

// The input state of the current scene (a lone, empty one when there is no scene).
Input& CurrentInput();

}  // namespace engine

#pragma once
// A node of a scene: a transform (local position and scale, no rotation) with a name, a tag, an
// active flag, ordered children and components. The scene owns its nodes: each node owns its
// children and its components; everything else holds raw pointers or Handles (engine/handle.h).
//
// Sections: identity and activity | hierarchy | transform | components.
//
// Nodes are created through the scene (Scene::CreateNode, Node::CreateChild) or built detached by a
// template (Scene::NewDetachedNode, engine/node_template.h) and then adopted with AddChild. A detached
// node is not in the scene: it is not active in the hierarchy and gets no frame calls.
// Nodes are never freed during a frame: Destroy (engine/scene.h) takes effect at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class Component;
class Scene;

namespace detail {

// dynamic_cast<T*>(c) for components, remembered per concrete type. An object's concrete type fixes
// where its T part lies (or that it has none), so the answer found once for a type holds for every
// object of that type; only the first object of each type pays for the full cast. Each thread keeps
// its own table, and a slot taken by another type is simply cast again. (This holds for whole
// objects; a component is never looked up while its own constructor runs, as it is attached after.)
template <class T>
struct ComponentCastTable {
  static constexpr int kSlots = 64;
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;  // the type has no T part
  const std::type_info* type[kSlots] = {};
  std::ptrdiff_t offset[kSlots] = {};
};

template <class T, class C>
T* ComponentCast(C* c) {
  if (!c) return nullptr;
  using Table = ComponentCastTable<T>;
  thread_local Table table;
  const std::type_info* type = &typeid(*c);
  // Two slots per type: the home slot and the one after it, the newer answer in front.
  const size_t home = static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58) % Table::kSlots;
  const size_t next = (home + 1) % Table::kSlots;
  size_t slot = home;
  if (table.type[home] != type) {
    if (table.type[next] == type) {
      slot = next;
    } else {
      T* t = dynamic_cast<T*>(c);
      table.type[next] = table.type[home];
      table.offset[next] = table.offset[home];
      table.type[home] = type;
      table.offset[home] = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : Table::kNone;
      return t;
    }
  }
  const std::ptrdiff_t offset = table.offset[slot];
  if (offset == Table::kNone) return nullptr;
  return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(c)) + offset);
}

// Whether T has an Update (or LateUpdate) other than Component's own, which does nothing: the name
// found in T is then not Component's. Anything this cannot tell (a name declared more than once, an
// override that is not public) counts as having one.
template <class T, class = void>
struct HasOwnUpdate : std::true_type {};
template <class T>
struct HasOwnUpdate<T, std::void_t<decltype(&T::Update)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Update), void (Component::*)()>> {};
template <class T, class = void>
struct HasOwnLateUpdate : std::true_type {};
template <class T>
struct HasOwnLateUpdate<T, std::void_t<decltype(&T::LateUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>> {};

}  // namespace detail

class Node {
 public:
  // A detached node of `scene`; adopt it with AddChild. Prefer Scene::CreateNode.
  static std::unique_ptr<Node> Create(Scene& scene, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // ---- identity and activity ----
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  Scene& GetScene() const { return *scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself, all its parents active, and in the scene.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Calls OnEnable / OnDisable on every component whose state changes, in this subtree, at once.
  void SetActive(bool active);
  // Destroy() was called on it or a parent; it goes at the end of the frame.
  bool IsDestroyRequested() const;

  // ---- hierarchy ----
  // The scene's root has no parent; nodes at the top of a scene have the root as parent.
  Node* Parent() const { return parent_; }
  bool IsSceneRoot() const;
  bool IsAttached() const;  // in its scene's tree (the root counts)
  // Moves the node to the end of `parent`'s children (null: the scene's root). With
  // worldPositionStays the world position and world scale are kept; without it the local ones are.
  // Refuses (with an error line) to move a node under itself or one of its descendants, or into
  // another scene.
  void SetParent(Node* parent, bool worldPositionStays = true);
  // Adopts a detached node (one built by Node::Create / a template) as the last child.
  Node* AddChild(std::unique_ptr<Node> child);
  // Creates a new empty child at the end.
  Node* CreateChild(std::string name);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const {  // null when out of range
    return index < 0 || index >= ChildCount() ? nullptr : children_[static_cast<size_t>(index)].get();
  }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The first direct child with that name.
  Node* FindChild(std::string_view name) const;
  // A descendant by a relative path of names, "a/b/c" (empty path: this node).
  Node* Find(std::string_view path) const;
  // Depth-first, this node included.
  Node* FindInDescendants(std::string_view name);
  bool IsChildOf(const Node& ancestor) const;  // true for descendants at any depth (not itself)
  // "Root/a/b": the names from the top of the scene, for log lines.
  std::string Path() const;

  // ---- transform ----
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    if (!SameBits(p, localPosition_)) ++layoutSerial_;
    localPosition_ = p;
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (!SameBits(s, localScale_)) ++layoutSerial_;
    localScale_ = s;
  }
  // Counts, over every scene, the changes that can move an interface layout: local positions and
  // scales, parents, and whatever RectTransform reports through TouchLayout. A layout laid out at
  // one value is still right while the value stays the same. (A change is any change of the bits:
  // 0 becoming -0 counts, so that what was worked out from the old value is exactly the new one's.)
  static uint64_t LayoutSerial() { return layoutSerial_; }
  static void TouchLayout() { ++layoutSerial_; }
  // Counts, over every scene, the changes to which components sit on active nodes and in what
  // order: a node's own activity or its activity in the hierarchy, children added, removed or
  // reordered, components attached or removed. A list of them made at one value is still right
  // while it stays the same.
  static uint64_t TreeSerial() { return treeSerial_; }
  // World position = parent's world position + parent's world scale * local position.
  // Position and LossyScale are remembered until LayoutSerial moves: walks that ask them of every
  // sprite and of every parent above it pay for each node once.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Vec3 LossyScale() const;  // world scale: the product of the scales up the tree
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // ---- components ----
  // Constructs T(args...), attaches it and calls Awake (and OnEnable if the node is active).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), detail::HasOwnUpdate<T>::value, detail::HasOwnLateUpdate<T>::value);
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this node first; inactive nodes are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitComponents(includeInactive, [&](Component* c) {
      found = detail::ComponentCast<T>(c);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitComponents(includeInactive, [&](Component* c) {
      if (auto* t = detail::ComponentCast<T>(c)) out.push_back(t);
      return true;
    });
    return out;
  }
  // This node first, then up the parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const {  // null when out of range
    return index < 0 || index >= ComponentCount() ? nullptr : components_[static_cast<size_t>(index)].get();
  }

  const std::shared_ptr<detail::Liveness>& LivenessToken() const { return life_; }

 private:
  static inline uint64_t layoutSerial_ = 0;
  static inline uint64_t treeSerial_ = 0;
  static bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
  friend class Scene;
  friend class Component;
  Node(Scene& scene, std::string name);
  // `updates` / `lateUpdates`: the component's type has an Update / LateUpdate that does something.
  void AttachComponent(std::unique_ptr<Component> component, bool updates, bool lateUpdates);
  // Recomputes active-in-hierarchy here and below, calling OnEnable/OnDisable on changes.
  void RefreshActive();
  // Visits components depth-first; the visitor returns false to stop. Returns false if stopped.
  // The first node counts as active when it is active in the hierarchy (or, detached, active
  // itself); below it each node's own flag decides, as the walk stops at inactive nodes.
  template <class F>
  bool VisitComponents(bool includeInactive, F&& visit, bool first = true) const {
    if (!includeInactive) {
      bool active = first ? (IsAttached() ? activeInHierarchy_ : activeSelf_) : activeSelf_;
      if (!active) return true;
    }
    for (size_t i = 0; i < components_.size(); ++i)
      if (!visit(components_[i].get())) return false;
    for (size_t i = 0; i < children_.size(); ++i)
      if (!children_[i]->VisitComponents(includeInactive, visit, false)) return false;
    return true;
  }
  std::unique_ptr<Node> Unlink();  // takes the node out of its parent's children

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool isRoot_ = false;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Vec3 localScale_ = Vec3::One();
  // Position() and LossyScale() as worked out when LayoutSerial was positionSerial_ / scaleSerial_.
  mutable Vec3 position_;
  mutable Vec3 lossyScale_;
  mutable uint64_t positionSerial_ = UINT64_MAX;
  mutable uint64_t scaleSerial_ = UINT64_MAX;
  std::shared_ptr<detail::Liveness> life_;
};

}  // namespace engine

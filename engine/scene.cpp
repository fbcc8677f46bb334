#include "engine/scene.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene_system.h"

namespace engine {

namespace {

Scene* g_current = nullptr;
std::vector<Scene*> g_live;  // in creation order

// Saves and restores the current scene around a call into the components.
class CurrentScope {
 public:
  explicit CurrentScope(Scene* s) : saved_(g_current) { g_current = s; }
  ~CurrentScope() { g_current = saved_; }

 private:
  Scene* saved_;
};

void CollectOnActiveNodes(Node& n, bool includeInactive, std::vector<Handle<Component>>& out) {
  if (!includeInactive && !n.ActiveInHierarchy()) return;
  for (int i = 0; i < n.ComponentCount(); ++i) out.emplace_back(n.GetComponentAt(i));
  for (int i = 0; i < n.ChildCount(); ++i) CollectOnActiveNodes(*n.GetChild(i), includeInactive, out);
}

void CollectTagged(Node& n, std::string_view tag, std::vector<Node*>& out, bool firstOnly) {
  if (!n.ActiveInHierarchy()) return;
  if (!n.IsSceneRoot() && n.CompareTag(tag)) {
    out.push_back(&n);
    if (firstOnly) return;
  }
  for (int i = 0; i < n.ChildCount(); ++i) {
    CollectTagged(*n.GetChild(i), tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

}  // namespace

Scene::Scene(std::string name)
    : name_(std::move(name)), routines_(std::make_unique<RoutineScheduler>()) {
  root_ = Node::Create(*this, name_);
  root_->isRoot_ = true;
  root_->activeInHierarchy_ = true;
  g_live.push_back(this);
  g_current = this;
}

Scene::~Scene() {
  closing_ = true;
  {
    CurrentScope scope(this);
    CallDestroySubtree(*root_);
    routines_->Clear();
    root_.reset();
    systems_.clear();
    routines_->Clear();
  }
  g_live.erase(std::find(g_live.begin(), g_live.end(), this));
  if (g_current == this) g_current = g_live.empty() ? nullptr : g_live.back();
}

Scene* Scene::Current() { return g_current; }
void Scene::MakeCurrent() { g_current = this; }

Node* Scene::CreateNode(std::string name, Node* parent) {
  if (parent && &parent->GetScene() != this) {
    Log::E("CreateNode: the parent of {0} belongs to another scene", name);
    parent = nullptr;
  }
  return (parent ? parent : root_.get())->CreateChild(std::move(name));
}

std::unique_ptr<Node> Scene::NewDetachedNode(std::string name) { return Node::Create(*this, std::move(name)); }

Node* Scene::Find(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  return root_->Find(path);
}

Node* Scene::FindWithTag(std::string_view tag) {
  std::vector<Node*> out;
  CollectTagged(*root_, tag, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Node*> Scene::FindNodesWithTag(std::string_view tag) {
  std::vector<Node*> out;
  CollectTagged(*root_, tag, out, false);
  return out;
}

namespace {

// As Node::VisitComponents walks: the top by its place in the hierarchy, below it each node by its
// own flag.
void ListComponentsOnActiveNodes(const Node& node, bool top, std::vector<Component*>& out) {
  if (!(top ? node.ActiveInHierarchy() : node.ActiveSelf())) return;
  for (int i = 0; i < node.ComponentCount(); ++i) out.push_back(node.GetComponentAt(i));
  for (int i = 0; i < node.ChildCount(); ++i) ListComponentsOnActiveNodes(*node.GetChild(i), false, out);
}

}  // namespace

const std::vector<Component*>& Scene::ActiveNodeComponents() {
  if (!activeListValid_ || activeListSerial_ != Node::TreeSerial()) {
    activeList_.clear();
    ListComponentsOnActiveNodes(*root_, true, activeList_);
    activeListSerial_ = Node::TreeSerial();
    activeListValid_ = true;
    callListValid_ = false;
  }
  return activeList_;
}

void Scene::CollectActive(std::vector<Component*>& out) {
  // Between frames a node is active in the hierarchy exactly when it and all its parents are
  // active themselves, so the list holds the components of the active nodes; which of them are
  // enabled is asked every time. Those started with neither an Update nor a LateUpdate of their
  // own are left out: the frame would only call Component's, which do nothing.
  const std::vector<Component*>& all = ActiveNodeComponents();
  if (!callListValid_) {
    callList_.clear();
    for (Component* c : all)
      if (!c->started_ || c->updates_ || c->lateUpdates_) callList_.push_back(c);
    callListValid_ = true;
  }
  for (Component* c : callList_)
    if (c->IsActiveAndEnabled()) out.push_back(c);
}

template <class F>
void Scene::ForEachSystem(F&& f) {
  // A system may be added while the others tick; it joins next frame.
  std::vector<SceneSystem*> order;
  order.reserve(systems_.size());
  for (auto& s : systems_) order.push_back(s.system.get());
  for (SceneSystem* s : order) f(*s);
}

void Scene::Step(float realDeltaSeconds) {
  CurrentScope scope(this);
  stepping_ = true;
  detail::AdvanceFrameSerial();
  clock_.Advance(realDeltaSeconds);
  const float g = clock_.DeltaTime(), r = clock_.UnscaledDeltaTime();

  ForEachSystem([&](SceneSystem& s) { s.PreUpdate(*this, g, r); });

  // The frame's components are fixed here: those added or shown during the frame join the next.
  // Nothing is freed before ProcessDestroys, so the raw pointers stay valid; each call re-checks
  // the component's state, which earlier calls of the frame may have changed.
  std::vector<Component*> frame;
  frame.swap(frameComponents_);
  frame.clear();
  CollectActive(frame);
  for (Component* c : frame) {
    if (!c->started_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      // Started, it leaves the call list if the frame has nothing more to call on it.
      if (!c->updates_ && !c->lateUpdates_) callListValid_ = false;
      c->Start();
    }
  }
  for (Component* c : frame)
    if (c->started_ && c->IsActiveAndEnabled()) c->Update();

  routines_->Tick(g, r);
  ForEachSystem([&](SceneSystem& s) { s.Tick(*this, g, r); });

  for (Component* c : frame)
    if (c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
  ForEachSystem([&](SceneSystem& s) { s.LateTick(*this, g, r); });

  frame.clear();
  frameComponents_.swap(frame);
  ProcessDestroys();
  input_.BeginFrame();
  stepping_ = false;
}

void Scene::Destroy(Node* node) {
  if (!node || closing_) return;
  if (&node->GetScene() != this) {
    node->GetScene().Destroy(node);
    return;
  }
  if (node->IsSceneRoot()) {
    Log::E("Destroy: the scene root cannot be destroyed");
    return;
  }
  if (!node->IsAttached()) {
    Log::E("Destroy: {0} is detached; drop its owner instead", node->Name());
    return;
  }
  if (node->destroyRequested_) return;
  node->destroyRequested_ = true;
  pendingNodes_.emplace_back(node);
}

void Scene::Destroy(Component* component) {
  if (!component || closing_ || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  pendingComponents_.emplace_back(component);
}

void Scene::DestroyImmediate(Node* node) {
  if (!node || closing_) return;
  if (stepping_) {
    Destroy(node);
    return;
  }
  if (node->IsSceneRoot() || !node->IsAttached()) {
    Log::E("DestroyImmediate: {0} is the root or detached", node->Name());
    return;
  }
  if (destroyingNow_ > 0) {
    // Called from an OnDisable / OnDestroy of a subtree going right now: freeing here could pull
    // that subtree out from under the walk. A node of that subtree goes with it; any other waits
    // for the end of the next frame.
    if (!node->IsDestroyRequested()) Destroy(node);
    return;
  }
  CurrentScope scope(this);
  ++destroyingNow_;
  DestroyNow(*node);
  --destroyingNow_;
}

void Scene::CallDestroySubtree(Node& node) {
  // OnDisable then OnDestroy for each component, parents before children.
  for (size_t i = 0; i < node.components_.size(); ++i) node.components_[i]->CallDestroy();
  for (size_t i = 0; i < node.children_.size(); ++i) CallDestroySubtree(*node.children_[i]);
}

void Scene::DestroyNow(Node& node) {
  NodeHandle h(&node);
  node.destroyRequested_ = true;
  CallDestroySubtree(node);
  if (Node* n = h.Get()) {
    std::unique_ptr<Node> owned = n->Unlink();
    owned.reset();
  }
}

void Scene::ProcessDestroys() {
  // OnDestroy may destroy more; those go in the next round, a few rounds at most.
  for (int round = 0; round < 16 && (!pendingNodes_.empty() || !pendingComponents_.empty()); ++round) {
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    auto nodes = std::move(pendingNodes_);
    pendingNodes_.clear();
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c) continue;
      c->CallDestroy();
      if (!h.Get()) continue;
      auto& list = c->node_->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
      if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        ++Node::treeSerial_;
        owned.reset();
      }
    }
    for (auto& h : nodes)
      if (Node* n = h.Get()) DestroyNow(*n);
  }
  if (!pendingNodes_.empty() || !pendingComponents_.empty())
    Log::W("Destroy: objects destroyed by OnDestroy over and over; the rest go next frame");
}

void Scene::SendApplicationPause(bool paused) {
  CurrentScope scope(this);
  std::vector<Handle<Component>> list;
  CollectOnActiveNodes(*root_, false, list);
  for (auto& h : list)
    if (Component* c = h.Get()) c->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool focused) {
  CurrentScope scope(this);
  std::vector<Handle<Component>> list;
  CollectOnActiveNodes(*root_, false, list);
  for (auto& h : list)
    if (Component* c = h.Get()) c->OnApplicationFocus(focused);
}

void Scene::SendApplicationQuit() {
  CurrentScope scope(this);
  std::vector<Handle<Component>> list;
  CollectOnActiveNodes(*root_, true, list);
  for (auto& h : list)
    if (Component* c = h.Get()) c->OnApplicationQuit();
}

SceneSystem* Scene::FindSystemByType(std::type_index type) const {
  for (const auto& s : systems_)
    if (s.type == type) return s.system.get();
  return nullptr;
}

SceneSystem& Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
  int seq = static_cast<int>(systems_.size());
  SceneSystem* raw = system.get();
  systems_.push_back(SystemSlot{type, std::move(system), seq});
  std::stable_sort(systems_.begin(), systems_.end(), [](const SystemSlot& a, const SystemSlot& b) {
    int oa = a.system->Order(), ob = b.system->Order();
    return oa != ob ? oa < ob : a.seq < b.seq;
  });
  return *raw;
}

void Destroy(Node* node) {
  if (node) node->GetScene().Destroy(node);
}

void Destroy(Component* component) {
  if (component) component->GetScene().Destroy(component);
}

Input& CurrentInput() {
  if (Scene* s = Scene::Current()) return s->GetInput();
  static Input lone;
  return lone;
}

}  // namespace engine

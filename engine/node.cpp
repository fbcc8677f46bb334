/*
 * Keeps the ownership tree of nodes and, with it, world transforms, activity and component
 * start-up and teardown. Structural edits change the links first and then call RefreshActive,
 * which carries the new activity down the subtree and lets components react. Two counters shared
 * by every node in every scene tie this together: layoutSerial_ tells Position and LossyScale when
 * their remembered answers are stale, and treeSerial_ dates lists of nodes and components. Code
 * that writes a parent link or a local transform directly must therefore bump the matching counter
 * itself.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

namespace {

// A zero divisor gives back the dividend, so a parent scaled to 0 on one axis puts no infinity or
// NaN into local values: 6 under scale 2 gives 3, under scale 0 it stays 6.
float SafeDiv(float a, float b) { return b == 0 ? a : a / b; }

Vec3 Divide(Vec3 a, Vec3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }

}  // namespace

std::unique_ptr<Node> Node::Create(Scene& scene, std::string name) {
  return std::unique_ptr<Node>(new Node(scene, std::move(name)));
}

Node::Node(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), life_(std::make_shared<detail::Liveness>()) {}

Node::~Node() {
  // Normally the scene has already called OnDisable/OnDestroy (deferred destruction, scene close);
  // a detached subtree that is simply dropped gets them here.
  // Indices: an OnDestroy may add a component.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->CallDestroy();
  life_->alive = false;
  for (auto& c : components_) c->life_->alive = false;
  // Out of the list first: an OnDestroy further down that looks at this node's children must not
  // meet the ones already freed.
  auto children = std::move(children_);
  children_.clear();
  // Children go before this node's components, so an OnDestroy below can still reach the parent's
  // component objects through its parent pointer.
  children.clear();
  components_.clear();
  ++treeSerial_;
}

void Node::SetActive(bool active) {
  if (isRoot_ || activeSelf_ == active) return;
  activeSelf_ = active;
  // Bumped even when an inactive parent means RefreshActive will find no change, as the node's own
  // flag counts too.
  ++treeSerial_;
  RefreshActive();
}

bool Node::IsDestroyRequested() const {
  for (const Node* n = this; n; n = n->parent_)
    if (n->destroyRequested_) return true;
  return false;
}

bool Node::IsSceneRoot() const { return isRoot_; }

bool Node::IsAttached() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->isRoot_;
}

// A detached top node has no parent and so comes out inactive, as does everything below it.
// Components are notified only when the result differs from the stored one.
void Node::RefreshActive() {
  bool now;
  if (isRoot_)
    now = true;
  else
    now = activeSelf_ && parent_ && parent_->activeInHierarchy_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    ++treeSerial_;
    // Indices, not iterators: a callback may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshEnabledState();
  }
  // A callback above may move a child out (or in): walk a snapshot, and skip the children that
  // left; the ones that moved in were refreshed by SetParent / AddChild already.
  if (children_.empty()) return;
  std::vector<NodeHandle> snapshot;
  snapshot.reserve(children_.size());
  for (const auto& c : children_) snapshot.emplace_back(c.get());
  for (const NodeHandle& h : snapshot) {
    Node* child = h.Get();
    if (child && child->parent_ == this) child->RefreshActive();
  }
}

// Hands ownership to the caller; dropping the result destroys the subtree. Activity is
// deliberately left as it was, so a move between two active parents causes no OnDisable and
// OnEnable pair.
std::unique_ptr<Node> Node::Unlink() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  ++layoutSerial_;
  ++treeSerial_;
  return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (isRoot_) {
    Log::E("SetParent: the scene root cannot be moved");
    return;
  }
  if (!parent) parent = &scene_->Root();
  if (parent->scene_ != scene_) {
    Log::E("SetParent: {0} and {1} belong to different scenes", name_, parent->name_);
    return;
  }
  // Without this check the subtree would own itself through a cycle.
  if (parent == this || parent->IsChildOf(*this)) {
    Log::E("SetParent: {0} cannot be moved under itself ({1})", name_, parent->name_);
    return;
  }
  // Read before Unlink, since both depend on the old parent.
  Vec3 worldPos = Position();
  Vec3 worldScale = LossyScale();
  std::unique_ptr<Node> self = Unlink();
  if (!self) {
    Log::E("SetParent: {0} is a detached node; adopt it with AddChild", name_);
    return;
  }
  parent_ = parent;
  parent->children_.push_back(std::move(self));
  ++layoutSerial_;
  ++treeSerial_;
  // Example on one axis: world position 10 and scale 2, new parent at 4 with scale 2. The local
  // scale becomes 1 and the local position (10 - 4) / 2 = 3, which reads back as 4 + 2 * 3 = 10.
  if (worldPositionStays) {
    Vec3 ps = parent->LossyScale();
    localScale_ = Divide(worldScale, ps);
    localPosition_ = Divide(worldPos - parent->Position(), ps);
    ++layoutSerial_;
  }
  // Last, so that callbacks see the final parent and transform.
  RefreshActive();
}

// Takes ownership even when it refuses: a rejected child is destroyed on return, with its subtree.
Node* Node::AddChild(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  if (child->scene_ != scene_) {
    Log::E("AddChild: {0} was built for another scene", child->name_);
    return nullptr;
  }
  if (child->parent_ || child->isRoot_) {
    Log::E("AddChild: {0} already has a parent", child->name_);
    return nullptr;
  }
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  ++layoutSerial_;
  ++treeSerial_;
  raw->RefreshActive();
  return raw;
}

Node* Node::CreateChild(std::string name) { return AddChild(Create(*scene_, std::move(name))); }

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == to) return;
  auto self = std::move(s[static_cast<size_t>(from)]);
  s.erase(s.begin() + from);
  // `to` is the final index, so it needs no correction for the removal: moving A to 2 in [A, B, C]
  // leaves [B, C], then gives [B, C, A].
  s.insert(s.begin() + to, std::move(self));
  ++treeSerial_;
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->ChildCount() - 1);
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Empty parts are skipped, so "/a//b/" equals "a/b". There is no backtracking: with two children
// named "a", only the first is searched for "b".
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) {
      n = n->FindChild(part);
      if (!n) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(n);
}

// A match deep under an earlier child wins over a later direct child.
Node* Node::FindInDescendants(std::string_view name) {
  if (name_ == name) return this;
  for (auto& c : children_)
    if (Node* f = c->FindInDescendants(name)) return f;
  return nullptr;
}

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

// The scene root's name is left out: b under a top-level a gives "a/b".
std::string Node::Path() const {
  if (!parent_ || parent_->isRoot_ || isRoot_) return name_;
  return parent_->Path() + "/" + name_;
}

Vec3 Node::Position() const {
  if (!parent_) return localPosition_;
  if (positionSerial_ != layoutSerial_) {
    // The parent's answers are its own, remembered or not: the same sum of the same floats.
    position_ = parent_->Position() + parent_->LossyScale().Scale(localPosition_);
    positionSerial_ = layoutSerial_;
  }
  return position_;
}

void Node::SetPosition(Vec3 world) {
  Vec3 local = parent_ ? Divide(world - parent_->Position(), parent_->LossyScale()) : world;
  if (!SameBits(local, localPosition_)) ++layoutSerial_;
  localPosition_ = local;
}

Vec3 Node::LossyScale() const {
  if (scaleSerial_ != layoutSerial_) {
    // Multiplied from this node up, as always: the parent's product, taken the other way round,
    // could round differently.
    Vec3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_) s = s.Scale(n->localScale_);
    lossyScale_ = s;
    scaleSerial_ = layoutSerial_;
  }
  return lossyScale_;
}

Vec3 Node::TransformPoint(Vec3 local) const { return Position() + LossyScale().Scale(local); }

Vec3 Node::InverseTransformPoint(Vec3 world) const { return Divide(world - Position(), LossyScale()); }

// The order matters: the component is linked and listed before Awake, so Awake can use its node,
// and the enabled state is worked out only afterwards. `c` stays valid if Awake adds components,
// as the vector moves only the owning pointers.
void Node::AttachComponent(std::unique_ptr<Component> component, bool updates, bool lateUpdates) {
  Component* c = component.get();
  c->node_ = this;
  c->updates_ = updates;
  c->lateUpdates_ = lateUpdates;
  components_.push_back(std::move(component));
  ++treeSerial_;
  c->awake_ = true;
  c->Awake();
  c->RefreshEnabledState();
}

}  // namespace engine

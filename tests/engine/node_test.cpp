/*
 * Checks the engine's node tree: transforms, re-parenting, sibling order, lookups by path, tag and
 * component type, and nodes built from templates. The tests build their own scenes and hold the
 * nodes as plain pointers, while a detached node belongs to a unique_ptr until a parent adopts it.
 * Two tests guard stored answers by asking twice and comparing with an independent result:
 * dynamic_cast for component casts, and a walk up the parents for world transforms. Calls that
 * must be refused are checked by their null or unchanged result and by counting the errors they
 * log.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/node_template.h"
#include "engine/scene.h"
#include "tests/engine/lifecycle_recorder.h"

namespace {

using engine::Vec3;

// Compares each axis within 1e-5, since quotients such as -20/3 are not exact in float.
void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(NodeTest, WorldPositionFollowsParentPositionAndScale) {
  engine::Scene scene;
  auto* p = scene.CreateNode("p");
  p->SetLocalPosition({10, 20, 1});
  p->SetLocalScale({2, 3, 1});
  auto* c = p->CreateChild("c");
  c->SetLocalPosition({1, 1, 1});
  c->SetLocalScale({0.5f, 0.5f, 1});
  // Parent position plus parent scale times local position: 10 + 2*1 = 12, 20 + 3*1 = 23, 1 + 1*1
  // = 2.
  ExpectNear(c->Position(), {12, 23, 2});
  ExpectNear(c->LossyScale(), {1, 1.5f, 1});
  c->SetPosition({0, 0, 0});
  // Setting a world position solves the same sum backwards for the local one: (0 - 10) / 2 = -5,
  // (0 - 20) / 3, (0 - 1) / 1 = -1.
  ExpectNear(c->LocalPosition(), {-5, -20.0f / 3, -1});
  ExpectNear(c->Position(), {0, 0, 0});
  // The point goes out to (18, 35, 7) and must come back unchanged.
  ExpectNear(p->InverseTransformPoint(p->TransformPoint({4, 5, 6})), {4, 5, 6});
}

TEST(NodeTest, SetParentKeepsOrDropsTheWorldPosition) {
  struct Case {
    bool keep;
    Vec3 wantLocal, wantWorld, wantLocalScale;
  } cases[] = {
      // The node starts at world (5, 5) with scale 1; the new parent sits at (1, 1) with scale 2.
      {true, {2, 2, 0}, {5, 5, 0}, {0.5f, 0.5f, 1}},
      {false, {5, 5, 0}, {11, 11, 0}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep);
    engine::Scene scene;
    auto* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({1, 1, 0});
    parent->SetLocalScale({2, 2, 1});
    auto* n = scene.CreateNode("n");
    n->SetLocalPosition({5, 5, 0});
    // Keeping the world place divides the new parent out: (5 - 1) / 2 = 2, and scale 1 / 2 = 0.5.
    // Otherwise the local values stay and the world place follows: 1 + 2*5 = 11.
    n->SetParent(parent, c.keep);
    EXPECT_EQ(n->Parent(), parent);
    ExpectNear(n->LocalPosition(), c.wantLocal);
    ExpectNear(n->Position(), c.wantWorld);
    ExpectNear(n->LocalScale(), c.wantLocalScale);
  }
}

TEST(NodeTest, SetParentRefusesCyclesAndOtherScenes) {
  engine::Log::SetStderr(false);
  // Captures the errors provoked below so they can be counted; stderr is switched off first to
  // keep them out of the test output.
  engine::LogCapture log;
  engine::Scene scene, other;
  auto* a = scene.CreateNode("a");
  auto* b = a->CreateChild("b");
  auto* c = b->CreateChild("c");
  // c is a grandchild of a, so this would close a loop; the next two calls try the node itself and
  // a node of another scene.
  a->SetParent(c);
  a->SetParent(a);
  a->SetParent(other.CreateNode("x"));
  EXPECT_EQ(a->Parent(), &scene.Root());
  EXPECT_EQ(c->Parent(), b);
  // One error for each refused call, with the tree left as it was built.
  EXPECT_EQ(log.Count("SetParent", 'E'), 3);
  EXPECT_EQ(other.Root().GetChild(0)->ChildCount(), 0);
}

TEST(NodeTest, SiblingOrder) {
  engine::Scene scene;
  auto* p = scene.CreateNode("p");
  for (const char* n : {"a", "b", "c", "d"}) p->CreateChild(n);
  auto names = [&] {
    std::string s;
    for (int i = 0; i < p->ChildCount(); ++i) s += p->GetChild(i)->Name();
    return s;
  };
  p->FindChild("d")->SetAsFirstSibling();
  EXPECT_EQ(names(), "dabc");
  p->FindChild("d")->SetAsLastSibling();
  EXPECT_EQ(names(), "abcd");
  // The index counts places after the node has been taken out: "abcd" without a is "bcd", and a
  // put in at 2 gives "bcad".
  p->FindChild("a")->SetSiblingIndex(2);
  EXPECT_EQ(names(), "bcad");
  // An index past the end means last: "bcad" becomes "cadb".
  p->FindChild("b")->SetSiblingIndex(99);
  EXPECT_EQ(names(), "cadb");
  EXPECT_EQ(p->FindChild("a")->SiblingIndex(), 1);
  // With four children the valid indices are 0 to 3; either side of that range gives null.
  EXPECT_EQ(p->GetChild(4), nullptr);
  EXPECT_EQ(p->GetChild(-1), nullptr);
}

TEST(NodeTest, FindByNameAndPath) {
  engine::Scene scene;
  auto* canvas = scene.CreateNode("Canvas");
  auto* panel = canvas->CreateChild("Panel");
  auto* button = panel->CreateChild("Button");
  auto* label = button->CreateChild("Label");
  panel->CreateChild("Button");  // a second one with the same name: the first wins
  struct Case {
    const char* path;
    engine::Node* want;
  } cases[] = {
      {"Panel/Button/Label", label}, {"Panel/Button", button}, {"Panel", panel}, {"", canvas},
      {"Panel/Missing", nullptr},    {"Label", nullptr},       {"Panel//Button", button},
  };
  // A path is followed one child at a time from the starting node, so "Label" alone is not found
  // three levels down, while a doubled slash counts as a single one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(canvas->Find(c.path), c.want);
  }
  // At scene level the path starts with a top node's name, and the leading slash is optional.
  EXPECT_EQ(scene.Find("/Canvas/Panel/Button/Label"), label);
  EXPECT_EQ(scene.Find("Canvas/Panel"), panel);
  EXPECT_EQ(scene.Find(""), nullptr);
  // Unlike Find, this takes a bare name and looks at any depth.
  EXPECT_EQ(canvas->FindInDescendants("Label"), label);
  EXPECT_TRUE(label->IsChildOf(*canvas));
  EXPECT_FALSE(canvas->IsChildOf(*label));
  EXPECT_EQ(label->Path(), "Canvas/Panel/Button/Label");
}

TEST(NodeTest, FindWithTagSkipsInactiveNodes) {
  engine::Scene scene;
  auto* a = scene.CreateNode("a");
  auto* b = scene.CreateNode("b");
  a->SetTag("Tile");
  b->SetTag("Tile");
  a->SetActive(false);
  // a comes first and carries the tag too, but being inactive it is passed over.
  EXPECT_EQ(scene.FindWithTag("Tile"), b);
  EXPECT_EQ(scene.FindNodesWithTag("Tile").size(), 1u);
  EXPECT_EQ(scene.FindWithTag("None"), nullptr);
}

struct Base : engine::Component {};
struct Derived : Base {};
struct Other : engine::Component {};

TEST(NodeTest, ComponentsByType) {
  engine::Scene scene;
  auto* root = scene.CreateNode("root");
  auto* d = root->AddComponent<Derived>();
  auto* child = root->CreateChild("child");
  auto* o1 = child->AddComponent<Other>();
  auto* hidden = child->CreateChild("hidden");
  auto* o2 = hidden->AddComponent<Other>();
  hidden->SetActive(false);

  // A lookup by base type finds the derived component.
  EXPECT_EQ(root->GetComponent<Base>(), d);
  EXPECT_EQ(root->GetComponent<Other>(), nullptr);
  EXPECT_EQ(root->GetComponents<Base>().size(), 1u);
  EXPECT_EQ(root->GetComponentInChildren<Other>(), o1);
  // Nodes that are inactive are left out unless true is passed; with it, o2 on the hidden node
  // follows o1.
  EXPECT_EQ(root->GetComponentsInChildren<Other>(), (std::vector<Other*>{o1}));
  EXPECT_EQ(root->GetComponentsInChildren<Other>(true), (std::vector<Other*>{o1, o2}));
  // The starting node gets no exception: hidden carries an Other itself, yet it is inactive and so
  // is not searched.
  EXPECT_EQ(hidden->GetComponentInChildren<Other>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<Other>(true), o2);
  // The search upwards works from an inactive node, passing child, which has only an Other, to
  // reach root.
  EXPECT_EQ(hidden->GetComponentInParent<Base>(), d);
  EXPECT_EQ(o1->GetComponent<Other>(), o1);
  EXPECT_EQ(scene.FindComponentOfType<Other>(), o1);
  EXPECT_EQ(scene.FindComponentsOfType<Other>(true).size(), 2u);
  EXPECT_EQ(&o2->GetScene(), &scene);
}

// Component types for the remembered casts: more of them than a cast table has slots, some with
// the component part behind another base (so a cast moves the pointer), some with a second interface.
struct Mark {
  virtual ~Mark() = default;
  int mark = 7;
};
struct Handler {
  virtual ~Handler() = default;
  virtual int Id() const = 0;
};
template <int N>
struct Kind : Mark, engine::Component, Handler {
  // Tells the types apart through a virtual call, which would go wrong on a pointer that had not
  // been moved to the Handler part.
  int Id() const override { return N; }
};
// Has neither Mark nor Handler, so casts to those must give null, and that answer has to be
// remembered correctly as well.
template <int N>
struct Plain : engine::Component {};
// Is also a Kind<N>, so lookups for Kind<N> must find both.
template <int N>
struct Sub : Kind<N> {};

// Adds all the Kinds, then all the Plains, then all the Subs. With 40 of each they sit at indices
// 0-39, 40-79 and 80-119, which the checks by index below rely on.
template <int... N>
void AddKinds(engine::Node& node, std::integer_sequence<int, N...>) {
  (node.AddComponent<Kind<N>>(), ...);
  (node.AddComponent<Plain<N>>(), ...);
  (node.AddComponent<Sub<N>>(), ...);
}

TEST(NodeTest, RememberedCastsAnswerLikeDynamicCastForEveryTypeAndObject) {
  engine::Scene scene;
  auto* a = scene.CreateNode("a");
  auto* b = scene.CreateNode("b");
  AddKinds(*a, std::make_integer_sequence<int, 40>{});
  AddKinds(*b, std::make_integer_sequence<int, 40>{});
  // Twice over both nodes: the first pass fills the tables (with slots taken over by other types),
  // the second answers from them, for other objects of the same types.
  for (int pass = 0; pass < 2; ++pass)
    for (engine::Node* n : {a, b})
      for (int i = 0; i < n->ComponentCount(); ++i) {
        SCOPED_TRACE(i);
        engine::Component* c = n->GetComponentAt(i);
        EXPECT_EQ(engine::detail::ComponentCast<Handler>(c), dynamic_cast<Handler*>(c));
        EXPECT_EQ(engine::detail::ComponentCast<Mark>(c), dynamic_cast<Mark*>(c));
        EXPECT_EQ(engine::detail::ComponentCast<Kind<3>>(c), dynamic_cast<Kind<3>*>(c));
        EXPECT_EQ(engine::detail::ComponentCast<Sub<5>>(c), dynamic_cast<Sub<5>*>(c));
        // The const form must agree too.
        EXPECT_EQ(engine::detail::ComponentCast<const Plain<9>>(static_cast<const engine::Component*>(c)),
                  dynamic_cast<const Plain<9>*>(c));
        if (auto* h = engine::detail::ComponentCast<Handler>(c)) EXPECT_EQ(h->Id(), dynamic_cast<Handler*>(c)->Id());
      }
  EXPECT_EQ(engine::detail::ComponentCast<Handler>(static_cast<engine::Component*>(nullptr)), nullptr);
  // Through the lookups the game uses.
  EXPECT_EQ(a->GetComponents<Handler>().size(), 80u);
  // Sub<39> is the last component added: 80 + 39 = 119.
  EXPECT_EQ(b->GetComponent<Sub<39>>(), dynamic_cast<Sub<39>*>(b->GetComponentAt(119)));
  EXPECT_EQ(scene.FindComponentsOfType<Kind<0>>().size(), 4u);  // Kind<0> and Sub<0> on each node
  // Plain<1> sits right after the 40 Kinds and Plain<0>, at 40 + 1 = 41; the results come in node
  // order, a before b.
  EXPECT_EQ(scene.FindComponentsOfType<Plain<1>>(), (std::vector<Plain<1>*>{dynamic_cast<Plain<1>*>(a->GetComponentAt(41)),
                                                                              dynamic_cast<Plain<1>*>(b->GetComponentAt(41))}));
}

// World position and scale as the node works them out, from nothing: the parent's position plus
// the parent's world scale times the local position; the scales multiplied from the node up.
Vec3 FreshScale(const engine::Node& n) {
  Vec3 s = n.LocalScale();
  // Float products depend on the order of multiplication, so this order must match the node's own
  // for the bits to agree.
  for (const engine::Node* p = n.Parent(); p; p = p->Parent()) s = s.Scale(p->LocalScale());
  return s;
}
Vec3 FreshPosition(const engine::Node& n) {
  // The recursion ends at a node without a parent: the scene's root, or the top of a detached
  // tree.
  if (!n.Parent()) return n.LocalPosition();
  return FreshPosition(*n.Parent()) + FreshScale(*n.Parent()).Scale(n.LocalPosition());
}
// Stricter than ==, which takes 0.0f and -0.0f for equal; a stale zero of the wrong sign shows
// only here.
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NodeTest, RememberedWorldTransformsEqualAFreshOneAfterEveryChange) {
  engine::Scene scene;
  engine::Node* a = scene.CreateNode("a");
  engine::Node* b = scene.CreateNode("b");
  engine::Node* a1 = a->CreateChild("a1");
  engine::Node* a2 = a1->CreateChild("a2");
  engine::Node* b1 = b->CreateChild("b1");
  // Mostly fractions with no exact binary form, so a different order of operations is likely to
  // show in the last bits.
  a->SetLocalPosition({0.1f, 0.2f, 0.3f});
  a->SetLocalScale({0.7f, 1.3f, 1});
  a1->SetLocalPosition({1.7f, -2.9f, 0.5f});
  a1->SetLocalScale({1.1f, 0.9f, 3});
  a2->SetLocalPosition({0.33f, 0.77f, -0.25f});
  b->SetLocalScale({3, 3, 1});
  b1->SetLocalPosition({-0.6f, 0.45f, 0.125f});
  auto detached = scene.NewDetachedNode("detached");
  engine::Node* loose = detached->CreateChild("loose");
  detached->SetLocalPosition({4, 5, 6});
  loose->SetLocalPosition({0.5f, 0.25f, 0});
  // The nodes checked after every change. The list itself changes below: the adopted node joins it
  // and a2 leaves it.
  std::vector<engine::Node*> nodes = {a, b, a1, a2, b1, loose};

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Order matters, as each change acts on the tree the earlier ones left. The two moves turn it
  // into a, b1, a1, a2, one under the other, and the detached tree must be scaled before its
  // adoption, which empties the unique_ptr.
  std::vector<Change> changes = {
      {"nothing", [] {}},
      {"a local position", [&] { a1->SetLocalPosition({2.1f, -3.3f, 0.5f}); }},
      {"a local scale up the tree", [&] { a->SetLocalScale({0.3f, 2.2f, 1.5f}); }},
      {"a world position", [&] { a2->SetPosition({9.5f, -1.25f, 0.75f}); }},
      {"moved keeping its world place", [&] { a1->SetParent(b1); }},
      {"moved keeping its local place", [&] { b1->SetParent(a, false); }},
      {"a detached tree moved", [&] { detached->SetLocalScale({2, 0.5f, 1}); }},
      {"a detached tree adopted", [&] { nodes.push_back(b->AddChild(std::move(detached))); }},
      {"a node taken out",
       [&] {
         // Taken off the list first, since the loop below would otherwise read a destroyed node.
         std::erase(nodes, a2);
         scene.DestroyImmediate(a2);
       }},
      // Zeros of the other sign compare equal but multiply and add to other bits.
      {"a zero scale", [&] { b->SetLocalScale({0, 3, 1}); }},
      {"the same zero scale, negative", [&] { b->SetLocalScale({-0.0f, 3, 1}); }},
      {"a zero position", [&] { loose->SetLocalPosition({0, 0, 0}); }},
      {"the same zero position, negative", [&] { loose->SetLocalPosition({-0.0f, -0.0f, 0}); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    // Asked twice: the second answer comes from what the first remembered.
    for (int round = 0; round < 2; ++round)
      for (engine::Node* n : nodes) {
        SCOPED_TRACE(n->Name());
        EXPECT_TRUE(SameBits(n->Position(), FreshPosition(*n)));
        EXPECT_TRUE(SameBits(n->LossyScale(), FreshScale(*n)));
      }
  }
}

TEST(NodeTemplateTest, EachInstanceIsAFreshCopy) {
  // Declared before the scene so that it is destroyed after it: the recorders hold a pointer to
  // it.
  std::vector<std::string> log;
  engine::Scene scene;
  int built = 0;
  engine::NodeTemplate tile = [&](engine::Scene& s) {
    auto n = s.NewDetachedNode("Tile");
    n->SetLocalPosition({1, 2, 0});
    // Numbers the copies T1, T2, so the log shows which one each call came from.
    std::string name = "T";
    name += std::to_string(++built);
    n->AddComponent<enginetest::Recorder>(&log, name);
    n->CreateChild("Face");
    return n;
  };
  auto* board = scene.CreateNode("Board");
  board->SetLocalPosition({10, 0, 0});
  engine::Node* a = engine::Instantiate(tile, *board);
  engine::Node* b = engine::Instantiate(tile, *board);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Parent(), board);
  EXPECT_NE(a->FindChild("Face"), b->FindChild("Face"));
  // The template's local position is kept under the new parent: 10 + 1, 0 + 2, 0 + 0.
  ExpectNear(a->Position(), {11, 2, 0});
  EXPECT_TRUE(a->ActiveInHierarchy());
  // Awake when built, OnEnable once adopted by an active parent.
  EXPECT_EQ(enginetest::Join(log), "T1:Awake T1:OnEnable T2:Awake T2:OnEnable");

  engine::Log::SetStderr(false);
  engine::LogCapture capture;
  // A template with no function and one that returns no node both give null and log one error
  // each.
  EXPECT_EQ(engine::Instantiate(engine::NodeTemplate{}, scene), nullptr);
  EXPECT_EQ(engine::Instantiate([](engine::Scene&) { return std::unique_ptr<engine::Node>(); }, scene), nullptr);
  EXPECT_EQ(capture.Count("Instantiate", 'E'), 2);
}

TEST(NodeTemplateTest, InactiveTemplateStaysHidden) {
  std::vector<std::string> log;
  engine::Scene scene;
  engine::NodeTemplate t = [&](engine::Scene& s) {
    auto n = s.NewDetachedNode("Popup");
    // Switched off before the recorder is added, so the component joins an inactive node; on an
    // active one, Awake would run as soon as it was added.
    n->SetActive(false);
    n->AddComponent<enginetest::Recorder>(&log, "P");
    return n;
  };
  engine::Node* n = engine::Instantiate(t, scene);
  EXPECT_FALSE(n->ActiveInHierarchy());
  // Activation must bring OnEnable, with Awake before it and each run once.
  n->SetActive(true);
  EXPECT_EQ(enginetest::Join(log), "P:Awake P:OnEnable");
}

}  // namespace

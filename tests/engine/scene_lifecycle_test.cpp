// The order in which components are called, as a table: each case acts on a scene and lists the
// calls it expects; "|" marks the points where the case stepped or acted.
#include <gtest/gtest.h>

#include <functional>

#include "engine/log.h"
#include "engine/scene.h"
#include "tests/engine/lifecycle_recorder.h"

namespace {

using enginetest::Join;
using enginetest::Recorder;

constexpr float kStep = 1.0f / 60;

struct Fixture {
  std::vector<std::string> log;  // outlives the scene, whose closing is logged too
  engine::Scene scene;
  Recorder* Add(engine::Node* node, const std::string& tag) { return node->AddComponent<Recorder>(&log, tag); }
  void Mark() { log.push_back("|"); }
  // The mark goes in before the step, so the calls of a frame stand to the right of its "|".
  void Step() {
    Mark();
    scene.Step(kStep);
  }
};

// `act` gets a fresh fixture, and `want` is compared with the whole log, set-up calls included.
// Two marks with nothing between them mean that stretch made no calls.
struct LifecycleCase {
  const char* name;
  std::function<void(Fixture&)> act;
  const char* want;
};

const LifecycleCase kCases[] = {
    {"AddToActiveNode",
     [](Fixture& f) {
       f.Add(f.scene.CreateNode("a"), "A");
       f.Step();
       f.Step();
     },
     "A:Awake A:OnEnable | A:Start A:Update A:LateUpdate | A:Update A:LateUpdate"},
    {"AddToInactiveNodeThenActivate",
     [](Fixture& f) {
       auto* n = f.scene.CreateNode("a");
       n->SetActive(false);
       // Awake comes even on a hidden node, while OnEnable waits for it to be shown and Start for
       // the first step after that.
       f.Add(n, "A");
       f.Step();
       f.Mark();
       n->SetActive(true);
       f.Step();
     },
     "A:Awake | | A:OnEnable | A:Start A:Update A:LateUpdate"},
    {"DeactivateParentHidesChildrenOnce",
     [](Fixture& f) {
       auto* p = f.scene.CreateNode("p");
       auto* c = p->CreateChild("c");
       f.Add(p, "P");
       f.Add(c, "C");
       f.Mark();
       p->SetActive(false);
       // Hiding a hidden node again must not repeat OnDisable.
       p->SetActive(false);
       f.Step();
       f.Mark();
       c->SetActive(false);  // already hidden by its parent: nothing to report
       p->SetActive(true);   // the child stays hidden by its own flag
       f.Mark();
       c->SetActive(true);
     },
     "P:Awake P:OnEnable C:Awake C:OnEnable | P:OnDisable C:OnDisable | | P:OnEnable | C:OnEnable"},
    {"DestroyDuringUpdateIsDeferredToFrameEnd",
     [](Fixture& f) {
       auto* a = f.scene.CreateNode("a");
       auto* b = f.scene.CreateNode("b");
       // A is updated before B, yet B still gets its Update and LateUpdate in this frame and is
       // torn down after them. The callback runs again in the second frame, when B is gone; the
       // handle then gives null where a plain pointer would dangle.
       f.Add(a, "A")->onUpdate = [hb = engine::NodeHandle(b)](Recorder&) { engine::Destroy(hb.Get()); };
       f.Add(b, "B");
       f.Step();
       f.Step();
     },
     "A:Awake A:OnEnable B:Awake B:OnEnable | A:Start B:Start A:Update B:Update A:LateUpdate B:LateUpdate "
     "B:OnDisable B:OnDestroy | A:Update A:LateUpdate"},
    {"DestroyParentDestroysSubtreeParentFirst",
     [](Fixture& f) {
       auto* p = f.scene.CreateNode("p");
       f.Add(p, "P");
       f.Add(p->CreateChild("c"), "C");
       f.Mark();
       // Requested before the first step, so both components still get a full frame, Start
       // included. At its end the parent's OnDisable and OnDestroy both come before the child's.
       engine::Destroy(p);
       f.Step();
     },
     "P:Awake P:OnEnable C:Awake C:OnEnable | | P:Start C:Start P:Update C:Update P:LateUpdate C:LateUpdate "
     "P:OnDisable P:OnDestroy C:OnDisable C:OnDestroy"},
    {"ReparentUnderInactiveAndBack",
     [](Fixture& f) {
       auto* hidden = f.scene.CreateNode("hidden");
       hidden->SetActive(false);
       auto* n = f.scene.CreateNode("n");
       f.Add(n, "N");
       f.Mark();
       // Moving under a hidden parent counts as hiding, so OnDisable comes at once, without
       // waiting for a step.
       n->SetParent(hidden);
       f.Step();
       f.Mark();
       // A null parent means the scene's root, which is active, so the node is shown again. Start
       // is absent because the only step ran while it was hidden.
       n->SetParent(nullptr);
     },
     "N:Awake N:OnEnable | N:OnDisable | | N:OnEnable"},
    {"ComponentAddedDuringUpdateStartsNextFrame",
     [](Fixture& f) {
       auto* a = f.scene.CreateNode("a");
       // B gets Awake and OnEnable inside A's Update but no LateUpdate in that frame; its Start
       // opens the next one.
       f.Add(a, "A")->onUpdate = [&f, a](Recorder& self) {
         f.Add(a, "B");
         // Keeps the second frame from adding another B. It stands last because assigning to the
         // function may destroy the closure and its captures.
         self.onUpdate = nullptr;
       };
       f.Step();
       f.Step();
     },
     "A:Awake A:OnEnable | A:Start A:Update B:Awake B:OnEnable A:LateUpdate | B:Start A:Update B:Update "
     "A:LateUpdate B:LateUpdate"},
    {"DisabledComponentGetsNoUpdate",
     [](Fixture& f) {
       auto* r = f.Add(f.scene.CreateNode("a"), "A");
       f.Mark();
       // Disabled before its first frame, the component gets Start only once it is enabled again
       // and stepped.
       r->SetEnabled(false);
       f.Step();
       f.Mark();
       r->SetEnabled(true);
       f.Step();
     },
     "A:Awake A:OnEnable | A:OnDisable | | A:OnEnable | A:Start A:Update A:LateUpdate"},
    {"DestroyComponentOnly",
     [](Fixture& f) {
       auto* n = f.scene.CreateNode("a");
       auto* r = f.Add(n, "A");
       f.Add(n, "B");
       f.Mark();
       // Only this component goes, at the end of the first step; the node and B carry on into the
       // second.
       engine::Destroy(r);
       f.Step();
       f.Step();
     },
     "A:Awake A:OnEnable B:Awake B:OnEnable | | A:Start B:Start A:Update B:Update A:LateUpdate B:LateUpdate "
     "A:OnDisable A:OnDestroy | B:Update B:LateUpdate"},
    {"ApplicationEventsReachActiveNodesQuitReachesAll",
     [](Fixture& f) {
       f.Add(f.scene.CreateNode("a"), "A");
       auto* h = f.scene.CreateNode("h");
       h->SetActive(false);
       f.Add(h, "H");
       f.Mark();
       // Pause and focus changes pass over the hidden H, while quitting reaches it too.
       f.scene.SendApplicationPause(true);
       f.scene.SendApplicationPause(false);
       f.scene.SendApplicationFocus(false);
       f.Mark();
       f.scene.SendApplicationQuit();
     },
     "A:Awake A:OnEnable H:Awake | A:Pause A:Resume A:Blur | A:Quit H:Quit"},
    {"HidingInOnEnableIsReported",
     [](Fixture& f) {
       auto* n = f.scene.CreateNode("n");
       n->SetActive(false);
       struct Shy : engine::Component {
         std::vector<std::string>* log;
         explicit Shy(std::vector<std::string>* l) : log(l) {}
         void OnEnable() override {
           log->push_back("S:OnEnable");
           // Hides the node while SetActive(true) is still at work on it, so OnDisable has to
           // follow from inside that call.
           GetNode().SetActive(false);
         }
         void OnDisable() override { log->push_back("S:OnDisable"); }
       };
       n->AddComponent<Shy>(&f.log);
       f.Mark();
       n->SetActive(true);
       f.Mark();
       // The hiding wins: the node is not shown again when the outer call finishes.
       EXPECT_FALSE(n->ActiveInHierarchy());
     },
     "| S:OnEnable S:OnDisable |"},
};

TEST(SceneLifecycleTest, CallOrder) {
  engine::Log::SetStderr(false);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    c.act(f);
    // The log is read while the fixture's scene is still open, so the calls made by closing it are
    // not part of `want`.
    EXPECT_EQ(Join(f.log), c.want);
  }
}

TEST(SceneLifecycleTest, ClosingTheSceneDisablesAndDestroysEverything) {
  std::vector<std::string> log;
  {
    engine::Scene scene;
    scene.CreateNode("a")->AddComponent<Recorder>(&log, "A");
    auto* h = scene.CreateNode("h");
    h->AddComponent<Recorder>(&log, "H");
    h->SetActive(false);
    // Drops the calls made while setting up, H's OnDisable among them. What follows comes from the
    // scene's destructor at the end of the block, where H, already hidden, gets only OnDestroy.
    log.clear();
  }
  EXPECT_EQ(Join(log), "A:OnDisable A:OnDestroy H:OnDestroy");
}

TEST(SceneLifecycleTest, DroppedDetachedNodeStillGetsOnDestroy) {
  std::vector<std::string> log;
  engine::Scene scene;
  {
    // The scene does not hold this node; the local owner does, and the end of the block destroys
    // it. It was never active, so there is neither an OnEnable nor an OnDisable to report.
    auto n = scene.NewDetachedNode("loose");
    n->AddComponent<Recorder>(&log, "L");
    EXPECT_FALSE(n->ActiveInHierarchy());
  }
  EXPECT_EQ(Join(log), "L:Awake L:OnDestroy");
}

TEST(SceneLifecycleTest, HandlesLiveUntilTheEndOfTheFrame) {
  std::vector<std::string> log;
  engine::Scene scene;
  auto* n = scene.CreateNode("n");
  auto* r = n->AddComponent<Recorder>(&log, "R");
  engine::NodeHandle hn = n;
  engine::Handle<Recorder> hr = r;
  // This only marks the node; handles keep returning it until the step has finished.
  engine::Destroy(n);
  EXPECT_EQ(hn.Get(), n);
  EXPECT_TRUE(n->IsDestroyRequested());
  scene.Step(kStep);
  EXPECT_EQ(hn.Get(), nullptr);
  EXPECT_EQ(hr.Get(), nullptr);
  EXPECT_TRUE(hn.Expired());
  // Expired means that a handle had a target and lost it, so one that never had a target is not
  // expired.
  EXPECT_FALSE(engine::NodeHandle().Expired());
  EXPECT_EQ(scene.Root().ChildCount(), 0);
}

TEST(SceneLifecycleTest, DestroyImmediateOutsideAFrame) {
  std::vector<std::string> log;
  engine::Scene scene;
  auto* n = scene.CreateNode("n");
  n->AddComponent<Recorder>(&log, "R");
  log.clear();
  engine::NodeHandle h = n;
  scene.DestroyImmediate(n);
  // No step was taken, so both calls came from within DestroyImmediate itself.
  EXPECT_EQ(Join(log), "R:OnDisable R:OnDestroy");
  EXPECT_FALSE(h);
}

TEST(SceneLifecycleTest, OnDestroyMayDestroyMore) {
  engine::Scene scene;
  auto* a = scene.CreateNode("a");
  auto* b = scene.CreateNode("b");
  struct Chain : engine::Component {
    engine::Node* next = nullptr;
    // Runs while the scene is already destroying `a`, so the list of things to destroy grows
    // during the clean-up.
    void OnDestroy() override { engine::Destroy(next); }
  };
  a->AddComponent<Chain>()->next = b;
  engine::NodeHandle hb = b;
  engine::Destroy(a);
  // A single step must take both nodes: `b`, asked for during the clean-up, may not be left for
  // the next frame.
  scene.Step(kStep);
  EXPECT_FALSE(hb);
  EXPECT_EQ(scene.Root().ChildCount(), 0);
}

// A child that moves itself out of the tree being shown, from its OnEnable, must not make the
// walk skip its next sibling.
TEST(SceneLifecycleTest, ChildLeavingDuringOnEnableLeavesNoSiblingBehind) {
  std::vector<std::string> log;
  engine::Scene scene;
  auto* p = scene.CreateNode("p");
  p->SetActive(false);
  auto* a = p->CreateChild("a");
  auto* b = p->CreateChild("b");
  auto* c = p->CreateChild("c");
  struct Leaver : engine::Component {
    // Takes `a` out of the list its parent is walking. The list a, b, c becomes b, c, so a walk
    // that simply moved on to index 1 would reach c and miss b.
    void OnEnable() override { GetNode().SetParent(nullptr); }
  };
  a->AddComponent<Leaver>();
  b->AddComponent<Recorder>(&log, "B");
  c->AddComponent<Recorder>(&log, "C");
  // Awake has already been logged for B and C although their parent is hidden; only the calls made
  // by showing it are of interest.
  log.clear();
  p->SetActive(true);
  EXPECT_EQ(a->Parent(), &scene.Root());
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_TRUE(b->ActiveInHierarchy());
  EXPECT_TRUE(c->ActiveInHierarchy());
  EXPECT_EQ(Join(log), "B:OnEnable C:OnEnable");
}

// Tear-down code that destroys its own node, or the node above it, at once from OnDestroy while
// that node is already being destroyed at once.
TEST(SceneLifecycleTest, DestroyImmediateFromOnDestroyOfAnotherDestroyImmediate) {
  engine::Scene scene;
  auto* p = scene.CreateNode("p");
  auto* n = p->CreateChild("n");
  auto* other = scene.CreateNode("other");
  struct Again : engine::Component {
    engine::Node* victim = nullptr;
    void OnDestroy() override { GetScene().DestroyImmediate(victim); }
  };
  n->AddComponent<Again>()->victim = n;
  // This one asks for the parent of the node being destroyed, which would pull down the tree that
  // the running walk is still in.
  n->CreateChild("below")->AddComponent<Again>()->victim = p;
  engine::NodeHandle hn = n, hp = p, ho = other;
  // A victim outside the subtree being destroyed: it too is put off to the next frame when asked
  // for from inside the walk.
  n->AddComponent<Again>()->victim = other;
  // Three requests are made during this call. The one for `n` itself must not destroy it twice,
  // and those for `p` and `other` only mark them.
  scene.DestroyImmediate(n);
  EXPECT_FALSE(hn);
  EXPECT_TRUE(hp);  // asked for from inside the walk: it goes at the end of the next frame
  EXPECT_TRUE(ho);
  EXPECT_TRUE(hp->IsDestroyRequested());
  scene.Step(kStep);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(ho);
  EXPECT_EQ(scene.Root().ChildCount(), 0);
}

// A dropped detached subtree: a child's OnDestroy that looks at its siblings through the parent
// must not reach siblings already freed.
TEST(SceneLifecycleTest, DroppedSubtreeChildrenDoNotSeeFreedSiblings) {
  engine::Scene scene;
  auto top = scene.NewDetachedNode("top");
  top->CreateChild("a");
  struct Looker : engine::Component {
    int* seen = nullptr;
    void OnDestroy() override {
      engine::Node* parent = GetNode().Parent();
      // Both siblings have names of one letter, so each child still listed under the parent would
      // add 1 to the sum.
      for (int i = 0; i < parent->ChildCount(); ++i) *seen += static_cast<int>(parent->GetChild(i)->Name().size());
      *seen += 100;
    }
  };
  int seen = 0;
  top->CreateChild("b")->AddComponent<Looker>()->seen = &seen;
  top.reset();
  // Exactly 100 means that the parent lists no children by then, not even the one being destroyed.
  EXPECT_EQ(seen, 100);
}

}  // namespace

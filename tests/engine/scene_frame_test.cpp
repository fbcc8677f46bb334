// The components a frame runs follow every change to the tree, also when the scene keeps its list
// of them from one frame to the next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/node_template.h"
#include "engine/scene.h"

namespace {

std::vector<const engine::Component*>* g_updated = nullptr;

struct Ticker : engine::Component {
  void Update() override { g_updated->push_back(this); }
};
struct Quiet : engine::Component {};

// What the next frame must update, found by walking the tree from the top as it stands.
void Expected(const engine::Node& n, std::vector<const engine::Component*>& out) {
  if (!n.ActiveInHierarchy()) return;
  for (int i = 0; i < n.ComponentCount(); ++i) {
    engine::Component* c = n.GetComponentAt(i);
    if (dynamic_cast<Ticker*>(c) && c->IsActiveAndEnabled()) out.push_back(c);
  }
  for (int i = 0; i < n.ChildCount(); ++i) Expected(*n.GetChild(i), out);
}

TEST(SceneFrameTest, EachFrameUpdatesWhatAFreshWalkOfTheTreeFinds) {
  engine::Scene scene;
  std::vector<const engine::Component*> updated;
  g_updated = &updated;
  engine::Node* a = scene.CreateNode("a");
  engine::Node* b = scene.CreateNode("b");
  engine::Node* a1 = a->CreateChild("a1");
  engine::Node* a2 = a->CreateChild("a2");
  engine::Node* b1 = b->CreateChild("b1");
  for (engine::Node* n : {a, b, a1, a2, b1}) {
    n->AddComponent<Ticker>();
    n->AddComponent<Quiet>();
  }
  Ticker* late = nullptr;

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  std::vector<Change> changes = {
      {"nothing", [] {}},
      {"nothing again", [] {}},
      {"a subtree hidden", [&] { a->SetActive(false); }},
      {"shown again", [&] { a->SetActive(true); }},
      {"a child hidden", [&] { a2->SetActive(false); }},
      {"moved under another parent", [&] { a1->SetParent(b1); }},
      {"siblings reordered", [&] { b->SetAsFirstSibling(); }},
      {"a component added", [&] { late = b1->AddComponent<Ticker>(); }},
      {"a component disabled", [&] { late->SetEnabled(false); }},
      {"enabled again", [&] { late->SetEnabled(true); }},
      {"a component destroyed", [&] { scene.Destroy(late); }},
      {"a node destroyed", [&] { scene.Destroy(a1); }},
      {"a hidden child shown", [&] { a2->SetActive(true); }},
      {"a built subtree adopted",
       [&] {
         auto built = scene.NewDetachedNode("built");
         built->AddComponent<Ticker>();
         built->CreateChild("inner")->AddComponent<Ticker>();
         a->AddChild(std::move(built));
       }},
      {"a node destroyed at once", [&] { scene.DestroyImmediate(a2); }},
      {"a component and a node added",
       [&] {
         b->AddComponent<Ticker>();
         scene.CreateNode("new")->AddComponent<Ticker>();
       }},
      {"the top reordered", [&] { a->SetSiblingIndex(5); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    // The scene's lookups answer from the same list; a walk of the tree is the reference.
    EXPECT_EQ(scene.FindComponentsOfType<Ticker>(), scene.Root().GetComponentsInChildren<Ticker>());
    EXPECT_EQ(scene.FindComponentOfType<Quiet>(), scene.Root().GetComponentInChildren<Quiet>());
    // The frame right after the change, and the one after it (destroyed objects gone by then).
    for (int frame = 0; frame < 2; ++frame) {
      std::vector<const engine::Component*> want;
      Expected(scene.Root(), want);
      updated.clear();
      scene.Step(1.0f / 60);
      EXPECT_EQ(updated, want) << "frame " << frame;
    }
  }
  g_updated = nullptr;
}

// A component that shows a hidden node during its own Update: that node's components join the next
// frame, not this one, and none is updated twice or left out afterwards.
TEST(SceneFrameTest, ChangesMadeDuringAFrameJoinTheNext) {
  engine::Scene scene;
  std::vector<const engine::Component*> updated;
  g_updated = &updated;
  engine::Node* hidden = scene.CreateNode("hidden");
  auto* inside = hidden->AddComponent<Ticker>();
  hidden->SetActive(false);
  struct Shower : engine::Component {
    engine::Node* target = nullptr;
    void Update() override {
      g_updated->push_back(this);
      target->SetActive(!target->ActiveSelf());
    }
  };
  auto* shower = scene.CreateNode("shower")->AddComponent<Shower>();
  shower->target = hidden;
  scene.Step(1.0f / 60);  // starts the shower, which shows `hidden`
  updated.clear();
  scene.Step(1.0f / 60);  // `hidden` joined: started and updated, then hidden again by the shower
  EXPECT_EQ(updated, (std::vector<const engine::Component*>{inside, shower}));
  updated.clear();
  scene.Step(1.0f / 60);  // hidden again: only the shower
  EXPECT_EQ(updated, (std::vector<const engine::Component*>{shower}));
  g_updated = nullptr;
}

// Lookups made from OnEnable / OnDisable while a subtree is being shown or hidden see what a walk
// of the tree sees at that moment.
TEST(SceneFrameTest, LookupsDuringShowingAndHidingMatchAWalk) {
  engine::Scene scene;
  int checks = 0;
  struct Looker : engine::Component {
    int* checks = nullptr;
    void Check() {
      EXPECT_EQ(GetScene().FindComponentsOfType<Ticker>(), GetScene().Root().GetComponentsInChildren<Ticker>());
      ++*checks;
    }
    void OnEnable() override {
      if (checks) Check();
    }
    void OnDisable() override {
      if (checks) Check();
    }
  };
  engine::Node* top = scene.CreateNode("top");
  engine::Node* mid = top->CreateChild("mid");
  engine::Node* low = mid->CreateChild("low");
  for (engine::Node* n : {top, mid, low}) {
    n->AddComponent<Looker>()->checks = &checks;
    n->AddComponent<Ticker>();
  }
  top->SetActive(false);
  top->SetActive(true);
  mid->SetActive(false);
  top->SetActive(false);
  mid->SetActive(true);
  top->SetActive(true);
  EXPECT_EQ(checks, 12);
  EXPECT_EQ(scene.FindComponentsOfType<Ticker>().size(), 3u);
}

// What the frame calls on components whose type has no Update or LateUpdate of its own: Start, once,
// and nothing after it. Every other component gets its calls as before.
struct Late : engine::Component {
  void LateUpdate() override { g_updated->push_back(this); }
};
struct Starter : engine::Component {
  void Start() override { g_updated->push_back(this); }
};
struct FromBase : Ticker {};  // its Update is its base's
class Private : public engine::Component {
  void Update() override { g_updated->push_back(this); }
};
struct Overloads : engine::Component {
  void Update() override { g_updated->push_back(this); }
  void Update(int) {}
};

TEST(SceneFrameTest, ComponentsWithNothingToUpdateAreStartedAndLeftOutOfTheFrame) {
  using engine::detail::HasOwnLateUpdate;
  using engine::detail::HasOwnUpdate;
  EXPECT_FALSE(HasOwnUpdate<Quiet>::value);
  EXPECT_FALSE(HasOwnLateUpdate<Quiet>::value);
  EXPECT_FALSE(HasOwnUpdate<Starter>::value);
  EXPECT_TRUE(HasOwnUpdate<Ticker>::value);
  EXPECT_FALSE(HasOwnLateUpdate<Ticker>::value);
  EXPECT_FALSE(HasOwnUpdate<Late>::value);
  EXPECT_TRUE(HasOwnLateUpdate<Late>::value);
  EXPECT_TRUE(HasOwnUpdate<FromBase>::value);
  // What it cannot see counts as having one.
  EXPECT_TRUE(HasOwnUpdate<Private>::value);
  EXPECT_TRUE(HasOwnUpdate<Overloads>::value);

  engine::Scene scene;
  std::vector<const engine::Component*> calls;
  g_updated = &calls;
  engine::Node* n = scene.CreateNode("n");
  auto* quiet = n->AddComponent<Quiet>();
  auto* starter = n->AddComponent<Starter>();
  auto* ticker = n->AddComponent<Ticker>();
  auto* late = n->AddComponent<Late>();
  auto* fromBase = n->AddComponent<FromBase>();
  auto* hidden = n->AddComponent<Private>();
  auto* overloads = n->AddComponent<Overloads>();
  using Calls = std::vector<const engine::Component*>;
  const Calls everyFrame = {ticker, fromBase, hidden, overloads, late};
  scene.Step(1.0f / 60);
  EXPECT_TRUE(quiet->Started());
  Calls first = {starter};
  first.insert(first.end(), everyFrame.begin(), everyFrame.end());
  EXPECT_EQ(calls, first);
  calls.clear();
  scene.Step(1.0f / 60);
  EXPECT_EQ(calls, everyFrame);

  // Added later, disabled before its first frame, enabled again: started when it first runs.
  auto* later = n->AddComponent<Quiet>();
  later->SetEnabled(false);
  calls.clear();
  scene.Step(1.0f / 60);
  EXPECT_FALSE(later->Started());
  EXPECT_EQ(calls, everyFrame);
  later->SetEnabled(true);
  auto* starterLater = scene.CreateNode("m")->AddComponent<Starter>();
  calls.clear();
  scene.Step(1.0f / 60);
  EXPECT_TRUE(later->Started());
  Calls withStart = {starterLater};
  withStart.insert(withStart.end(), everyFrame.begin(), everyFrame.end());
  EXPECT_EQ(calls, withStart);
  g_updated = nullptr;
}

}  // namespace

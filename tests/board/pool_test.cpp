// The keyed node pools, the template pools and the plain-object pool.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/i_cache_able.h"
#include "support/pool_manager.h"
#include "support/qz_component_pool.h"
#include "support/qz_node_pool.h"
#include "support/safe_object_pool.h"

namespace {

using DAdodaDuda::PoolManager;
using DAdodaDuda::StartupPoolMode;

// The count tells a node that was only made and pooled from one that was switched on, which is how
// the tests see whether idle nodes stay asleep.
class Counted : public engine::Component {
 public:
  void OnEnable() override { ++enables; }
  int enables = 0;
};

// The returned lambda keeps the pointer, not the text, so the name must outlive the template;
// string literals do. Each call builds a new detached node with a Counted of its own, so no two
// nodes share a count.
engine::NodeTemplate CountedTemplate(const char* name) {
  return [name](engine::Scene& s) {
    auto n = s.NewDetachedNode(name);
    n->AddComponent<Counted>();
    return n;
  };
}

class PoolManagerTest : public ::testing::Test {
 protected:
  // Every call adds a manager on a node of its own, with one bundle "Board" that asks for `size`
  // nodes under the key "Tile". The mode decides when those nodes are made.
  PoolManager* Make(StartupPoolMode mode, int size = 3) {
    engine::Node* n = scene.CreateNode("Pools");
    return n->AddComponent<PoolManager>(
        std::vector<DAdodaDuda::StartupPools>{{"Board", {{"Tile", size, CountedTemplate("Tile")}}}}, mode);
  }
  engine::Scene scene{"Pools"};
};

TEST_F(PoolManagerTest, StartUpNodesAreIdleAndABusyKeyGrows) {
  PoolManager* pools = Make(StartupPoolMode::OnCreate);
  EXPECT_EQ(PoolManager::SharedInstance, pools);
  // No frame has been stepped yet, so OnCreate must have filled the pool while the component was
  // being added.
  ASSERT_EQ(pools->Bundle("Board")->PooledCount("Tile"), 3);
  std::vector<engine::Node*> taken;
  // Each node is switched on before the next is asked for. Three start-up nodes are then busy at
  // the fourth call, which has to make a new one: 3 becomes 4.
  for (int i = 0; i < 4; ++i) {
    engine::Node* n = pools->GetObject("Tile");
    ASSERT_NE(n, nullptr);
    n->SetActive(true);
    taken.push_back(n);
  }
  EXPECT_EQ(pools->Bundle("Board")->PooledCount("Tile"), 4);
  // Just the three start-up nodes are checked. A count of exactly 1 means that the SetActive above
  // was their first OnEnable.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(taken[i]->GetComponent<Counted>()->enables, 1) << "no OnEnable while idle";
  EXPECT_NE(taken[3], taken[0]);

  // The positioned form never makes a node.
  EXPECT_EQ(pools->GetObject("Tile", &scene.Root(), engine::Vec3{1, 2, 0}), nullptr);
  EXPECT_EQ(pools->Bundle("Board")->PooledCount("Tile"), 4);
  EXPECT_EQ(pools->GetObject("Unknown"), nullptr);

  engine::Node* holder = scene.CreateNode("Holder");
  taken[1]->SetParent(holder);
  pools->Recycle(taken[1]);
  EXPECT_FALSE(taken[1]->ActiveSelf());
  EXPECT_EQ(taken[1]->Parent(), &pools->GetNode());
  // All nodes but taken[1] are still switched on, so the positioned form can succeed only with
  // that one. It sets parent and position, and the test leaves the node switched off for the next
  // step.
  engine::Node* placed = pools->GetObject("Tile", holder, engine::Vec3{1, 2, 0});
  EXPECT_EQ(placed, taken[1]);
  EXPECT_EQ(placed->Parent(), holder);
  EXPECT_EQ(placed->LocalPosition(), (engine::Vec3{1, 2, 0}));

  // An idle node given back again stays where it is and still counts as taken back.
  placed->SetParent(holder);
  EXPECT_TRUE(pools->Recycle("Tile", placed));
  EXPECT_EQ(placed->Parent(), holder);
  engine::Node* stranger = scene.CreateNode("Stranger");
  pools->Recycle(stranger);
  EXPECT_TRUE(stranger->ActiveSelf()) << "a node no pool knows is left alone";
  EXPECT_FALSE(pools->Recycle("Tile", stranger));

  // A node in use under a hidden parent is still in use: it is never lent twice.
  holder->SetActive(false);
  // taken[0] keeps its own active flag but is hidden by its parent. A pool that judged by
  // visibility in the scene would take it for idle.
  taken[0]->SetParent(holder);
  // Six requests are more than the idle nodes can serve, so the pool is pushed to grow where it
  // might wrongly fall back on taken[0].
  for (int i = 0; i < 6; ++i) {
    engine::Node* n = pools->GetObject("Tile");
    ASSERT_NE(n, taken[0]);
    n->SetActive(true);
  }

  pools->RecycleAll();
  for (engine::Node* n : taken) EXPECT_FALSE(n->ActiveSelf());
}

TEST_F(PoolManagerTest, StartUpModesAndLateBundles) {
  PoolManager* manual = Make(StartupPoolMode::CallManually);
  // A frame passes first, to show that CallManually does not react to it as OnFirstFrame does.
  scene.Step(1.0f / 60);
  EXPECT_EQ(manual->GetObject("Tile"), nullptr) << "nothing before the start-up pools exist";
  manual->CreateStartupPools();
  EXPECT_NE(manual->GetObject("Tile"), nullptr);

  PoolManager* first = Make(StartupPoolMode::OnFirstFrame);
  EXPECT_EQ(first->GetObject("Tile"), nullptr);
  // This bundle comes before the first frame, so it is asked for only after the step below.
  first->AddStartupPools({"Levels", {{"Thumnail", 2, CountedTemplate("Thumnail")}}});
  scene.Step(1.0f / 60);
  EXPECT_NE(first->GetObject("Thumnail"), nullptr);
  // No step follows this call, so the nodes must be made inside it. The template names its node
  // "Page", which shows that lookup goes by the key and not by the node's name.
  first->AddStartupPools({"More", {{"UIThumPageView", 1, CountedTemplate("Page")}}});
  EXPECT_NE(first->GetObject("UIThumPageView"), nullptr) << "a bundle added later is made at once";
  // The two-name form searches just the named bundle: "Tile" belongs to "Board", so asking "More"
  // for it gives null.
  EXPECT_EQ(first->GetObject("More", "Tile"), nullptr);
  EXPECT_NE(first->GetObject("Board", "Tile"), nullptr);
}

TEST(QZNodePoolTest, HidingBySwitchingOffOrByMovingAway) {
  engine::Scene scene("QZ");
  // Both ways of hiding must pass the same steps. The scene is shared, but each turn has a new
  // pool and a new root.
  for (bool switchOff : {true, false}) {
    QZNodePool pool;
    pool.TemplateNode = CountedTemplate("Item");
    pool.ObjectRoot = scene.CreateNode("Root");
    pool.InitCount = 2;
    pool.NoUseHideObject = switchOff;
    pool.Init();
    pool.Init();
    ASSERT_EQ(pool.ListData.size(), 2u) << "Init runs once";
    EXPECT_EQ(pool.ListData[1]->Name(), "pool1");
    engine::Node* a = pool.GetItem();
    EXPECT_EQ(a, pool.ListData[0]);
    // Shown and placed by the caller.
    a->SetActive(true);
    // Switching on makes the item busy in one mode and leaving the hiding place does so in the
    // other, so the test does both in either mode.
    a->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(pool.GetItem(), pool.ListData[1]);
    pool.ListData[1]->SetActive(true);
    pool.ListData[1]->SetLocalPosition({5, 5, 0});
    engine::Node* fresh = pool.GetItem();
    ASSERT_EQ(pool.ListData.size(), 3u) << "all busy: a new item";
    EXPECT_EQ(fresh, pool.ListData[2]);
    // The item stays at index 0 under a new name, so the next GetItem meets it before the two busy
    // ones.
    pool.Recyle(a);
    EXPECT_EQ(a->Name(), "Pool_Ready");
    EXPECT_EQ(pool.GetItem(), a);
    if (!switchOff) {
      // Idle: at most the hiding place on every axis, so far behind counts too.
      pool.ListData[1]->SetLocalPosition({0, 0, -200000});
      EXPECT_TRUE(pool.IsIdle(*pool.ListData[1]));
      // Only x differs from the idle position above, so a single axis beyond the limit is enough
      // to make an item busy.
      pool.ListData[1]->SetLocalPosition({100001, 0, -200000});
      EXPECT_FALSE(pool.IsIdle(*pool.ListData[1]));
    }
  }
}

TEST(QZComponentPoolTest, ItemsAreTheTemplatesComponents) {
  engine::Scene scene("QZC");
  QZComponentPool<Counted> pool;
  pool.TemplateNode = CountedTemplate("C");
  pool.ObjectRoot = scene.CreateNode("Root");
  pool.InitCount = 1;
  pool.Init();
  // Unlike the node pool, this one has no run-once rule: two calls with InitCount 1 leave two
  // items.
  pool.Init();
  ASSERT_EQ(pool.ListData.size(), 2u);
  Counted* c = pool.GetItem();
  ASSERT_EQ(c, pool.ListData[0]);
  c->GetNode().SetActive(true);
  EXPECT_EQ(pool.GetItem(), pool.ListData[1]);
  pool.RecyleAll();
  EXPECT_FALSE(c->GetNode().ActiveSelf());
}

struct Record : DAdodaDuda::ICacheAble {
  int resets = 0;
  bool inCache = false;
  void OnCacheReset() override { ++resets; }
  bool cacheFlag() const override { return inCache; }
  void cacheFlag(bool v) override { inCache = v; }
};
// The pool instance belongs to the template argument, so a type for each part of the test keeps
// the caps and caches apart.
struct RecordB : Record {};
struct RecordC : Record {};

TEST(SafeObjectPoolTest, CapsOnTheCacheAndOnCreation) {
  auto& pool = DAdodaDuda::SafeObjectPool<Record>::ResetInstance();
  pool.Init(2, 5);
  EXPECT_EQ(pool.currentCount(), 2) << "filled to the smaller cap";
  Record* a = pool.Allocate();
  Record* b = pool.Allocate();
  // Two were cached and both are out, so this one is newly made, within the creation cap of 5.
  Record* c = pool.Allocate();
  EXPECT_FALSE(a->cacheFlag());
  EXPECT_TRUE(pool.Recycle(a));
  // The cache flag stops the second return. Without it one object would sit in the cache twice and
  // could be lent to two callers.
  EXPECT_FALSE(pool.Recycle(a)) << "already cached";
  EXPECT_TRUE(pool.Recycle(b));
  int before = c->resets;
  EXPECT_FALSE(pool.Recycle(c)) << "full: reset and dropped";
  EXPECT_EQ(c->resets, before + 1);
  EXPECT_EQ(pool.currentCount(), 2);
  EXPECT_FALSE(pool.Recycle(nullptr));

  auto& big = DAdodaDuda::SafeObjectPool<RecordB>::ResetInstance();
  // A cache cap of 0 means no cap here, so the filling goes on to the creation cap of 3.
  big.Init(0, 3);
  EXPECT_EQ(big.currentCount(), 3);
  // Lowering the cap trims what is already cached, from 3 to 1.
  big.maxCacheCount(1);
  EXPECT_EQ(big.currentCount(), 1);

  auto& capped = DAdodaDuda::SafeObjectPool<RecordC>::ResetInstance();
  capped.maxCreateCount(1);
  RecordC* only = capped.Allocate();
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(capped.Allocate(), nullptr);
  // The creation cap limits new objects, not loans: the one object made so far can go out again
  // after its return.
  capped.Recycle(only);
  EXPECT_EQ(capped.Allocate(), only);
  // `only` is out again, so the cache is empty and a further object would have to be made.
  capped.maxCreateCount(-1);
  EXPECT_EQ(capped.Allocate(), nullptr) << "a negative cap makes nothing";
}

}  // namespace

/*
 * Checks how singletons come into being, stay unique and go away: components that create or adopt
 * a scene node, plain objects shared by threads, and the manager kept on the node named Main. The
 * small classes at the top count or record what their base calls on them, and the tests compare
 * those records with the pointers they get back. The fixture gives each test a fresh scene, but
 * instances, counters and the quit flag are static, so tests reset or destroy what they rely on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/main_component_manger.h"
#include "support/qz_singleton.h"
#include "support/scene_object_helper.h"
#include "support/t_scene_singleton.h"
#include "support/t_singleton.h"

namespace {

class Jukebox : public QZSingleton<Jukebox> {
 public:
  Jukebox() { isPersistant = true; }
  void OnSingletonInit() override { ++inits; }
  static inline int inits = 0;
};

class Loader : public TSceneSingleton<Loader> {
 public:
  static constexpr TSceneSingletonAttribute SingletonAttribute{"A/B"};
  void OnSingletonInit() override { ++inits; }
  static inline int inits = 0;
};

// Names no node of its own, so a created instance lands on a node called "Singleton of
// Downloader".
class Downloader : public TSceneSingleton<Downloader> {};

class Counter : public TSingleton<Counter> {
 public:
  // Counts constructions apart from initialisations, so a surplus object built in a race shows up
  // even if all threads got the same pointer.
  Counter() { ++made; }
  void OnSingletonInit() override { ++inits; }
  static inline std::atomic<int> made{0};
  static inline std::atomic<int> inits{0};
};

// Its initialisation reaches the instance again, as a manager that registers itself would.
class SelfRegistering : public TSingleton<SelfRegistering> {
 public:
  void OnSingletonInit() override { seenDuringInit = &Instance(); }
  static inline SelfRegistering* seenDuringInit = nullptr;
};

class Shared : public engine::Component {};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderr(false); }
  engine::Scene scene{"SingletonTest"};
};

TEST_F(SingletonTest, ShareInstanceMakesANodeNamedAfterTheClass) {
  engine::LogCapture log;
  Jukebox* j = Jukebox::ShareInstance();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->GetNode().Name(), "Jukebox");
  EXPECT_EQ(Jukebox::ShareInstance(), j);
  EXPECT_EQ(log.Count("Instance ~~ "), 1);
  EXPECT_TRUE(SceneObjectHelper::IsDontDestroyOnLoad(j->GetNode()));
  scene.DestroyImmediate(&j->GetNode());
  EXPECT_FALSE(Jukebox::HasInstance());
  EXPECT_TRUE(Jukebox::OnDestoryCalled());
}

TEST_F(SingletonTest, SecondQZSingletonLosesItsNode) {
  engine::Node* first = scene.CreateNode("first");
  Jukebox* a = first->AddComponent<Jukebox>();
  EXPECT_EQ(first->Name(), "Jukebox");
  engine::Node* second = scene.CreateNode("second");
  // The node dies during the step below, so a raw pointer could not be asked about it; the handle
  // turns false instead.
  engine::NodeHandle secondHandle = second;
  second->AddComponent<Jukebox>();
  scene.Step(1.0f / 60);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(Jukebox::ShareInstance(), a);
  scene.DestroyImmediate(first);
}

TEST_F(SingletonTest, SceneSingletonGoesOnTheNodeItsAttributeNames) {
  Loader::inits = 0;
  Loader* loader = Loader::Instance();
  ASSERT_NE(loader, nullptr);
  engine::Node* a = scene.Find("A");
  ASSERT_NE(a, nullptr);
  // The path A/B becomes a root node A with a child B: the component sits on B, while the
  // don't-destroy mark is looked for on A.
  EXPECT_EQ(&loader->GetNode(), a->FindChild("B"));
  EXPECT_TRUE(SceneObjectHelper::IsDontDestroyOnLoad(*a));
  EXPECT_EQ(Loader::Instance(), loader);
  EXPECT_EQ(Loader::inits, 1);
}

TEST_F(SingletonTest, SceneSingletonUsesAnExistingComponentOrAFreshNode) {
  engine::Node* holder = scene.CreateNode("holder");
  Downloader* existing = holder->AddComponent<Downloader>();
  EXPECT_EQ(Downloader::Instance(), existing);
  scene.DestroyImmediate(holder);
  Downloader* made = Downloader::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetNode().Name(), "Singleton of Downloader");
}

TEST_F(SingletonTest, NoSceneSingletonOnceTheApplicationQuits) {
  DAdodaDuda::SceneSingleton::setApplicationQuit(true);
  EXPECT_EQ(Downloader::Instance(), nullptr);
  // The flag is set by a static call, not through the scene; left on, it would make later requests
  // for a scene singleton return null.
  DAdodaDuda::SceneSingleton::setApplicationQuit(false);
}

TEST_F(SingletonTest, PlainSingletonIsMadeOnceAcrossThreads) {
  Counter::made = 0;
  Counter::inits = 0;
  std::vector<std::thread> threads;
  // Sized before the threads start, so no write moves the storage, and each thread fills only its
  // own slot; the joins come before the first read.
  std::vector<Counter*> seen(8, nullptr);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Counter::Instance(); });
  for (auto& t : threads) t.join();
  for (Counter* c : seen) EXPECT_EQ(c, seen[0]);
  EXPECT_EQ(Counter::made, 1);
  EXPECT_EQ(Counter::inits, 1);
  Counter& replaced = Counter::ResetInstance();
  EXPECT_NE(&replaced, seen[0]);
  EXPECT_EQ(&Counter::Instance(), &replaced);
  EXPECT_EQ(Counter::inits, 2);
}

TEST_F(SingletonTest, TSingletonInitialisationThatAsksForTheInstanceGetsIt) {
  // On a thread of its own, so that a deadlock fails the test instead of hanging the suite.
  auto done = std::make_shared<std::promise<SelfRegistering*>>();
  std::future<SelfRegistering*> result = done->get_future();
  // The promise is shared and captured by value because the detached thread may outlive this test
  // if it gets stuck.
  std::thread([done] { done->set_value(&SelfRegistering::Instance()); }).detach();
  // Has to be an ASSERT: result.get() below would block forever on a thread that never delivers.
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "Instance() called from OnSingletonInit waited on its own lock";
  SelfRegistering* made = result.get();
  EXPECT_EQ(SelfRegistering::seenDuringInit, made);
  EXPECT_EQ(&SelfRegistering::Instance(), made);
}

TEST_F(SingletonTest, FindNodeWithoutBuildingChangesNothing) {
  scene.CreateNode("Top")->CreateChild("Mid");
  EXPECT_EQ(SceneObjectHelper::FindNode("Top/Mid/Leaf", false, false), nullptr);
  EXPECT_EQ(scene.Find("Top/Mid")->ChildCount(), 0);
  EXPECT_EQ(SceneObjectHelper::FindNode("", true, false), nullptr);
  // Top and Mid are reused and only Leaf is built, which is why the mark requested here does not
  // reach Top.
  engine::Node* leaf = SceneObjectHelper::FindNode("Top/Mid/Leaf", true, true);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf, scene.Find("Top/Mid/Leaf"));
  // The first part already existed: it is not marked.
  EXPECT_FALSE(SceneObjectHelper::IsDontDestroyOnLoad(*scene.Find("Top")));
  // The first part is found at any depth.
  EXPECT_EQ(SceneObjectHelper::FindNode("Mid/Leaf", false, false), leaf);
}

TEST_F(SingletonTest, MainComponentManagerReusesTheMainNodeAfterDispose) {
  MainComponentManger::Dispose();
  Shared* s = MainComponentManger::SharedInstance().AddMainComponent<Shared>();
  ASSERT_NE(s, nullptr);
  engine::Node* main = MainComponentManger::SharedInstance().main();
  EXPECT_EQ(main->Name(), "Main");
  EXPECT_EQ(MainComponentManger::SharedInstance().AddMainComponent<Shared>(), s);
  MainComponentManger::Dispose();
  EXPECT_FALSE(MainComponentManger::HasInstance());
  MainComponentManger::CreateInstance();
  // Dispose drops the manager but not the node: the next manager finds the same Main, still
  // carrying its single Shared component.
  EXPECT_EQ(MainComponentManger::SharedInstance().main(), main);
  EXPECT_EQ(main->ComponentCount(), 1);
  MainComponentManger::Dispose();
}

}  // namespace

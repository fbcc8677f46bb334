/*
 * Checks the notification centre that lives as a component in a scene and publishes itself as the
 * default instance. Listeners are registered by message name and called synchronously in order
 * when a message is dispatched. Unlike a plain loop over a list, a dispatch ends with an error if
 * its own list was changed on the way, and exceptions from listeners pass through to the poster.
 * The fixture creates a new scene and centre for every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"

using DAdodaDuda::CollectionModifiedError;
using DAdodaDuda::Notification;
using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::OnNotificationDelegate;

namespace {

// A listener owner that records what it was called with.
struct Listener {
  std::vector<std::string> calls;
  std::string tag;
  explicit Listener(std::string t = "") : tag(std::move(t)) {}
  void OnMessage(const Notification& n) { calls.push_back(tag + n.name); }
  void OnOther(const Notification& n) { calls.push_back("other:" + n.name); }
  // Every call returns an equal delegate, so the result need not be stored to remove the listener
  // later. It points to this object, which has to stay alive for as long as messages can reach it.
  OnNotificationDelegate Handler() { return OnNotificationDelegate(this, &Listener::OnMessage); }
};

class SceneCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    scene = std::make_unique<engine::Scene>("test");
    center = scene->CreateNode("Center")->AddComponent<NotificationDelegateCenter>();
  }
  void TearDown() override {
    // The scene goes first, while stderr output is still off, so that messages logged during its
    // destruction do not clutter the test output.
    scene.reset();
    engine::Log::SetStderr(true);
  }
  std::unique_ptr<engine::Scene> scene;
  NotificationDelegateCenter* center = nullptr;
  engine::LogCapture log;
};

// No frame is stepped before the check: the instance must be available as soon as the component
// has been added.
TEST_F(SceneCenterTest, PublishesItselfAtCreation) { EXPECT_EQ(NotificationDelegateCenter::DefaultCenter(), center); }

TEST_F(SceneCenterTest, DispatchCallsListenersInRegistrationOrder) {
  Listener a("a:"), b("b:");
  std::vector<std::string> order;
  center->addEventListener(MsgTag::doGameStart, a.Handler());
  center->addEventListener(MsgTag::doGameStart, b.Handler());
  center->addEventListener(MsgTag::doGameStart, a.Handler());  // equal pair: kept once
  center->addEventListener(MsgTag::doGameStart, OnNotificationDelegate(&a, &Listener::OnOther));
  center->dispatchEvent(MsgTag::doGameStart);
  EXPECT_EQ(a.calls, (std::vector<std::string>{"a:doGameStart", "other:doGameStart"}));
  EXPECT_EQ(b.calls, (std::vector<std::string>{"b:doGameStart"}));
  // Three entries from four registrations: a and b with OnMessage, and a with OnOther. The same
  // owner may be listed more than once as long as the handlers differ.
  EXPECT_EQ(center->ListenerCount(MsgTag::doGameStart), 3);
  EXPECT_EQ(log.Count("", 0), 0);
}

TEST_F(SceneCenterTest, RegistrationRules) {
  // Each step leaves the name registered or not, and a post then logs the not-found line or not.
  Listener a;
  const std::string name = "doGameResult";
  const std::string notFound = "Notify list not found in dispatchEvent: doGameResult";
  struct Step {
    const char* what;
    std::function<void()> run;
    bool registered;
    int calls;  // calls of a's handler after the post
  };
  // The steps build on each other and a.calls is never cleared, so the expected calls are a
  // running total: 1 after the first add, still 1 after the removal, 2 after adding again.
  // Removing listeners, singly or by name, leaves the name registered with an empty list; only
  // removing everything forgets it.
  std::vector<Step> steps = {
      {"never registered", [] {}, false, 0},
      {"added", [&] { center->addEventListener(name, a.Handler()); }, true, 1},
      {"removed the only listener", [&] { center->removeEventListener(name, a.Handler()); }, true, 1},
      {"removing again does nothing", [&] { center->removeEventListener(name, a.Handler()); }, true, 1},
      {"added again", [&] { center->addEventListener(name, a.Handler()); }, true, 2},
      {"emptied by name", [&] { center->removeEventListener(name); }, true, 2},
      {"added after emptying", [&] { center->addEventListener(name, a.Handler()); }, true, 3},
      {"everything removed", [&] { center->removeAllEventListener(); }, false, 3},
  };
  for (const Step& step : steps) {
    // Cleared before each step so that the log counts below belong to this step alone.
    log.Clear();
    step.run();
    center->dispatchEvent(name);
    EXPECT_EQ(center->hasEventListener(name), step.registered) << step.what;
    EXPECT_EQ(static_cast<int>(a.calls.size()), step.calls) << step.what;
    EXPECT_EQ(log.Count(notFound), step.registered ? 0 : 1) << step.what;
    // The total is checked next to the specific text, so any other log line would fail the step as
    // well.
    EXPECT_EQ(static_cast<int>(log.Lines().size()), step.registered ? 0 : 1) << step.what;
  }
}

TEST_F(SceneCenterTest, ChangingTheDispatchedListStopsWithAnError) {
  Listener late("late:");
  int after = 0;
  int other = 0;
  Listener owner;
  center->addEventListener("Msg_UpdateMainPanel", OnNotificationDelegate(&owner, "adds", [&](const Notification&) {
    // Registering under another name is allowed; under the name being dispatched it is not.
    center->addEventListener("doReturnGame", OnNotificationDelegate(&owner, "other", [&](const Notification&) { ++other; }));
    // This addition succeeds; the error comes once the listener has returned and the dispatch
    // would go on to the next entry.
    center->addEventListener("Msg_UpdateMainPanel", late.Handler());
  }));
  center->addEventListener("Msg_UpdateMainPanel", OnNotificationDelegate(&owner, "after", [&](const Notification&) { ++after; }));
  // Neither "after" nor the newly added listener may run, because the dispatch stops at the
  // change.
  EXPECT_THROW(center->dispatchEvent("Msg_UpdateMainPanel"), CollectionModifiedError);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(late.calls.empty());
  // The registry keeps what the listener did.
  EXPECT_EQ(center->ListenerCount("Msg_UpdateMainPanel"), 3);
  // The registration made under the other name survived the failed dispatch and works normally.
  center->dispatchEvent("doReturnGame");
  EXPECT_EQ(other, 1);

  // A listener removing itself changes the list too, also as the last listener.
  center->removeAllEventListener();
  Listener self;
  center->addEventListener("doReturnGame", OnNotificationDelegate(&self, "self", [&](const Notification&) {
    center->removeEventListener("doReturnGame", OnNotificationDelegate(&self, "self", nullptr));
  }));
  // Throws although no listener is left to call: the change is noticed even after the final entry.
  // The removal itself still holds, hence the count of 0.
  EXPECT_THROW(center->dispatchEvent("doReturnGame"), CollectionModifiedError);
  EXPECT_EQ(center->ListenerCount("doReturnGame"), 0);
}

TEST_F(SceneCenterTest, ListenerErrorsReachThePoster) {
  Listener owner;
  int after = 0;
  center->addEventListener("doGamePause", OnNotificationDelegate(&owner, "throws", [](const Notification&) {
    throw std::runtime_error("listener failed");
  }));
  center->addEventListener("doGamePause", OnNotificationDelegate(&owner, "after", [&](const Notification&) { ++after; }));
  // The exception arrives with its own type, not wrapped, and the listeners behind the failing one
  // are not called. A failure does not unregister anyone, so both entries remain.
  EXPECT_THROW(center->dispatchEvent("doGamePause"), std::runtime_error);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(center->ListenerCount("doGamePause"), 2);
}

TEST_F(SceneCenterTest, PostsNestAndCarryTheirTable) {
  Listener owner;
  std::vector<std::string> seen;
  center->addEventListener("ScrollToPageMsg", OnNotificationDelegate(&owner, "page", [&](const Notification& n) {
    seen.push_back("page " + std::to_string(n.data->Get<int32_t>("idx")));
    // Only the outer message, with idx 0, posts again; without this test the listener would call
    // itself without end.
    if (n.data->Get<int32_t>("idx") == 0) {
      auto inner = std::make_shared<Hashtable>();
      inner->Set("idx", int32_t{1});
      center->dispatchEvent("ScrollToPageMsg", inner);
    }
    seen.push_back("end " + std::to_string(n.data->Get<int32_t>("idx")));
  }));
  auto table = std::make_shared<Hashtable>();
  table->Set("idx", int32_t{0});
  center->dispatchEvent(MsgTag::doScrollToPageMsg, table);
  // The inner dispatch completes inside the outer listener, which is why "end 1" comes before "end
  // 0". Posting the same name from within a listener is allowed, since it does not change the
  // list.
  EXPECT_EQ(seen, (std::vector<std::string>{"page 0", "page 1", "end 1", "end 0"}));

  // A listener reading a key the poster did not supply fails clearly.
  center->addEventListener("doSelectLevel", OnNotificationDelegate(&owner, "level", [](const Notification& n) {
    (void)n.data->Get<int32_t>("level");
  }));
  // An empty table rather than none, because the listener reads through n.data directly and needs
  // an object there.
  auto empty = std::make_shared<Hashtable>();
  try {
    center->dispatchEvent("doSelectLevel", empty);
    ADD_FAILURE() << "no error";
  } catch (const HashtableError& e) {
    EXPECT_NE(std::string(e.what()).find("\"level\""), std::string::npos) << e.what();
  }
}

TEST_F(SceneCenterTest, DestructionClearsTheInstance) {
  Listener a;
  center->addEventListener("doGotoGameScene", a.Handler());
  engine::Destroy(center);
  // The destruction takes effect by the end of this step, after which the default instance must be
  // null.
  scene->Step(1.0f / 60);
  EXPECT_EQ(NotificationDelegateCenter::DefaultCenter(), nullptr);
  // A newer centre is not cleared by an older one going.
  auto* second = scene->CreateNode("Second")->AddComponent<NotificationDelegateCenter>();
  // The third centre takes over as the default. Destroying the second must therefore leave the
  // instance alone: a centre may clear it only while it is still the one published.
  auto* third = scene->CreateNode("Third")->AddComponent<NotificationDelegateCenter>();
  engine::Destroy(second);
  scene->Step(1.0f / 60);
  EXPECT_EQ(NotificationDelegateCenter::DefaultCenter(), third);
}

}  // namespace

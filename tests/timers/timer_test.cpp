/*
 * Drives timers with hand-picked frame times and checks when they tick, how much time they carry
 * over and how they react to being paused or unregistered. Some tests call UpdateTimer directly;
 * the fixture instead steps a scene, whose game time the manager passes on to its registered and
 * started timers. The remaining tests cover the device events and a separate scaled clock. The
 * event lists, TimerManager::Instance and the time scales are static, so the order in which
 * components are created matters and state can outlast a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "flow/custom_timer.h"
#include "flow/dadoda_timer.h"
#include "flow/device_listener.h"
#include "flow/timer_manager.h"

namespace {

struct Step {
  float dt;
  int ticksAfter;     // total ticks after this step
  float carriedAfter; // _currentTime after this step
  bool runningAfter;
};

struct TimerCase {
  const char* name;
  bool repeat;
  std::vector<Step> steps;
};

TEST(CustomTimerTest, TicksAndCarriesTheExcess) {
  // The interval is 1 s. A tick needs the gathered time to exceed it, then subtracts it once: 2.5
  // gives one tick and leaves 1.5, and the next 0.01 makes 1.51, so it ticks again and leaves
  // 0.51. Exactly 1.0 does not tick.
  const TimerCase cases[] = {
      {"two steps of 0.6 s", true, {{0.6f, 0, 0.6f, true}, {0.6f, 1, 0.2f, true}}},
      {"one big step", true, {{2.5f, 1, 1.5f, true}, {0.01f, 2, 0.51f, true}, {0.01f, 2, 0.52f, true}}},
      {"exactly the interval", true, {{0.5f, 0, 0.5f, true}, {0.5f, 0, 1.0f, true}, {0.25f, 1, 0.25f, true}}},
      {"one-shot keeps its excess", false, {{1.75f, 1, 0.75f, false}, {5.0f, 1, 0.75f, false}}},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    CustomTimer timer(1.0f, "T", c.repeat);
    int ticks = 0;
    timer.SetEventHandle([&] { ++ticks; });
    timer.StartTimer();
    for (const Step& s : c.steps) {
      timer.UpdateTimer(s.dt);
      EXPECT_EQ(ticks, s.ticksAfter);
      EXPECT_NEAR(timer._currentTime, s.carriedAfter, 1e-5f);
      EXPECT_EQ(timer._isTicking, s.runningAfter);
    }
  }
}

TEST(CustomTimerTest, StartAgainRestartsTheIntervalStopKeepsTime) {
  CustomTimer timer(1.0f, "T", true);
  int ticks = 0;
  timer.SetEventHandle([&] { ++ticks; });
  timer.UpdateTimer(5);  // not running yet
  EXPECT_EQ(timer._currentTime, 0);
  timer.StartTimer();
  timer.UpdateTimer(0.9f);
  timer.StartTimer();
  EXPECT_EQ(timer._currentTime, 0);
  timer.UpdateTimer(0.9f);
  EXPECT_EQ(ticks, 0);
  timer.StopTimer();
  timer.UpdateTimer(0.9f);
  EXPECT_FLOAT_EQ(timer._currentTime, 0.9f);
  timer.ContinueTimer();
  // Shortens the interval but keeps the 0.9 gathered: adding 0.1 gives 1.0, which passes 0.5,
  // ticks once and leaves 0.5.
  timer.ResetEndTimer(0.5f);
  timer.UpdateTimer(0.1f);
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(timer._currentTime, 0.5f, 1e-5f);
}

class TimerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Node* root = scene.CreateNode("Main");
    // The listener has to come first: creating one empties the static event lists, which would
    // drop the manager's pause subscription.
    listener = root->AddComponent<DeviceListener>();
    manager = root->AddComponent<TimerManager>();
  }
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) scene.Step(dt);
  }
  // The handler keeps a reference to `ticks`, so the counter must live as long as the timer can
  // tick. The timer repeats and is returned stopped.
  std::shared_ptr<CustomTimer> MakeTimer(const std::string& tag, int& ticks, float seconds = 1.0f) {
    auto t = std::make_shared<CustomTimer>(seconds, tag, true);
    t->SetEventHandle([&ticks] { ++ticks; });
    return t;
  }

  engine::Scene scene{"Timers"};
  DeviceListener* listener = nullptr;
  TimerManager* manager = nullptr;
};

TEST_F(TimerManagerTest, ManagerStepsRegisteredTimersWithGameTime) {
  EXPECT_EQ(TimerManager::Instance, manager);
  int ticks = 0;
  auto timer = MakeTimer("GT", ticks);
  manager->Register(timer);
  Frames(8);
  EXPECT_EQ(ticks, 0) << "registering does not start a timer";
  timer->StartTimer();
  Frames(5);  // 1.25 s
  EXPECT_EQ(ticks, 1);
  engine::Time::SetTimeScale(0.5f);
  Frames(4);  // 0.5 s of game time: 0.75 gathered
  EXPECT_EQ(ticks, 1);
  // At 0.125 a frame, 0.75 goes through 0.875 and 1.0 to 1.125; only the third frame exceeds the
  // interval.
  Frames(3);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimerManagerTest, RegisteringATagTwiceKeepsTheFirstTimer) {
  int first = 0, second = 0;
  auto a = MakeTimer("GT", first);
  auto b = MakeTimer("GT", second);
  manager->Register(a);
  manager->Register(b);
  manager->Register(a);
  ASSERT_EQ(manager->ListTimer.size(), 1u);
  EXPECT_EQ(manager->ListTimer[0], a);
  a->StartTimer();
  manager->UnRegister(*b);  // same tag: removes a
  EXPECT_TRUE(manager->ListTimer.empty());
  EXPECT_FALSE(a->_isTicking) << "unregistering stops the timer";
  manager->UnRegister("nothing");
  a->StartTimer();
  Frames(8);
  EXPECT_EQ(first, 0) << "an unregistered timer is not stepped";
  EXPECT_EQ(second, 0);
}

TEST_F(TimerManagerTest, UnRegisterRemovesTheLastOfEqualTagsOnly) {
  int x = 0, y = 0;
  auto a = MakeTimer("A", x);
  auto b = MakeTimer("B", y);
  // Written straight into the list because Register refuses a second entry with the same tag.
  manager->ListTimer = {a, b, a};  // as if two entries shared a tag
  manager->UnRegister("A");
  ASSERT_EQ(manager->ListTimer.size(), 2u);
  EXPECT_EQ(manager->ListTimer[0], a);
  EXPECT_EQ(manager->ListTimer[1], b);
}

TEST_F(TimerManagerTest, TimersRunFromTheLastToTheFirstAndMayUnregisterWhileTicking) {
  std::vector<std::string> order;
  auto a = std::make_shared<CustomTimer>(0.1f, "A", true);
  auto b = std::make_shared<CustomTimer>(0.1f, "B", true);
  a->SetEventHandle([&] { order.push_back("A"); });
  b->SetEventHandle([&] {
    order.push_back("B");
    manager->UnRegister("B");
  });
  manager->Register(a);
  manager->Register(b);
  a->StartTimer();
  b->StartTimer();
  Frames(2);
  // B ticks first and removes itself; A still gets its turn. A carries 0.15 into the second frame,
  // reaches 0.4 and ticks just once, although several intervals fit.
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "A"}));
}

TEST_F(TimerManagerTest, UnregisteringAnEarlierTimerWhileTickingStepsNobodyTwice) {
  std::vector<std::string> order;
  std::vector<std::shared_ptr<CustomTimer>> timers;
  for (const char* tag : {"A", "B", "C"}) {
    auto t = std::make_shared<CustomTimer>(0.1f, tag, true);
    t->SetEventHandle([&order, tag] { order.push_back(tag); });
    t->StartTimer();
    manager->Register(t);
    timers.push_back(t);
  }
  // Replaces the handler from the loop. C runs first, and removing A moves C from index 2 to index
  // 1, so a walk that simply counted down would meet C again and leave it at 0.3 instead of 0.15.
  timers[2]->SetEventHandle([&] {
    order.push_back("C");
    manager->UnRegister("A");
    manager->Register(std::make_shared<CustomTimer>(0.1f, "D", true));
  });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"C", "B"})) << "A left before its turn; D waits for the next frame";
  EXPECT_NEAR(timers[2]->_currentTime, 0.15f, 1e-5f);
}

TEST_F(TimerManagerTest, ApplicationPauseFreezesGameTime) {
  int ticks = 0;
  auto timer = MakeTimer("GT", ticks);
  manager->Register(timer);
  timer->StartTimer();
  scene.SendApplicationPause(true);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  // At scale 1 these frames would add 5 s; at scale 0 they add nothing, so the first tick still
  // needs five full frames after resuming.
  Frames(20);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(timer->_currentTime, 0);
  scene.SendApplicationPause(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  Frames(5);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerManagerTest, DestroyingTheManagerClearsHandlersAndUnsubscribes) {
  int ticks = 0;
  auto timer = MakeTimer("GT", ticks);
  manager->Register(timer);
  // Taken beforehand and compared as a difference, so the test does not depend on how many other
  // subscribers there are.
  const size_t pauses = DeviceListener::PauseEvent.Count();
  scene.DestroyImmediate(&manager->GetNode());
  EXPECT_FALSE(timer->tickEvent);
  EXPECT_EQ(TimerManager::Instance, nullptr);
  EXPECT_EQ(DeviceListener::PauseEvent.Count(), pauses - 1);
}

TEST(DeviceListenerTest, CreationEmptiesTheListsAndKeysAndEventsReachThem) {
  engine::Log::SetStderr(false);
  DeviceListener::BackEvent.Add([] {});
  engine::Scene scene("Device");
  scene.CreateNode("Device")->AddComponent<DeviceListener>();
  EXPECT_EQ(DeviceListener::BackEvent.Count(), 0u);
  std::vector<std::string> calls;
  DeviceListener::BackEvent.Add([&] { calls.push_back("back"); });
  DeviceListener::HomeEvent.Add([&] { calls.push_back("home"); });
  DeviceListener::PauseEvent.Add([&] { calls.push_back("pause"); });
  DeviceListener::ResumeEvent.Add([&] { calls.push_back("resume"); });
  DeviceListener::ExitEvent.Add([&] { calls.push_back("exit"); });
  scene.GetInput().PressKey(engine::KeyEscape);
  scene.Step(1.0f / 60);
  scene.Step(1.0f / 60);  // held, not pressed again
  scene.GetInput().PressKey(engine::KeyHome);
  scene.Step(1.0f / 60);
  engine::LogCapture log;
  scene.SendApplicationFocus(false);
  scene.SendApplicationFocus(true);
  scene.SendApplicationPause(true);
  scene.SendApplicationPause(false);
  scene.SendApplicationQuit();
  EXPECT_EQ(calls, (std::vector<std::string>{"back", "home", "pause", "resume", "exit"}));
  EXPECT_EQ(log.Texts('I'), (std::vector<std::string>{"失去焦点", "得到焦点"}));
  // The lists are static and the handlers refer to the local `calls`, so they must go before it
  // does; `scene` was declared earlier and is destroyed after it.
  DeviceListener::BackEvent.Clear();
  DeviceListener::HomeEvent.Clear();
  DeviceListener::PauseEvent.Clear();
  DeviceListener::ResumeEvent.Clear();
  DeviceListener::ExitEvent.Clear();
}

TEST(DadodaTimerTest, ScalesTheFrameTimeByItsOwnFactor) {
  engine::Scene scene("Dadoda");
  scene.Step(0.5f);
  DAdodaDuda::Timer::setTimeScale(3);
  EXPECT_FLOAT_EQ(DAdodaDuda::Timer::deltaTime(), 1.5f);
  EXPECT_FLOAT_EQ(DAdodaDuda::Timer::smoothDeltaTime(), 1.5f);
  EXPECT_FLOAT_EQ(DAdodaDuda::Timer::fixedDeltaTime(), 1.0f / 60);
  // The product is worked out on reading: the same 0.5 s frame gives 1.5 at factor 3 and 0.5 again
  // here. This also restores the static factor.
  DAdodaDuda::Timer::setTimeScale(1);
  EXPECT_FLOAT_EQ(DAdodaDuda::Timer::deltaTime(), 0.5f);
}

}  // namespace

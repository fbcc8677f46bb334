/*
 * Runs coroutine routines under a component and checks when the scene resumes them and when their
 * frames are freed. A test starts a body on the owner, which runs at once up to its first wait,
 * then steps the scene by a fixed time and looks at captured flags, frame numbers or the running
 * count. The bodies covering stops guard their frame with a flag, so freeing is seen apart from
 * merely not resuming. Lambda bodies are kept in named locals, because a coroutine reaches its
 * captures through the closure object, which must outlive the last resume.
 */
#include "engine/routine.h"

#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace {

// Sixty steps make one second of unscaled time; the expected step counts below rest on this.
constexpr float kStep = 1.0f / 60;

struct Owner : engine::Component {};

// Sets a flag when the routine's frame is destroyed, so tests see that stopping frees it.
struct FrameGuard {
  // Written from the destructor, so the flag must outlive the routine's frame, not just the call
  // that starts it.
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

// Members are built in order of declaration: the node needs the scene and the owner needs the
// node.
struct RoutineFixture : ::testing::Test {
  engine::Scene scene;
  engine::Node* node = scene.CreateNode("owner");
  Owner* owner = node->AddComponent<Owner>();
  std::vector<std::string> log;
  // Steps until `done` or the limit; returns the number of steps taken.
  int StepUntil(const std::function<bool()>& done, int limit = 1000) {
    // The condition is tested only after a step, so one that already holds still costs a step and
    // gives 1.
    for (int i = 1; i <= limit; ++i) {
      scene.Step(kStep);
      if (done()) return i;
    }
    return -1;
  }
};

// Both parameters are copied into the coroutine frame, but `flag` still points at the caller's
// variable, which must live until the routine ends or is stopped.
engine::Routine WaitThenSet(float seconds, bool* flag) {
  co_await engine::WaitSeconds{seconds};
  *flag = true;
}

engine::Routine WaitRealThenSet(float seconds, bool* flag) {
  co_await engine::WaitRealSeconds{seconds};
  *flag = true;
}

TEST_F(RoutineFixture, WaitSecondsCountsScaledGameTime) {
  struct Case {
    float seconds, timeScale;
    // At scale 0.5 a step adds 1/120 s, so one second takes 120 steps; at scale 2 it adds 1/30 s,
    // so half a second takes 15. A wait of zero still takes one step, and at scale 0 game time
    // stands still.
    int wantSteps;  // -1: never within the limit
  } cases[] = {{1, 1, 60}, {1, 0.5f, 120}, {0.5f, 2, 15}, {0, 1, 1}, {1, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << "s at scale " << c.timeScale);
    scene.GetClock().SetTimeScale(c.timeScale);
    bool done = false;
    owner->StartRoutine(WaitThenSet(c.seconds, &done));
    EXPECT_FALSE(done);
    EXPECT_EQ(StepUntil([&] { return done; }, 600), c.wantSteps);
    // In the scale 0 case the routine is still waiting and points at this iteration's `done`, so
    // it has to end before that variable does.
    owner->StopAllRoutines();
  }
}

TEST_F(RoutineFixture, WaitRealSecondsIgnoresTheTimeScale) {
  scene.GetClock().SetTimeScale(0);
  bool game = false, real = false;
  owner->StartRoutine(WaitThenSet(1, &game));
  owner->StartRoutine(WaitRealThenSet(1, &real));
  EXPECT_EQ(StepUntil([&] { return real; }), 60);
  EXPECT_FALSE(game);
  EXPECT_EQ(engine::Time::TimeSinceStart(), 0);
  // Sixty additions of a rounded 1/60 need not give exactly 1, hence the tolerance.
  EXPECT_NEAR(engine::Time::RealTimeSinceStart(), 1.0, 1e-4);
}

TEST_F(RoutineFixture, NextFrameResumesOnceAFrame) {
  std::vector<int64_t> frames;
  auto r = [&]() -> engine::Routine {
    for (int i = 0; i < 3; ++i) {
      frames.push_back(engine::Time::FrameCount());
      co_await engine::NextFrame{};
    }
  };
  scene.Step(kStep);  // frame 1
  // The body runs to its first wait inside this call and so records frame 1 without a further
  // step.
  engine::RoutineHandle h = owner->StartRoutine(r());
  EXPECT_TRUE(h.IsRunning());
  // Frames 2 and 3 record again, frame 4 leaves the loop and ends the routine, and frame 5 must
  // add nothing.
  for (int i = 0; i < 4; ++i) scene.Step(kStep);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

TEST_F(RoutineFixture, StartedDuringUpdateWaitsForTheNextFrame) {
  struct Starter : engine::Component {
    std::vector<int64_t>* frames;
    bool started = false;
    engine::Routine Body() {
      co_await engine::NextFrame{};
      frames->push_back(engine::Time::FrameCount());
    }
    void Update() override {
      // Update runs every frame; without this check each one would start another routine and
      // record its number again.
      if (started) return;
      started = true;
      frames->push_back(engine::Time::FrameCount());
      StartRoutine(Body());
    }
  };
  std::vector<int64_t> frames;
  node->AddComponent<Starter>()->frames = &frames;
  for (int i = 0; i < 3; ++i) scene.Step(kStep);
  // Frame 1 comes from Update and 2 from the routine. Resuming it later in the frame that started
  // it would give 1, 1.
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(RoutineFixture, StopAllFreesSuspendedFrames) {
  bool d1 = false, d2 = false, resumed = false;
  auto r = [&](bool* destroyed) -> engine::Routine {
    FrameGuard g{destroyed};
    co_await engine::WaitSeconds{10};
    resumed = true;
  };
  owner->StartRoutine(r(&d1));
  owner->StartRoutine(r(&d2));
  scene.Step(kStep);
  EXPECT_EQ(scene.Routines().RunningCount(), 2);
  owner->StopAllRoutines();
  EXPECT_TRUE(d1);
  EXPECT_TRUE(d2);
  EXPECT_EQ(scene.Routines().RunningCount(), 0);
  // 700 steps are over 11 seconds, past the 10 second wait, so a routine still on the list would
  // have resumed by now.
  for (int i = 0; i < 700; ++i) scene.Step(kStep);
  EXPECT_FALSE(resumed);
}

TEST_F(RoutineFixture, StopOneRoutineByHandle) {
  bool a = false, b = false;
  engine::RoutineHandle ha = owner->StartRoutine(WaitThenSet(0.1f, &a));
  owner->StartRoutine(WaitThenSet(0.1f, &b));
  owner->StopRoutine(ha);
  EXPECT_FALSE(ha.IsRunning());
  // Both waits are equally long, so by the time `b` is set an unstopped first routine would have
  // set `a` too.
  StepUntil([&] { return b; });
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
}

TEST_F(RoutineFixture, OwnerHiddenOrDestroyedEndsRoutines) {
  struct Case {
    const char* name;
    std::function<void(engine::Node&, Owner&)> act;
  } cases[] = {
      {"node hidden", [](engine::Node& n, Owner&) { n.SetActive(false); }},
      {"parent hidden", [](engine::Node& n, Owner&) { n.Parent()->SetActive(false); }},
      {"node destroyed", [](engine::Node& n, Owner&) { engine::Destroy(&n); }},
      {"component destroyed", [](engine::Node&, Owner& o) { engine::Destroy(&o); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own scene, since some of them destroy the node or the owner.
    engine::Scene s;
    auto* n = s.CreateNode("p")->CreateChild("n");
    auto* o = n->AddComponent<Owner>();
    bool destroyed = false, resumed = false;
    auto r = [&]() -> engine::Routine {
      FrameGuard g{&destroyed};
      co_await engine::NextFrame{};
      co_await engine::NextFrame{};
      co_await engine::NextFrame{};  // a destroyed owner lives to the end of its frame
      resumed = true;
    };
    // The node may be gone after the second step, so it is reached through a handle from then on
    // instead of through `n`.
    engine::NodeHandle hn = n;
    o->StartRoutine(r());
    // Moves the routine from its first wait to its second. If the owner is only marked for
    // destruction, the next step can still bring it to the third, but not to `resumed`.
    s.Step(kStep);
    c.act(*n, *o);
    s.Step(kStep);
    EXPECT_TRUE(destroyed);
    if (engine::Node* alive = hn.Get()) {  // showing it again does not bring the routine back
      alive->Parent()->SetActive(true);
      alive->SetActive(true);
    }
    for (int i = 0; i < 3; ++i) s.Step(kStep);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(s.Routines().RunningCount(), 0);
  }
}

TEST_F(RoutineFixture, DisablingOnlyTheComponentKeepsItsRoutines) {
  bool done = false;
  owner->StartRoutine(WaitThenSet(0.05f, &done));
  owner->SetEnabled(false);
  // StepUntil gives -1 at the limit, so a positive result means the wait of about three steps
  // finished although the component was disabled.
  EXPECT_GT(StepUntil([&] { return done; }, 10), 0);
}

TEST_F(RoutineFixture, StartOnInactiveNodeIsRefused) {
  engine::Log::SetStderr(false);
  engine::LogCapture capture;
  node->SetActive(false);
  bool destroyed = false;
  auto r = [&]() -> engine::Routine {
    FrameGuard g{&destroyed};
    co_return;
  };
  engine::RoutineHandle h = owner->StartRoutine(r());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(capture.Count("inactive", 'W'), 1);
  EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

TEST_F(RoutineFixture, NestedRoutinesRunInOrder) {
  auto inner = [&](int id) -> engine::Routine {
    log.push_back("inner" + std::to_string(id) + " begins");
    co_await engine::NextFrame{};
    log.push_back("inner" + std::to_string(id) + " ends");
  };
  auto outer = [&]() -> engine::Routine {
    log.push_back("outer begins");
    co_await inner(1);
    co_await inner(2);
    log.push_back("outer ends");
  };
  engine::RoutineHandle h = owner->StartRoutine(outer());
  // Awaiting a routine starts it straight away, so both lines are there before any step.
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner1 begins"}));
  scene.Step(kStep);
  // One step ends inner1, resumes the outer routine and starts inner2; handing over between them
  // costs no extra frame.
  EXPECT_EQ(log.back(), "inner2 begins");
  scene.Step(kStep);
  EXPECT_EQ(log.back(), "outer ends");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, StoppingAnOuterRoutineFreesTheInnerOne) {
  bool innerFreed = false, outerFreed = false;
  auto inner = [&]() -> engine::Routine {
    FrameGuard g{&innerFreed};
    co_await engine::WaitSeconds{5};
  };
  auto outer = [&]() -> engine::Routine {
    FrameGuard g{&outerFreed};
    co_await inner();
  };
  owner->StartRoutine(outer());
  scene.Step(kStep);
  // The inner routine was never started on the owner itself; its frame has to go along with the
  // outer one that awaits it.
  owner->StopAllRoutines();
  EXPECT_TRUE(innerFreed);
  EXPECT_TRUE(outerFreed);
}

TEST_F(RoutineFixture, WaitUntilChecksOnceAFrame) {
  int calls = 0;
  bool open = false, done = false;
  auto r = [&]() -> engine::Routine {
    co_await engine::WaitUntil{[&] {
      ++calls;
      return open;
    }};
    done = true;
  };
  owner->StartRoutine(r());
  EXPECT_EQ(calls, 1);  // checked once on the way in
  scene.Step(kStep);
  scene.Step(kStep);
  // One check at the start and one for each of the two steps.
  EXPECT_EQ(calls, 3);
  open = true;
  scene.Step(kStep);
  EXPECT_TRUE(done);

  // A condition that already holds does not wait at all.
  bool immediate = false;
  auto now = [&]() -> engine::Routine {
    co_await engine::WaitUntil{[] { return true; }};
    immediate = true;
  };
  owner->StartRoutine(now());
  EXPECT_TRUE(immediate);
}

TEST_F(RoutineFixture, RoutineThatStopsOrHidesItsOwnNode) {
  bool freed = false, after = false;
  auto selfStop = [&]() -> engine::Routine {
    FrameGuard g{&freed};
    co_await engine::NextFrame{};
    node->SetActive(false);  // ends this very routine: it must not run past its next wait
    co_await engine::NextFrame{};
    after = true;
  };
  owner->StartRoutine(selfStop());
  scene.Step(kStep);
  // A coroutine can be destroyed only while suspended, so the frame goes after the body reaches
  // its next wait, yet still within this step.
  EXPECT_TRUE(freed);
  node->SetActive(true);
  scene.Step(kStep);
  EXPECT_FALSE(after);
  EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

TEST_F(RoutineFixture, ClosingTheSceneFreesSuspendedRoutines) {
  // Declared outside the block because the guard writes to it while the scene is closing.
  bool freed = false;
  {
    engine::Scene s;
    auto* o = s.CreateNode("n")->AddComponent<Owner>();
    auto r = [&]() -> engine::Routine {
      FrameGuard g{&freed};
      co_await engine::WaitSeconds{100};
    };
    o->StartRoutine(r());
    s.Step(kStep);
  }
  EXPECT_TRUE(freed);
}

}  // namespace

// A routine that starts another during the tick, one that ends at once, must not make the tick
// skip the routines after it (an ended entry before it used to be compacted away mid-walk).
TEST_F(RoutineFixture, RoutineStartedDuringTheTickKeepsTheOthersOnTime) {
  int lastFrames = 0;
  auto endsNextFrame = []() -> engine::Routine { co_await engine::NextFrame{}; };
  auto instant = []() -> engine::Routine { co_return; };
  auto starter = [&]() -> engine::Routine {
    co_await engine::NextFrame{};
    owner->StartRoutine(instant());
    co_await engine::WaitSeconds{100};
  };
  auto counter = [&]() -> engine::Routine {
    for (;;) {
      co_await engine::NextFrame{};
      ++lastFrames;
    }
  };
  // The order of starting matters: the routine that ends comes first, the one that starts another
  // second, and the counter last, where a shifted list would make the tick miss it.
  owner->StartRoutine(endsNextFrame());
  owner->StartRoutine(starter());
  owner->StartRoutine(counter());
  for (int i = 0; i < 3; ++i) scene.Step(kStep);
  EXPECT_EQ(lastFrames, 3);
  // The starter, in its 100 second wait, and the endless counter remain; the other two have ended.
  EXPECT_EQ(scene.Routines().RunningCount(), 2);
}

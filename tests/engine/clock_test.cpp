/*
 * Pins down how step lengths become game time and real time, and where in a frame scene systems
 * run relative to components. The static engine::Time calls go to whichever scene is current,
 * while GetClock addresses one scene directly. Stepping a scene makes it the one Time reads for
 * the length of the step. The system test collects its callbacks through the global g_trace, which
 * has to be set before the step.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/scene_system.h"
#include "engine/time.h"

namespace {

TEST(ClockTest, TimeScaleSplitsGameAndRealTime) {
  engine::Scene scene;
  scene.Step(0.5f);
  engine::Time::SetTimeScale(0);
  scene.Step(0.25f);
  EXPECT_EQ(engine::Time::DeltaTime(), 0);
  EXPECT_EQ(engine::Time::UnscaledDeltaTime(), 0.25f);
  engine::Time::SetTimeScale(2);
  scene.Step(0.25f);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.5f);
  // Game time is 0.5*1 + 0.25*0 + 0.25*2 = 1.0 and real time is 0.5 + 0.25 + 0.25 = 1.0, so the
  // totals agree although the single steps differed.
  EXPECT_DOUBLE_EQ(engine::Time::TimeSinceStart(), 1.0);
  EXPECT_DOUBLE_EQ(engine::Time::RealTimeSinceStart(), 1.0);
  EXPECT_EQ(engine::Time::FrameCount(), 3);
  // A negative scale reads back as 0: game time can stop but not run backwards.
  engine::Time::SetTimeScale(-1);
  EXPECT_EQ(scene.GetClock().TimeScale(), 0);
  engine::Time::SetTimeScale(std::nanf(""));  // a 0/0 somewhere must not poison game time
  EXPECT_EQ(scene.GetClock().TimeScale(), 0);
  scene.Step(-3);  // a clock going backwards counts as no time
  EXPECT_DOUBLE_EQ(scene.GetClock().RealTime(), 1.0);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST(ClockTest, TimeReadsTheSceneBeingStepped) {
  engine::Scene a;
  engine::Scene b;  // current now
  a.GetClock().SetTimeScale(0.5f);
  struct Reader : engine::Component {
    float seen = -1;
    void Update() override { seen = engine::Time::DeltaTime(); }
  };
  auto* r = a.CreateNode("r")->AddComponent<Reader>();
  a.Step(1);
  // A step of 1 at a's scale of 0.5. Reading b, whose scale was left alone, would give 1.
  EXPECT_EQ(r->seen, 0.5f);
  EXPECT_EQ(engine::Scene::Current(), &b);
  {
    engine::Scene c;
    EXPECT_EQ(engine::Scene::Current(), &c);
  }
  // Destroying the newest scene hands the current role back to the one before it.
  EXPECT_EQ(engine::Scene::Current(), &b);
}

// Records where in the frame systems are ticked, next to a component's calls.
struct Trace {
  std::vector<std::string> calls;
};
// Not owned. The callbacks below dereference it unchecked, so it must point to a live Trace
// whenever a scene holding them is stepped.
Trace* g_trace = nullptr;

struct LateSystem : engine::SceneSystem {
  int Order() const override { return 10; }
  void PreUpdate(engine::Scene&, float, float) override { g_trace->calls.push_back("late.Pre"); }
  void Tick(engine::Scene&, float g, float) override { g_trace->calls.push_back("late.Tick " + std::to_string(g)); }
  void LateTick(engine::Scene&, float, float) override { g_trace->calls.push_back("late.LateTick"); }
};
struct EarlySystem : engine::SceneSystem {
  int Order() const override { return -10; }
  void PreUpdate(engine::Scene&, float, float) override { g_trace->calls.push_back("early.Pre"); }
  void Tick(engine::Scene&, float, float r) override { g_trace->calls.push_back("early.Tick " + std::to_string(r)); }
};
struct Worker : engine::Component {
  void Update() override { g_trace->calls.push_back("Update"); }
  void LateUpdate() override { g_trace->calls.push_back("LateUpdate"); }
};

TEST(SceneSystemTest, SystemsTickInOrderAroundTheComponents) {
  Trace trace;
  g_trace = &trace;
  engine::Scene scene;
  scene.CreateNode("w")->AddComponent<Worker>();
  auto& late = scene.GetOrAddSystem<LateSystem>();
  // Added after LateSystem on purpose: the expected sequence then proves that Order() decides, not
  // the order of adding.
  scene.GetOrAddSystem<EarlySystem>();
  EXPECT_EQ(&scene.GetOrAddSystem<LateSystem>(), &late);
  EXPECT_EQ(scene.FindSystem<LateSystem>(), &late);
  scene.GetClock().SetTimeScale(0.5f);
  scene.Step(1);
  // Step(1) at scale 0.5 hands each system both times: EarlySystem prints the real 1.0, LateSystem
  // the scaled 0.5, with the six decimals of std::to_string.
  std::vector<std::string> want = {"early.Pre",  "late.Pre",     "Update",       "early.Tick 1.000000",
                                   "late.Tick 0.500000", "LateUpdate", "late.LateTick"};
  EXPECT_EQ(trace.calls, want);
  g_trace = nullptr;
}

}  // namespace

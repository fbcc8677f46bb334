// Input edges as game code sees them from inside a frame: fed before a Step, seen during it only.
#include "engine/input.h"

#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/scene.h"

namespace {

constexpr float kStep = 1.0f / 60;

// Copies what the current input says during Update.
struct Probe : engine::Component {
  bool down = false, held = false, up = false, keyDown = false, key = false, keyUp = false;
  float wheel = 0;
  std::string text;
  std::vector<engine::Touch> touches;
  void Update() override {
    const engine::Input& in = engine::CurrentInput();
    down = in.GetMouseButtonDown(0);
    held = in.GetMouseButton(0);
    up = in.GetMouseButtonUp(0);
    keyDown = in.GetKeyDown(engine::KeyEscape);
    key = in.GetKey(engine::KeyEscape);
    keyUp = in.GetKeyUp(engine::KeyEscape);
    wheel = in.WheelDelta();
    text = in.TextTyped();
    touches = in.Touches();
  }
};

struct InputFixture : ::testing::Test {
  engine::Scene scene;
  Probe* probe = scene.CreateNode("probe")->AddComponent<Probe>();
  engine::Input& input = scene.GetInput();
};

TEST_F(InputFixture, PointerPressedAndReleasedOnlyInTheirFrame) {
  struct Frame {
    std::function<void(engine::Input&)> feed;
    bool down, held, up;
  } frames[] = {
      {[](engine::Input& in) { in.PressButton(0); }, true, true, false},
      {nullptr, false, true, false},
      {nullptr, false, true, false},
      {[](engine::Input& in) { in.ReleaseButton(0); }, false, false, true},
      {nullptr, false, false, false},
      // A click inside one frame: pressed and released both seen, not held.
      {[](engine::Input& in) {
         in.PressButton(0);
         in.ReleaseButton(0);
       },
       true, false, true},
      {nullptr, false, false, false},
  };
  int i = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(i++);
    if (f.feed) f.feed(input);
    scene.Step(kStep);
    EXPECT_EQ(probe->down, f.down);
    EXPECT_EQ(probe->held, f.held);
    EXPECT_EQ(probe->up, f.up);
  }
}

TEST_F(InputFixture, KeysHaveEdgesAndHeldState) {
  input.PressKey(engine::KeyEscape);
  scene.Step(kStep);
  EXPECT_TRUE(probe->keyDown);
  EXPECT_TRUE(probe->key);
  input.PressKey(engine::KeyEscape);  // a repeat while held is no new press
  scene.Step(kStep);
  EXPECT_FALSE(probe->keyDown);
  EXPECT_TRUE(probe->key);
  input.ReleaseKey(engine::KeyEscape);
  scene.Step(kStep);
  EXPECT_TRUE(probe->keyUp);
  EXPECT_FALSE(probe->key);
  scene.Step(kStep);
  EXPECT_FALSE(probe->keyUp);
}

TEST_F(InputFixture, WheelTextAndTouchesLastOneFrame) {
  input.AddWheel(1);
  input.AddWheel(0.5f);
  input.AddText("ab");
  input.SetTouches({{7, {10, 20}, engine::TouchPhase::Began}, {8, {1, 2}, engine::TouchPhase::Ended}});
  scene.Step(kStep);
  EXPECT_FLOAT_EQ(probe->wheel, 1.5f);
  EXPECT_EQ(probe->text, "ab");
  ASSERT_EQ(probe->touches.size(), 2u);
  scene.Step(kStep);
  EXPECT_EQ(probe->wheel, 0);
  EXPECT_EQ(probe->text, "");
  // The ended touch is gone; the one that began is now stationary, same id and place.
  ASSERT_EQ(probe->touches.size(), 1u);
  EXPECT_EQ(probe->touches[0].fingerId, 7);
  EXPECT_EQ(probe->touches[0].phase, engine::TouchPhase::Stationary);
  EXPECT_EQ(probe->touches[0].position, (engine::Vec2{10, 20}));
}

TEST_F(InputFixture, UnknownButtonsAreIgnored) {
  input.PressButton(5);
  input.PressButton(-1);
  EXPECT_FALSE(input.GetMouseButton(5));
  EXPECT_FALSE(input.GetMouseButtonDown(-1));
}

}  // namespace

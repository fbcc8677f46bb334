/*
 * Runs tweens on a real scene and checks values, callbacks and handle state after a known number
 * of frames. Most tests use frames of 1/60 s, so 60 frames make one second and 30 are half-way
 * through a one-second tween. With Ease::Linear the expected values can be worked out by hand. A
 * handle only refers to its tween: copies share it, and it may be used after the tween has ended
 * or been killed.
 */
#include "engine/tween.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/color_holder.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sequence.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

// A component with a colour, as sprite renderers and images are.
struct Tint : engine::Component, engine::ColorHolder {
  // Starts white and opaque, so a fade to alpha 0 or a change to red 0 is at 0.5 half-way.
  Color color = Color::White();
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    node = scene.CreateNode("tile");
  }
  // With n = 0 nothing is stepped, which the kill tests use to act before the first frame.
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.Step(dt);
  }

  engine::Scene scene{"TweenTest"};
  engine::Node* node = nullptr;
};

TEST_F(TweenTest, EveryKindOfTargetMovesOverItsDuration) {
  Tint* tint = node->AddComponent<Tint>();
  engine::Node* parent = scene.CreateNode("parent");
  // Makes world and local positions differ: world x 14 under this parent is local (14 - 10) / 2 =
  // 2, which is what the Move case expects at its end.
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  engine::Node* child = parent->CreateChild("child");
  // The getters and setters below hold these locals by reference; each tween ends within its own
  // pass of the loop, before the locals go out of scope.
  Vec2 anchored{0, 0};
  float plain = 0;
  float fromValue = 0;

  struct Case {
    const char* name;
    // A function and not a finished handle, so that the tween is created after the loop has reset
    // the values.
    std::function<TweenHandle()> start;
    std::function<float()> read;
    float half, end;
  };
  const Case cases[] = {
      {"MoveLocal", [&] { return Tween::MoveLocal(node, {4, -2, 0}, 1); }, [&] { return node->LocalPosition().x; }, 2, 4},
      {"MoveLocal y", [&] { return Tween::MoveLocal(node, {4, -2, 0}, 1); }, [&] { return node->LocalPosition().y; }, -1, -2},
      {"MoveLocalX", [&] { return Tween::MoveLocalX(node, 8, 1); }, [&] { return node->LocalPosition().x; }, 4, 8},
      {"MoveLocalY", [&] { return Tween::MoveLocalY(node, 8, 1); }, [&] { return node->LocalPosition().y; }, 4, 8},
      {"MoveLocalZ", [&] { return Tween::MoveLocalZ(node, -8, 1); }, [&] { return node->LocalPosition().z; }, -4, -8},
      {"Move (world)", [&] { return Tween::Move(child, {14, 0, 0}, 1); }, [&] { return child->LocalPosition().x; }, 1, 2},
      {"ScaleLocal", [&] { return Tween::ScaleLocal(node, 3, 1); }, [&] { return node->LocalScale().y; }, 2, 3},
      {"ColorTo", [&] { return Tween::ColorTo(tint, {0, 0.5f, 1, 1}, 1); }, [&] { return tint->color.r; }, 0.5f, 0},
      {"Fade", [&] { return Tween::Fade(tint, 0, 1); }, [&] { return tint->color.a; }, 0.5f, 0},
      {"AnchorPos",
       [&] { return Tween::AnchorPos(node, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, {750, 10}, 1); },
       [&] { return anchored.x; }, 375, 750},
      {"AnchorPosX",
       [&] { return Tween::AnchorPosX(node, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, -100, 1); },
       [&] { return anchored.x; }, -50, -100},
      {"To", [&] { return Tween::To([&] { return plain; }, [&](float v) { plain = v; }, 10.0f, 1); },
       [&] { return plain; }, 5, 10},
      {"Value", [&] { return Tween::Value(100, 200, 1, [&](float v) { fromValue = v; }); }, [&] { return fromValue; },
       150, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share these objects, so each needs the start values back; after MoveLocal, for
    // example, x is still 4. Value brings its own start of 100, so fromValue needs no reset.
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale({1, 1, 1});
    child->SetLocalPosition({0, 0, 0});
    tint->color = Color::White();
    anchored = {0, 0};
    plain = 0;
    int completed = 0;
    TweenHandle h = c.start().SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    ASSERT_TRUE(h.IsActive());
    Frames(30);
    EXPECT_NEAR(c.read(), c.half, 1e-4f);
    // Frame 59 of 60: completion must not come early, and the next frame must bring it.
    Frames(29);
    EXPECT_EQ(completed, 0) << "one frame early";
    Frames(1);
    EXPECT_NEAR(c.read(), c.end, 1e-5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    // Completion must not be reported again in later frames.
    Frames(5);
    EXPECT_EQ(completed, 1);
  }
  EXPECT_NEAR(tint->color.b, 1, 1e-6f);  // Fade moved the alpha only
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
  // No SetEase here, so the default curve decides the value.
  Tween::MoveLocalX(node, 4, 1);
  Frames(30);
  EXPECT_NEAR(node->LocalPosition().x, 3, 1e-4f);  // OutQuad(0.5) = 0.75

  engine::Node* other = scene.CreateNode("other");
  Tween::MoveLocalX(other, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  // 0.25 s of the 0.5 s delay.
  Frames(15);
  EXPECT_EQ(other->LocalPosition().x, 0) << "still in its delay";
  other->SetLocalPosition({6, 0, 0});  // moved by someone else before the tween starts
  // Together 1 s, of which 0.5 s is delay and 0.5 s is motion. Had the start been read at
  // creation, from x = 0, the result would be 5 and not 8.
  Frames(45);
  EXPECT_NEAR(other->LocalPosition().x, 8, 1e-4f);  // half-way from 6 to 10
}

TEST_F(TweenTest, GameTimeScaleZeroPausesUnlessUnscaled) {
  engine::Node* free = scene.CreateNode("free");
  Tween::MoveLocalX(node, 1, 1).SetEase(Ease::Linear);
  Tween::MoveLocalX(free, 1, 1).SetEase(Ease::Linear).SetTimeMode(engine::TweenTime::Unscaled);
  Frames(15);
  scene.GetClock().SetTimeScale(0);
  // Half a second of real frames: the scaled tween stays at 0.25 while the unscaled one goes on
  // from 0.25 to 0.75.
  Frames(30);
  EXPECT_NEAR(node->LocalPosition().x, 0.25f, 1e-4f);
  EXPECT_NEAR(free->LocalPosition().x, 0.75f, 1e-4f);
  // At double speed 15 frames count as 0.5 s, which takes the scaled tween from 0.25 to 0.75.
  scene.GetClock().SetTimeScale(2);
  Frames(15);
  EXPECT_NEAR(node->LocalPosition().x, 0.75f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
  int done = 0;
  // Yoyo plays the second loop backwards, from 2 to 0. After 0.75 s that loop has run 0.25 s of
  // its 0.5 s, so x is 1. The tween ends where it began, and OnComplete runs once for both loops.
  Tween::MoveLocalX(node, 2, 0.5f).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo).OnComplete([&] {
    ++done;
  });
  Frames(45);  // 0.75 s: a quarter of the way back
  EXPECT_NEAR(node->LocalPosition().x, 1, 1e-4f);
  Frames(15);
  EXPECT_NEAR(node->LocalPosition().x, 0, 1e-5f);
  EXPECT_EQ(done, 1);

  engine::Node* spin = scene.CreateNode("spin");
  TweenHandle endless = Tween::ScaleLocal(spin, 2, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
  // 10 s, or 20 whole loops; the next 15 frames then reach the middle of a loop. The wider
  // tolerance below leaves room for the rounding of so many steps.
  Frames(600);
  EXPECT_TRUE(endless.IsActive());
  Frames(15);
  EXPECT_NEAR(spin->LocalScale().x, 1.5f, 1e-3f);
  int ended = 0;
  // An endless tween has no last loop, so completing it means jumping to the end value of the
  // current one. OnComplete can still be set while the tween runs.
  endless.OnComplete([&] { ++ended; }).Kill(true);
  EXPECT_NEAR(spin->LocalScale().x, 2, 1e-5f) << "ends its current loop";
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  struct Case {
    const char* name;
    bool complete;
    // It also picks the delay: 0 gives a delay of 1 s and no frames, any other count starts the
    // tween at once.
    int framesBefore;  // 0: killed while still in its delay
    float expectedX;
    int expectedCompletions;
  };
  const Case cases[] = {
      {"kill", false, 30, 2, 0},
      {"kill, complete", true, 30, 4, 1},
      {"kill in the delay", false, 0, 0, 0},
      {"complete in the delay", true, 0, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    node->SetLocalPosition({0, 0, 0});
    int completed = 0;
    int updates = 0;
    TweenHandle h = Tween::MoveLocalX(node, 4, 1)
                        .SetEase(Ease::Linear)
                        .SetDelay(c.framesBefore ? 0 : 1)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { ++completed; });
    // Both handles refer to one tween, so a kill through h must show in copy as well.
    TweenHandle copy = h;
    Frames(c.framesBefore);
    // Completing during the delay jumps straight to 4 although the move never began; a plain kill
    // leaves x where it is, at 0 in the delay or at 2 after 30 frames.
    h.Kill(c.complete);
    h.Kill(c.complete);  // a second kill changes nothing
    EXPECT_NEAR(node->LocalPosition().x, c.expectedX, 1e-4f);
    EXPECT_EQ(completed, c.expectedCompletions);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(copy.IsActive());
    // Read after the kill, so that an update made by the completing kill itself is not held
    // against the frames that follow.
    int updatesAtKill = updates;
    // 1.5 s, beyond the end of the undelayed move and beyond the 1 s delay of the others, so a
    // tween that lived on would be noticed.
    Frames(90);
    EXPECT_NEAR(node->LocalPosition().x, c.expectedX, 1e-4f);
    EXPECT_EQ(completed, c.expectedCompletions);
    EXPECT_EQ(updates, updatesAtKill);
    copy.SetEase(Ease::InSine).Kill(true);  // calls on a dead handle are ignored
    EXPECT_EQ(completed, c.expectedCompletions);
  }
  // A handle that never had a tween takes the same calls without effect.
  TweenHandle empty;
  EXPECT_FALSE(empty.IsActive());
  empty.SetDelay(1).Kill(true);
}

TEST_F(TweenTest, KillFromItsOwnCallbacks) {
  int completed = 0;
  // Declared before the tween is made, because the update callback captures it by reference to
  // kill the tween that is calling it.
  TweenHandle h;
  h = Tween::MoveLocalX(node, 4, 1).SetEase(Ease::Linear).OnUpdate([&] {
    if (node->LocalPosition().x >= 2) h.Kill(true);
  });
  h.OnComplete([&] { ++completed; });
  // Only two thirds of the duration, so x can be at 4 only through the kill at half-way.
  Frames(40);
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(node->LocalPosition().x, 4, 1e-5f);
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
  engine::Node* parent = scene.CreateNode("layer");
  engine::Node* tile = parent->CreateChild("tile");
  engine::Node* painted = scene.CreateNode("painted");
  Tint* tint = painted->AddComponent<Tint>();
  float plain = 0;
  int calls = 0;
  auto count = [&] { ++calls; };
  TweenHandle move = Tween::MoveLocal(tile, {5, 5, 0}, 1).OnUpdate(count).OnComplete(count);
  TweenHandle fade = Tween::Fade(tint, 0, 1).OnComplete(count);
  // Getter and setter alone tell nothing about a node; SetTarget ties the tween to the life of
  // painted.
  TweenHandle linked = Tween::To([&] { return plain; }, [&](float v) { plain = v; }, 1.0f, 1).SetTarget(painted);
  TweenHandle other = Tween::MoveLocalX(node, 1, 1);
  Frames(10);
  int callsBefore = calls;

  scene.Destroy(parent);        // deferred to the end of the frame; the tile goes with its parent
  scene.Destroy(tint);          // the colour holder alone
  // Inactive at once, although the nodes themselves are freed later.
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  // Only the colour component was destroyed; this tween hangs on the node, which is still there.
  EXPECT_TRUE(linked.IsActive());
  float plainBefore = plain;
  scene.DestroyImmediate(painted);
  EXPECT_FALSE(linked.IsActive());
  // With the 10 frames before, this is enough for a one-second tween to finish.
  Frames(60);  // the move would write into a freed node here
  EXPECT_EQ(calls, callsBefore);
  EXPECT_EQ(plain, plainBefore);
  EXPECT_NEAR(node->LocalPosition().x, 1, 1e-5f);  // a tween of another node went on to its end
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(Tween::ActiveCount(scene), 0);
  move.Kill(true);  // the handle outlives the tween safely
  EXPECT_EQ(calls, callsBefore);
}

TEST_F(TweenTest, KillAllForANodeLeavesOthersAlone) {
  engine::Node* other = scene.CreateNode("other");
  Tint* tint = node->AddComponent<Tint>();
  int completed = 0;
  TweenHandle a = Tween::MoveLocal(node, {1, 1, 0}, 1).OnComplete([&] { ++completed; });
  TweenHandle b = Tween::ScaleLocal(node, 2, 1).OnComplete([&] { ++completed; });
  TweenHandle c = Tween::Fade(tint, 0, 1);
  TweenHandle d = Tween::MoveLocal(other, {1, 1, 0}, 1);
  engine::Sequence seq = Tween::NewSequence(scene);
  seq.Append(Tween::MoveLocalX(other, 3, 1)).Append(Tween::MoveLocalY(node, 3, 1));
  Frames(5);
  // The sequence counts as one, beside the move, the scale and the fade, whose target is a
  // component of the node. One part that moves the node is enough to end the whole sequence,
  // including its move of other.
  EXPECT_EQ(Tween::KillAll(node, true), 4);
  // Only two of the killed tweens have an OnComplete.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(node->LocalScale().x, 2);
  EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive() || seq.IsActive());
  EXPECT_TRUE(d.IsActive());
  EXPECT_EQ(Tween::KillAll(node), 0);
  EXPECT_EQ(Tween::KillAll(nullptr), 0);
}

TEST_F(TweenTest, DelayedCallAndCallbacksThatStartTweens) {
  int fired = 0;
  int frame = 0;
  Tween::DelayedCall(0.5f, [&] {
    ++fired;
    frame = static_cast<int>(scene.GetClock().FrameCount());
    // A tween started from a callback begins with the next frame.
    Tween::MoveLocalX(node, 1, 0.5f).SetEase(Ease::Linear);
  });
  Frames(30);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(frame, 30);
  // The callback ran in this very frame, yet the new tween has not moved anything.
  EXPECT_EQ(node->LocalPosition().x, 0);
  Frames(15);
  EXPECT_NEAR(node->LocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, TweensRunOnTheirTargetsScene) {
  engine::Scene second{"Second"};  // now the current scene
  float value = 0;
  TweenHandle h = Tween::To(node, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
  // Longer than the tween, so a tween placed on the current scene would have ended here.
  second.Step(1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(Tween::ActiveCount(second), 0);
  EXPECT_EQ(Tween::ActiveCount(scene), 1);
  // A step past the end must land on the end value and not beyond it.
  scene.Step(1);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(h.IsActive());
}

// A null target gives back an inactive handle, so callers can still chain on it.
TEST_F(TweenTest, NullTargetIsRefusedWithOneErrorLine) {
  engine::LogCapture log;
  EXPECT_FALSE(Tween::MoveLocal(nullptr, {1, 1, 0}, 1).IsActive());
  EXPECT_EQ(log.Count("", 'E'), 1);
}

}  // namespace

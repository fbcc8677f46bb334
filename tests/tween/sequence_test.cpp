/*
 * Plays sequences on a real scene, one Step at a time, and checks which callbacks ran, in what
 * order and in which frame. Mark makes callbacks that append a label and the current frame number
 * to events; Build assembles one sequence with appended, joined and inserted parts that several
 * tests share. Nothing plays until the scene steps, so a test can finish building first. Most
 * steps are 0.125 s, which a float holds exactly, so the times add up without rounding and the
 * frame numbers can be compared exactly.
 */
#include "engine/sequence.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::TweenHandle;

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    node = scene.CreateNode("tile");
  }
  // Records what happened and in which frame.
  std::function<void()> Mark(std::string what) {
    // The frame number is read when the callback fires, not when Mark is called. The label is
    // copied into the closure, but events and scene are reached through the fixture.
    return [this, what] { events.emplace_back(what, static_cast<int>(scene.GetClock().FrameCount())); };
  }
  // Drops the frame numbers, for tests where only the order matters.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.first);
    return out;
  }
  // 0.0 - 1.0 move x to 4, joined by a scale (0.0 - 0.5); 1.0 - 1.5 interval; a callback at 1.5;
  // 1.5 - 2.0 move x to 8; a value tween inserted at 0.25 (ends 0.75); a callback inserted at 0.1.
  Sequence Build() {
    // Captured by copy, so the setter keeps its own counter after Build has returned; a reference
    // would dangle.
    float v = 0;
    Sequence seq = Tween::NewSequence(scene);
    seq.Append(Tween::MoveLocalX(node, 4, 1).SetEase(Ease::Linear).OnComplete(Mark("moveA")))
        .Join(Tween::ScaleLocal(node, 2, 0.5f).OnComplete(Mark("scale")))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("call@1.5"))
        .Append(Tween::MoveLocalX(node, 8, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("moveB")))
        .Insert(0.25f, Tween::Value(0, 1, 0.5f, [v](float) mutable { v += 1; }).OnComplete(Mark("inserted@0.75")))
        .InsertCallback(0.1f, Mark("call@0.1"))
        .OnComplete(Mark("sequence"));
    return seq;
  }

  engine::Scene scene{"SequenceTest"};
  engine::Node* node = nullptr;
  std::vector<std::pair<std::string, int>> events;
};

TEST_F(SequenceTest, ItemsHappenAtTheirTimes) {
  Sequence seq = Build();
  // Only the appended parts add up here: 1 + 0.5 + 0.5. The joined and inserted tweens end at 0.5
  // and 0.75, inside that time, and do not lengthen it.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  for (int i = 0; i < 20; ++i) scene.Step(0.125f);
  // An item fires in the first frame that reaches its time: 0.1 is passed at 0.125 s, frame 1, and
  // 0.75 is reached in frame 6. The sequence's own completion shares frame 16 with its last move
  // and comes after it.
  const std::vector<std::pair<std::string, int>> expected = {
      {"call@0.1", 1}, {"scale", 4}, {"inserted@0.75", 6}, {"moveA", 8},
      {"call@1.5", 12}, {"moveB", 16}, {"sequence", 16},
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(node->LocalPosition().x, 8);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, OneLongFrameStillPlaysEverythingInTimeOrder) {
  Build();
  scene.Step(3);
  const std::vector<std::string> expected = {"call@0.1", "scale", "inserted@0.75", "moveA",
                                             "call@1.5", "moveB", "sequence"};
  EXPECT_EQ(Names(), expected);
}

TEST_F(SequenceTest, AppendedMoveStartsWhereThePreviousEnded) {
  Build();
  for (int i = 0; i < 14; ++i) scene.Step(0.125f);  // 1.75 s: half-way through the second move
  // The second move takes its start from where the first ended: 4 + (8 - 4) * 0.5 = 6. A start
  // read while building would be 0 and give 4 here.
  EXPECT_NEAR(node->LocalPosition().x, 6, 1e-5f);
  EXPECT_EQ(node->LocalScale().x, 2);
}

TEST_F(SequenceTest, KillCompletesTheRestInOrderOrStopsSilently) {
  Sequence a = Build();
  scene.Step(0.125f);
  // The callback at 0.1 has already run in the first frame, so completing must play only what is
  // left and not repeat it.
  a.Kill(true);
  const std::vector<std::string> expected = {"call@0.1", "scale", "inserted@0.75", "moveA",
                                             "call@1.5", "moveB", "sequence"};
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(node->LocalPosition().x, 8);

  events.clear();
  // The first sequence left x at 8; the second needs a fresh start and an empty event list.
  node->SetLocalPosition({0, 0, 0});
  Sequence b = Build();
  scene.Step(0.125f);
  b.Kill();
  float x = node->LocalPosition().x;
  // 3.75 s, well beyond the 2 s the sequence would have needed, so anything still playing would
  // show up in x or events.
  for (int i = 0; i < 30; ++i) scene.Step(0.125f);
  EXPECT_EQ(Names(), std::vector<std::string>{"call@0.1"});
  EXPECT_EQ(node->LocalPosition().x, x);
  EXPECT_FALSE(b.IsActive());
}

// Each loop moves x from 0 to 2 again. At 0.75 s the second loop is half done, so x is 1; a loop
// that started from the current value would stay at 2. The appended callback runs once per loop,
// OnComplete once after the third.
TEST_F(SequenceTest, LoopsReplayFromTheStartValues) {
  int calls = 0;
  Sequence seq = Tween::NewSequence(scene);
  seq.Append(Tween::MoveLocalX(node, 2, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetLoops(3)
      .OnComplete(Mark("done"));
  for (int i = 0; i < 6; ++i) scene.Step(0.125f);  // 0.75 s: half-way through the second loop
  EXPECT_NEAR(node->LocalPosition().x, 1, 1e-5f);
  EXPECT_EQ(calls, 1);
  for (int i = 0; i < 6; ++i) scene.Step(0.125f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_NEAR(node->LocalPosition().x, 2, 1e-5f);
}

TEST_F(SequenceTest, NestedSequenceAndDelays) {
  Sequence inner = Tween::NewSequence(scene);
  inner.AppendInterval(0.25f).AppendCallback(Mark("inner"));
  Sequence outer = Tween::NewSequence(scene);
  outer.AppendCallback(Mark("outer start"))
      .Append(inner)
      .Append(Tween::MoveLocalX(node, 1, 0.25f).SetDelay(0.25f).OnComplete(Mark("delayed move")))
      .SetDelay(0.5f);
  // Inner takes 0.25 s, and the move adds its own delay of 0.25 s and 0.25 s of motion. The delay
  // of the outer sequence itself is not part of its Duration, yet it shifts everything: the first
  // callback comes at 0.5 s, frame 4, and the move ends at 0.5 + 0.75 = 1.25 s, frame 10.
  EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
  for (int i = 0; i < 12; ++i) scene.Step(0.125f);
  const std::vector<std::pair<std::string, int>> expected = {{"outer start", 4}, {"inner", 6}, {"delayed move", 10}};
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, TweensInsideARunningSequenceAreItsOwn) {
  // Made on its own and handed over before the first step, which is still allowed.
  TweenHandle move = Tween::MoveLocalX(node, 4, 1);
  Sequence seq = Tween::NewSequence(scene);
  seq.Append(move);
  EXPECT_EQ(Tween::ActiveCount(scene), 1) << "the move is played by the sequence only";
  EXPECT_TRUE(move.IsActive());
  scene.Step(0.5f);

  // The three refused appends below log one error each and leave the running sequence and the
  // tweens as they were.
  engine::LogCapture log;
  Sequence other = Tween::NewSequence(scene);
  other.Append(move);                                    // already in a sequence
  TweenHandle late = Tween::MoveLocalY(node, 1, 1);
  // This step also sets late playing, which the next append depends on.
  scene.Step(0.1f);                                      // (the empty sequence ends here)
  EXPECT_FALSE(other.IsActive());
  Sequence third = Tween::NewSequence(scene);
  third.Append(late);                                    // already playing
  seq.Append(Tween::MoveLocalZ(node, 1, 1));             // the sequence has started
  EXPECT_EQ(log.Count("", 'E'), 3);
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  // Refusing late must not stop it: it goes on playing alone.
  EXPECT_TRUE(late.IsActive());
}

TEST_F(SequenceTest, ASequenceCannotEndUpInsideItself) {
  Sequence outer = Tween::NewSequence(scene);
  Sequence middle = Tween::NewSequence(scene);
  Sequence inner = Tween::NewSequence(scene);
  inner.Append(Tween::MoveLocalX(node, 4, 1).SetEase(Ease::Linear));
  middle.Append(inner);
  outer.Append(middle);
  engine::LogCapture log;
  // The first attempt closes the circle through two levels, the next through one, so the check has
  // to look deeper than direct parts.
  inner.Append(outer);  // outer holds middle, which holds inner
  middle.Append(outer);
  EXPECT_EQ(log.Count("cannot hold a sequence that holds it", 'E'), 2);
  scene.Step(0.5f);
  // The refused appends did not harm the nesting: the innermost move still runs, half-way to 4
  // after 0.5 s.
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 2);
  scene.Step(0.6f);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 4);
}

TEST_F(SequenceTest, SequenceDiesWhenATweenItStillPlaysLosesItsTarget) {
  engine::Node* first = scene.CreateNode("first");
  engine::Node* second = scene.CreateNode("second");
  Sequence seq = Tween::NewSequence(scene);
  seq.Append(Tween::MoveLocalX(first, 1, 0.5f))
      .Append(Tween::MoveLocalX(second, 1, 0.5f))
      .AppendCallback(Mark("end"))
      .OnComplete(Mark("sequence"));
  scene.Step(0.25f);
  // The second move has not begun yet, but its target is still needed later, and that is enough to
  // end the sequence without running any callback.
  scene.Destroy(second);
  scene.Step(0.25f);
  for (int i = 0; i < 8; ++i) scene.Step(0.25f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(seq.IsActive());

  // A target whose part is already played does not stop the sequence.
  engine::Node* a = scene.CreateNode("a");
  engine::Node* b = scene.CreateNode("b");
  Sequence ok = Tween::NewSequence(scene);
  ok.Append(Tween::MoveLocalX(a, 1, 0.25f)).Append(Tween::MoveLocalX(b, 1, 0.5f)).OnComplete(Mark("ok"));
  // Past the first move, which ends at 0.25 s, and half-way through the second, so only b still
  // matters when a is destroyed.
  scene.Step(0.5f);
  scene.Destroy(a);
  for (int i = 0; i < 4; ++i) scene.Step(0.25f);
  EXPECT_EQ(Names(), std::vector<std::string>{"ok"});
}

TEST_F(SequenceTest, TimeScaleZeroHoldsTheSequence) {
  Build();
  scene.GetClock().SetTimeScale(0);
  for (int i = 0; i < 20; ++i) scene.Step(0.125f);
  EXPECT_TRUE(events.empty());
  scene.GetClock().SetTimeScale(1);
  // If the 20 held frames had counted, this step would stand at 2.625 s and fire everything; only
  // 0.125 s has passed.
  scene.Step(0.125f);
  EXPECT_EQ(Names(), std::vector<std::string>{"call@0.1"});
}

}  // namespace

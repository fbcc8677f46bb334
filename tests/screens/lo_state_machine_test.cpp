/*
 * Checks a frame-driven state machine that is itself a state, with the same events and timer as
 * the states it holds. OnUpdateCallback updates the current state, or carries a running transition
 * one frame further. A transition fires when its condition returns true, and completes at once
 * unless its callback asks for more frames. States and transitions are local objects linked by
 * address, so the caller has to keep them alive. The tests mostly record events in one list and
 * compare it whole, because the order matters as much as the calls.
 */
#include "flow/lo_state_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/lo_transition.h"

namespace {

using namespace DAdodaDuda;

// States that write what happens to them into one journal.
struct Journal {
  std::vector<std::string> lines;
  // The handlers keep a pointer to this journal and a reference to the state, so both must outlive
  // the last callback. A null neighbour is written as "-".
  void Watch(LOState& s) {
    s.OnEnter.Subscribe([this, &s](IState* prev) { lines.push_back("enter " + s.Name() + " from " + (prev ? prev->Name() : "-")); });
    s.OnExit.Subscribe([this, &s](IState* next) { lines.push_back("exit " + s.Name() + " to " + (next ? next->Name() : "-")); });
    s.OnUpdate.Subscribe([this, &s](float) { lines.push_back("update " + s.Name()); });
  }
};

TEST(LOStateMachineTest, TransitionOrderAndTheFrameOfATransition) {
  Journal j;
  LOState idle("idle"), run("run");
  LOStateMachine machine("machine");
  j.Watch(idle);
  j.Watch(run);
  j.Watch(machine);
  machine.AddState(&idle);  // the first state becomes the default
  machine.AddState(&run);
  bool go = false;
  // The callback returns true when the transition is done. Counting down from 2, the first
  // transition frame leaves 1 and goes on, the second reaches 0 and finishes.
  int framesToFinish = 2;
  LOTransition t("go", &idle, &run, [&] { return go; });
  t.OnTransition = [&](float) { return --framesToFinish == 0; };
  idle.AddTransition(&t);

  machine.OnUpdateCallback(0.1f);  // default taken without entering it, then updated
  EXPECT_EQ(j.lines, (std::vector<std::string>{"update machine", "update idle"}));
  EXPECT_EQ(machine.CurrentState(), &idle);
  EXPECT_FLOAT_EQ(idle.Timer(), 0.1f);

  j.lines.clear();
  go = true;
  machine.OnUpdateCallback(0.1f);  // fires; first transition frame does not finish; idle not updated
  EXPECT_EQ(j.lines, (std::vector<std::string>{"update machine"}));
  EXPECT_EQ(machine.Status(), TransitionStatus::OnTransitioning);
  j.lines.clear();
  machine.OnUpdateCallback(0.1f);  // finishes: exit towards the target, then enter from the old state
  EXPECT_EQ(j.lines, (std::vector<std::string>{"exit idle to run", "enter run from idle"}));
  EXPECT_EQ(machine.CurrentState(), &run);
  // Leaving a state clears its timer; idle had collected 0.1 in the first frame.
  EXPECT_FLOAT_EQ(idle.Timer(), 0);
  EXPECT_FLOAT_EQ(machine.Timer(), 0.2f);  // the machine's own clock skips transition frames
}

TEST(LOStateMachineTest, TransitionsGroupByPriorityNewestFirst) {
  LOState s("s");
  LOTransition a("a", &s, &s, nullptr, 1), b("b", &s, &s, nullptr, 2), c("c", &s, &s, nullptr, 1),
      d("d", &s, &s, nullptr, 3), e("e", &s, &s, nullptr, 2);
  // Built step by step: a, then ab; c shares priority 1 and goes in front of a, giving cab; d is
  // appended, giving cabd; e goes in front of b, giving caebd. Adding a second time changes
  // nothing, and neither does the null below.
  for (LOTransition* t : {&a, &b, &c, &d, &e, &a}) s.AddTransition(t);
  s.AddTransition(nullptr);
  std::string order;
  for (ITransition* t : s.Transitions()) order += t->Name();
  EXPECT_EQ(order, "caebd");
  s.RemoveTransition("e");
  s.RemoveTransition(&c);
  order.clear();
  for (ITransition* t : s.Transitions()) order += t->Name();
  EXPECT_EQ(order, "abd");
}

// A priority not yet in the list opens a new group at the end, so toY with 7, added first, stays
// ahead of toX with 5. The number groups transitions but does not sort them, and the order of
// adding decides between groups.
TEST(LOStateMachineTest, FirstFiringTransitionInListOrderWins) {
  LOState from("from"), x("x"), y("y");
  LOStateMachine machine("m");
  machine.AddState(&from);
  machine.AddState(&x);
  machine.AddState(&y);
  LOTransition never("never", &from, &x);  // no condition: never fires
  LOTransition toX("toX", &from, &x, [] { return true; }, 5);
  LOTransition toY("toY", &from, &y, [] { return true; }, 7);
  from.AddTransition(&never);
  from.AddTransition(&toY);
  from.AddTransition(&toX);
  machine.OnUpdateCallback(0.016f);  // no transition callback: completes in the frame it fires
  EXPECT_EQ(machine.CurrentState(), &y);
}

TEST(LOStateMachineTest, StatesDefaultsAndLookups) {
  LOState a("a"), b("b"), c("c");
  b.SetTag("boss");
  LOStateMachine machine("m", &c);  // stored as default, not added
  EXPECT_EQ(machine.DefaultState(), &c);
  EXPECT_TRUE(machine.States().empty());
  machine.AddState(&a);
  EXPECT_EQ(machine.DefaultState(), &c);
  // Unlike the constructor, this call also adds the state to the machine, so the two states
  // counted are a and b, without c.
  machine.SetDefaultState(&b);
  EXPECT_EQ(machine.States().size(), 2u);
  EXPECT_EQ(b.Parent(), &machine);
  EXPECT_EQ(machine.GetStateWithTag("boss"), &b);
  EXPECT_EQ(machine.GetStateWithName("zz"), nullptr);

  machine.OnUpdateCallback(0.1f);  // b becomes current
  machine.RemoveState(&b);         // the current state is not removed
  EXPECT_EQ(machine.States().size(), 2u);
  machine.RemoveState("a");
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(machine.States().size(), 1u);
}

TEST(LOStateMachineTest, LateAndFixedStepsReachTheCurrentStateAfterTheMachine) {
  std::vector<std::string> calls;
  LOState s("s");
  LOStateMachine machine("m");
  machine.OnLateStep.Subscribe([&](float) { calls.push_back("m late"); });
  s.OnLateStep.Subscribe([&](float) { calls.push_back("s late"); });
  machine.OnFixedStep.Subscribe([&] { calls.push_back("m fixed"); });
  s.OnFixedStep.Subscribe([&] { calls.push_back("s fixed"); });
  machine.AddState(&s);
  // Logs only "m late". After the update has made s current, the machine's own subscribers still
  // run before those of s, for late and fixed steps alike.
  machine.OnLateStepCallback(0.1f);  // no current state before the first update
  machine.OnUpdateCallback(0.1f);
  machine.OnLateStepCallback(0.1f);
  machine.OnFixedStepCallback();
  EXPECT_EQ(calls, (std::vector<std::string>{"m late", "m late", "s late", "m fixed", "s fixed"}));
}

}  // namespace

/*
 * Implements a state that keeps a list of transitions and its own running time, and passes machine
 * callbacks on to its subscribers.
 */
#include "flow/lo_state.h"

#include <algorithm>

namespace DAdodaDuda {

LOState::LOState(std::string name) : _name(std::move(name)) {}

void LOState::AddTransition(ITransition* t) {
  if (!t || std::find(_transition.begin(), _transition.end(), t) != _transition.end()) return;
  // With priorities 5, 3, 3 a new 3 goes in at index 1, ahead of its equals; a new 4 finds no
  // equal and lands at the end.
  auto same = std::find_if(_transition.begin(), _transition.end(),
                           [t](ITransition* other) { return other->Priority() == t->Priority(); });
  _transition.insert(same, t);
}

void LOState::UpdateTransitionPriority(ITransition* t, int32_t priority) {
  if (!t) return;
  auto it = std::find(_transition.begin(), _transition.end(), t);
  if (it == _transition.end()) {
    t->SetPriority(priority);
    return;
  }
  // Placed again by the insertion rule under its new priority.
  _transition.erase(it);
  // The transition is out of the list by now, because AddTransition ignores one it already holds.
  t->SetPriority(priority);
  AddTransition(t);
}

void LOState::RemoveTransition(ITransition* t) {
  auto it = std::find(_transition.begin(), _transition.end(), t);
  if (it != _transition.end()) _transition.erase(it);
}

void LOState::RemoveTransition(const std::string& name) {
  auto it = std::find_if(_transition.begin(), _transition.end(), [&](ITransition* t) { return t->Name() == name; });
  if (it != _transition.end()) _transition.erase(it);
}

void LOState::OnEnterCallback(IState* prev) {
  // Reset before the handlers run, so they read a time of 0.
  _timer = 0;
  OnEnter(prev);
}

void LOState::OnExitCallback(IState* next) {
  OnExit(next);
  // Reset after the handlers, so they can still read how long the state ran.
  _timer = 0;
}

void LOState::OnUpdateCallback(float deltaTime) {
  // Added first, so update handlers read a time that includes this step.
  _timer += deltaTime;
  OnUpdate(deltaTime);
}

void LOState::OnLateStepCallback(float deltaTime) { OnLateStep(deltaTime); }

void LOState::OnFixedStepCallback() { OnFixedStep(); }

}  // namespace DAdodaDuda

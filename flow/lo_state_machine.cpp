/*
 * Splits an update into choosing a transition and stepping it, with _transitionStatus remembering
 * the phase between frames and _currentT naming the transition being stepped. Late and fixed steps
 * ignore that phase, so the state being left still receives them while a transition runs. States
 * are held as raw pointers that this code never deletes, so they must outlive their use here.
 */
#include "flow/lo_state_machine.h"

#include <algorithm>

#include "flow/lo_transition.h"

namespace DAdodaDuda {

LOStateMachine::LOStateMachine(std::string name, IState* defaultState)
    : LOState(std::move(name)), _defaultState(defaultState) {}

void LOStateMachine::OnUpdateCallback(float deltaTime) {
  if (_transitionStatus == TransitionStatus::OnTransitionReady) {
    LOState::OnUpdateCallback(deltaTime);
    if (!_currentState) _currentState = _defaultState;
    if (!_currentState) return;
    ITransition* fired = nullptr;
    // List order decides: once one trigger answers true, later ones are not evaluated.
    for (ITransition* t : _currentState->Transitions())
      if (t && t->isTransitionTrigger()) {
        fired = t;
        break;
      }
    if (!fired) {
      _currentState->OnUpdateCallback(deltaTime);
      return;
    }
    _currentT = fired;
    _transitionStatus = TransitionStatus::OnTransitioning;
  }
  // Also reached in the frame the trigger fired, so a transition without OnTransition switches
  // states within that call. While this answers false, neither the machine's own update nor the
  // current state's runs.
  if (!_currentT->TransitionCallback(deltaTime)) return;
  IState* from = _currentState;
  IState* to = _currentT->To();
  if (from) from->OnExitCallback(to);
  // Assigned between the two callbacks: the exit handler still sees the old state in
  // CurrentState(), the enter handler the new one. A null target leaves no current state, and the
  // next update falls back to the default.
  _currentState = to;
  if (to) to->OnEnterCallback(from);
  _currentT = nullptr;
  _transitionStatus = TransitionStatus::OnTransitionReady;
}

void LOStateMachine::OnLateStepCallback(float deltaTime) {
  LOState::OnLateStepCallback(deltaTime);
  if (_currentState) _currentState->OnLateStepCallback(deltaTime);
}

void LOStateMachine::OnFixedStepCallback() {
  LOState::OnFixedStepCallback();
  if (_currentState) _currentState->OnFixedStepCallback();
}

void LOStateMachine::SetDefaultState(IState* state) {
  AddState(state);
  _defaultState = state;
}

void LOStateMachine::AddState(IState* state) {
  if (!state || std::find(_states.begin(), _states.end(), state) != _states.end()) return;
  _states.push_back(state);
  state->SetParent(this);
  if (!_defaultState) _defaultState = state;
}

void LOStateMachine::RemoveState(IState* state) {
  // The current state is refused because the next update or step would still call through its
  // pointer.
  if (!state || state == _currentState) return;
  auto it = std::find(_states.begin(), _states.end(), state);
  if (it == _states.end()) return;
  _states.erase(it);
  state->SetParent(nullptr);
  // With A, B, C listed and A the default, removing A makes B the default.
  if (_defaultState == state) _defaultState = _states.empty() ? nullptr : _states.front();
}

// Only the first match is tried, under the pointer overload's refusals.
void LOStateMachine::RemoveState(const std::string& name) {
  auto it = std::find_if(_states.begin(), _states.end(), [&](IState* s) { return s->Name() == name; });
  if (it != _states.end()) RemoveState(*it);
}

IState* LOStateMachine::GetStateWithName(const std::string& name) const {
  auto it = std::find_if(_states.begin(), _states.end(), [&](IState* s) { return s->Name() == name; });
  return it == _states.end() ? nullptr : *it;
}

IState* LOStateMachine::GetStateWithTag(const std::string& tag) const {
  auto it = std::find_if(_states.begin(), _states.end(), [&](IState* s) { return s->Tag() == tag; });
  return it == _states.end() ? nullptr : *it;
}

}  // namespace DAdodaDuda

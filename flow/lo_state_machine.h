#pragma once
// A machine of the code-driven state machine, itself a state. Its owner calls OnUpdateCallback
// once a frame: with no transition running it updates itself, takes the default state as current
// when there is none (without entering it), and starts the first transition of the current state
// whose trigger fires (else updates the current state). A running transition is asked every frame
// until it completes; then the current state exits towards its target, and the target enters.
#include <string>
#include <vector>

#include "flow/lo_state.h"

namespace DAdodaDuda {

enum class TransitionStatus : int32_t { OnTransitionReady = 0, OnTransitioning = 1 };

class LOStateMachine : public LOState, public IStateMachine {
 public:
  // The default state is stored without being added to the list.
  LOStateMachine(std::string name, IState* defaultState = nullptr);

  void OnUpdateCallback(float deltaTime) override;
  void OnLateStepCallback(float deltaTime) override;
  void OnFixedStepCallback() override;

  IState* CurrentState() const override { return _currentState; }
  // Adds the state first.
  void SetDefaultState(IState* state) override;
  IState* DefaultState() const override { return _defaultState; }
  void AddState(IState* state) override;
  // Ignored when empty, current or absent; a removed default is replaced by the first state left.
  void RemoveState(IState* state) override;
  void RemoveState(const std::string& name);
  IState* GetStateWithName(const std::string& name) const override;
  IState* GetStateWithTag(const std::string& tag) const override;
  const std::vector<IState*>& States() const { return _states; }
  TransitionStatus Status() const { return _transitionStatus; }

 private:
  IState* _currentState = nullptr;
  IState* _defaultState = nullptr;
  std::vector<IState*> _states;
  TransitionStatus _transitionStatus = TransitionStatus::OnTransitionReady;
  ITransition* _currentT = nullptr;
};

}  // namespace DAdodaDuda

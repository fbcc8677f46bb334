#pragma once
// A transition of the code-driven state machine: fires when OnCondition answers true (never without
// one) and completes when OnTransition answers true (at once without one).
#include <functional>
#include <string>

#include "flow/lo_state.h"

namespace DAdodaDuda {

class LOTransition : public ITransition {
 public:
  static constexpr int32_t PRIORITYMAX = 255;

  std::function<bool(float)> OnTransition;
  std::function<bool()> OnCondition;

  LOTransition(std::string name, IState* fromState, IState* toState, std::function<bool()> trigger = nullptr,
               int32_t priority = 0);

  IState* From() const override { return _from; }
  void SetFrom(IState* s) override { _from = s; }
  IState* To() const override { return _to; }
  void SetTo(IState* s) override { _to = s; }
  const std::string& Name() const override { return _name; }
  int32_t Priority() const override { return _priority; }
  void SetPriority(int32_t p) override { _priority = p; }
  bool TransitionCallback(float f) override { return OnTransition ? OnTransition(f) : true; }
  bool isTransitionTrigger() override { return OnCondition ? OnCondition() : false; }

 private:
  IState* _from = nullptr;
  IState* _to = nullptr;
  std::string _name;
  int32_t _priority = 0;
};

}  // namespace DAdodaDuda

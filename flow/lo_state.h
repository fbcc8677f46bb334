#pragma once
// The code-driven hierarchical state machine: states, transitions and machines (a machine is also a
// state, so machines nest). Nothing here owns the states or transitions it is given: the owner
// keeps them alive for as long as they are registered.
//
// Sections: callback lists | interfaces | LOState.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace DAdodaDuda {

// ---- callback lists
// Callbacks called in the order they were subscribed; Subscribe returns the id for Unsubscribe.
template <class... Args>
class LOCallbackList {
 public:
  using Id = uint64_t;
  Id Subscribe(std::function<void(Args...)> f) {
    entries_.push_back({++last_, std::move(f)});
    return last_;
  }
  void Unsubscribe(Id id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) {
        entries_.erase(it);
        return;
      }
  }
  void operator()(Args... args) const {
    auto copy = entries_;
    for (const auto& e : copy)
      if (e.f) e.f(args...);
  }
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Id id;
    std::function<void(Args...)> f;
  };
  std::vector<Entry> entries_;
  Id last_ = 0;
};

class IState;
class IStateMachine;
class ITransition;

// ---- interfaces
class IState {
 public:
  virtual ~IState() = default;
  virtual const std::string& Name() const = 0;
  virtual void SetTag(std::string tag) = 0;
  virtual const std::string& Tag() const = 0;
  virtual IStateMachine* Parent() const = 0;
  virtual void SetParent(IStateMachine* parent) = 0;
  virtual float Timer() const = 0;
  virtual const std::vector<ITransition*>& Transitions() const = 0;
  virtual void AddTransition(ITransition* t) = 0;
  virtual void UpdateTransitionPriority(ITransition* t, int32_t priority) = 0;
  virtual void RemoveTransition(ITransition* t) = 0;
  virtual void RemoveTransition(const std::string& name) = 0;
  virtual void OnEnterCallback(IState* prev) = 0;
  virtual void OnExitCallback(IState* next) = 0;
  virtual void OnUpdateCallback(float deltaTime) = 0;
  virtual void OnLateStepCallback(float deltaTime) = 0;
  virtual void OnFixedStepCallback() = 0;
};

class IStateMachine {
 public:
  virtual ~IStateMachine() = default;
  virtual IState* CurrentState() const = 0;
  virtual void SetDefaultState(IState* state) = 0;
  virtual IState* DefaultState() const = 0;
  virtual void AddState(IState* state) = 0;
  virtual void RemoveState(IState* state) = 0;
  virtual IState* GetStateWithName(const std::string& name) const = 0;
  virtual IState* GetStateWithTag(const std::string& tag) const = 0;
};

class ITransition {
 public:
  virtual ~ITransition() = default;
  virtual IState* From() const = 0;
  virtual void SetFrom(IState* s) = 0;
  virtual IState* To() const = 0;
  virtual void SetTo(IState* s) = 0;
  virtual const std::string& Name() const = 0;
  virtual int32_t Priority() const = 0;
  virtual void SetPriority(int32_t p) = 0;
  // True once the transition has finished (called every frame while it runs).
  virtual bool TransitionCallback(float f) = 0;
  // True when the transition should start.
  virtual bool isTransitionTrigger() = 0;
};

// ---- LOState
class LOState : public IState {
 public:
  LOCallbackList<IState*> OnEnter;
  LOCallbackList<IState*> OnExit;
  LOCallbackList<float> OnUpdate;
  LOCallbackList<float> OnLateStep;
  LOCallbackList<> OnFixedStep;

  explicit LOState(std::string name);

  const std::string& Name() const override { return _name; }
  void SetTag(std::string tag) override { _tag = std::move(tag); }
  const std::string& Tag() const override { return _tag; }
  IStateMachine* Parent() const override { return _parent; }
  void SetParent(IStateMachine* parent) override { _parent = parent; }
  float Timer() const override { return _timer; }
  const std::vector<ITransition*>& Transitions() const override { return _transition; }
  // Ignored when empty or present; otherwise inserted just before the first transition with the
  // same priority, or appended when none has it.
  void AddTransition(ITransition* t) override;
  void UpdateTransitionPriority(ITransition* t, int32_t priority) override;
  void RemoveTransition(ITransition* t) override;
  void RemoveTransition(const std::string& name) override;
  void OnEnterCallback(IState* prev) override;
  void OnExitCallback(IState* next) override;
  void OnUpdateCallback(float deltaTime) override;
  void OnLateStepCallback(float deltaTime) override;
  void OnFixedStepCallback() override;

 protected:
  std::string _name;
  std::string _tag;
  IStateMachine* _parent = nullptr;
  float _timer = 0;
  std::vector<ITransition*> _transition;
};

}  // namespace DAdodaDuda

#pragma once
// Internals of the tweens (engine/tween.h, engine/sequence.h): the tween objects and the scene
// system that advances them. Only the tween sources include this.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/scene_system.h"
#include "engine/tween.h"

namespace engine {
class Component;
}

namespace engine::tween_detail {

// Times are kept in double so that a frame-stepped tween ends on the frame it should; ends and
// callback times within this margin of the clock count as reached.
constexpr double kTimeEpsilon = 1e-5;
constexpr double kForever = std::numeric_limits<double>::infinity();

struct Core : std::enable_shared_from_this<Core> {
  virtual ~Core() = default;

  // ---- settings ----
  Scene* scene = nullptr;
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  TweenTime timeMode = TweenTime::Game;
  bool paused = false;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  // What the tween dies with: a node (its target) and/or the component holding the value.
  bool hasTarget = false;
  Handle<Node> target;
  bool hasHolder = false;
  Handle<Component> holder;

  // ---- state ----
  double time = 0;  // played so far, delay included
  bool started = false;
  bool done = false;
  bool killed = false;
  bool completing = false;
  std::weak_ptr<Core> parent;  // the sequence playing it
  bool inSequence = false;

  bool Gone() const { return done || killed; }
  bool Active() const;
  virtual bool TargetsAlive() const;
  virtual bool Targets(const Node* node) const;
  virtual double LoopLength() const { return duration; }
  double TotalLength() const;  // delay + loops; kForever for endless loops

  // Plays up to `t` seconds from the tween's own start (forward only).
  virtual void GotoTime(double t);
  // Back to the state before the first frame, the value back at its start (sequence loops).
  virtual void Rewind();
  void Kill(bool complete);

 protected:
  virtual void Begin() {}
  virtual void Apply(float /*eased*/) {}
  // Where one loop stands at `local` seconds past the delay.
  void Position(double local, bool& end, int& loop, double& inLoop) const;
  void ApplyProgress(double inLoop, int loop);
  // After a step: the update callback, then, when the step reached the end and nothing killed the
  // tween meanwhile, done and the completion callback. Callbacks run from copies, so one may
  // replace or clear itself.
  void NotifyStep(bool end);
};

template <class V>
struct ValueCore : Core {
  std::function<V()> get;
  std::function<void(V)> set;
  V from{};
  V to{};
  bool fixedFrom = false;

  void Begin() override {
    if (!fixedFrom && get) from = get();
  }
  void Apply(float eased) override {
    if (set && TargetsAlive()) set(Mix(from, to, eased));
  }
  static V Mix(V a, V b, float t);
};

struct SequenceCore : Core {
  struct Item {
    double start = 0;
    std::shared_ptr<Core> tween;       // or
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Item> items;
  double length = 0;
  double lastStart = 0;
  double position = 0;  // within the current loop
  long long loop = 0;
  bool loopBegun = false;

  bool TargetsAlive() const override;
  bool Targets(const Node* node) const override;
  double LoopLength() const override { return length; }
  void GotoTime(double t) override;
  void Rewind() override;

  bool Add(double at, const std::shared_ptr<Core>& tween);

 private:
  void AdvanceTo(double pos);
  void PlayAt(double pos);
  void RewindItems();
};

class TweenSystem : public SceneSystem {
 public:
  void Tick(Scene& scene, float gameDelta, float realDelta) override;

  void Add(std::shared_ptr<Core> core);
  // Takes a tween out of the list (it joined a sequence).
  void Remove(const Core* core);
  int Count() const;
  int KillAll(const Node* node, bool complete);

 private:
  std::vector<std::shared_ptr<Core>> tweens_;
  std::vector<std::shared_ptr<Core>> added_;  // created while ticking
  bool ticking_ = false;
};

}  // namespace engine::tween_detail

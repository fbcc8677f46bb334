/*
 * Builds tweens and advances them frame by frame. The factories fill a Core and hand it to the
 * scene's TweenSystem, whose Tick moves it on through GotoTime: that begins the tween after its
 * delay, maps the time to a loop and a progress, applies the eased value and then runs the
 * callbacks. The system's lists own the cores while handles hold weak pointers, so a handle goes
 * dead once its core is dropped. Callbacks may create, kill or edit tweens in the middle of a
 * tick, which is why the lists and end marks are updated in a fixed order.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/color_holder.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/tween_internal.h"

namespace engine {

namespace tween_detail {

// ---- Core ----

bool Core::Active() const {
  if (Gone() || !TargetsAlive()) return false;
  if (!inSequence) return true;
  // Inside a sequence a tween is active only while every sequence above it is; the weak parent is
  // empty once its sequence is gone.
  auto p = parent.lock();
  return p && p->Active();
}

// The flags tell a tween that never had a target, which counts as alive, from one whose target has
// gone. A pending destroy request already counts as gone, also when it is on the node of the
// holding component.
bool Core::TargetsAlive() const {
  if (hasTarget) {
    Node* n = target.Get();
    if (!n || n->IsDestroyRequested()) return false;
  }
  if (hasHolder) {
    Component* c = holder.Get();
    if (!c || c->IsDestroyRequested() || c->GetNode().IsDestroyRequested()) return false;
  }
  return true;
}

bool Core::Targets(const Node* node) const {
  if (!node) return false;
  if (hasTarget && target.Get() == node) return true;
  if (hasHolder) {
    Component* c = holder.Get();
    if (c && &c->GetNode() == node) return true;
  }
  return false;
}

// The delay counts once, not per loop: delay 0.2, length 0.5 and 3 loops give 1.7 s.
double Core::TotalLength() const {
  if (loops < 0) return kForever;
  return delay + LoopLength() * std::max(loops, 1);
}

// Takes the time since the delay. With length 0.5 and 3 loops, 1.2 gives loop 2 at 0.2, and 1.5 or
// more gives the end.
void Core::Position(double local, bool& end, int& loop, double& inLoop) const {
  double d = LoopLength();
  int n = loops < 0 ? -1 : std::max(loops, 1);
  // Avoids dividing by a zero length below; such a tween ends at once, even with endless loops.
  if (d <= kTimeEpsilon) {
    end = true;
    loop = n < 0 ? 0 : n - 1;
    inLoop = d;
    return;
  }
  // The end is reported as the last loop at full length. As the next loop at 0 it would throw a
  // Restart tween back to its start value.
  if (n > 0 && local >= d * n - kTimeEpsilon) {
    end = true;
    loop = n - 1;
    inLoop = d;
    return;
  }
  end = false;
  double whole = std::floor(local / d);
  inLoop = local - whole * d;
  // Only the parity of the loop matters for endless tweens; keep the count in range.
  loop = n < 0 ? static_cast<int>(std::fmod(whole, 2.0)) : static_cast<int>(whole);
}

void Core::ApplyProgress(double inLoop, int loop) {
  double d = LoopLength();
  double p = d > 0 ? std::clamp(inLoop / d, 0.0, 1.0) : 1.0;
  // Progress is mirrored before easing, so the way back retraces the same curve: 0.2 in loop 1
  // becomes 0.8. With two loops the tween ends at its start value.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
  Apply(Evaluate(ease, static_cast<float>(p)));
}

// Takes an absolute time that includes the delay, not a step. During the delay only the time is
// stored: nothing is applied and no callback runs.
void Core::GotoTime(double t) {
  if (Gone()) return;
  time = t;
  if (t < delay - kTimeEpsilon) return;
  // Begin runs once per play; Rewind clears the flag so that it runs again.
  if (!started) {
    started = true;
    Begin();
  }
  bool end = false;
  int loop = 0;
  double inLoop = 0;
  Position(std::max(0.0, t - delay), end, loop, inLoop);
  ApplyProgress(inLoop, loop);
  NotifyStep(end);
}

// Each callback is copied before the call, because it may replace itself through a handle and
// would otherwise be destroyed while running.
void Core::NotifyStep(bool end) {
  if (onUpdate) {
    auto cb = onUpdate;
    cb();
  }
  // onUpdate may have killed or completed the tween; going on would run onComplete after a kill,
  // or a second time.
  if (Gone() || !end) return;
  // Set before onComplete, so that inside the callback the tween already counts as finished and a
  // Kill there does nothing.
  done = true;
  if (onComplete) {
    auto cb = onComplete;
    cb();
  }
}

void Core::Rewind() {
  // Only a started tween has a start value to write back. No callback runs, and a killed tween
  // stays killed.
  if (started && !killed && TargetsAlive()) Apply(Evaluate(ease, 0));
  started = false;
  done = false;
  time = 0;
}

// A plain kill, or one whose target has gone, only sets the mark. Completing jumps to the end
// through GotoTime, so onUpdate runs as well as onComplete; the completing flag makes a further
// Kill from those callbacks return at once.
void Core::Kill(bool complete) {
  if (Gone() || completing) return;
  if (!complete || !TargetsAlive()) {
    killed = true;
    return;
  }
  completing = true;
  if (loops < 0) {
    // An endless tween ends its current loop.
    double d = LoopLength();
    double local = std::max(0.0, time - delay);
    double current = d > kTimeEpsilon ? std::floor(local / d) : 0;
    // Makes the tween finite, so that TotalLength has an end: with length 0.5 and 1.2 s played
    // after the delay, current is 2, loops becomes 3 and the last loop ends at 1.5. The cap keeps
    // the count within int.
    loops = static_cast<int>(std::min(current + 1, 1e9));
  }
  GotoTime(TotalLength());
  completing = false;
  if (!Gone()) done = true;
}

// ---- values ----

template <>
float ValueCore<float>::Mix(float a, float b, float t) {
  return Lerp(a, b, t);
}
template <>
Vec2 ValueCore<Vec2>::Mix(Vec2 a, Vec2 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
template <>
Vec3 ValueCore<Vec3>::Mix(Vec3 a, Vec3 b, float t) {
  return Lerp(a, b, t);
}
template <>
Color ValueCore<Color>::Mix(Color a, Color b, float t) {
  return Lerp(a, b, t);
}

// ---- the scene system ----

void TweenSystem::Tick(Scene& /*scene*/, float gameDelta, float realDelta) {
  // While this is set, Add collects into added_ and Remove does nothing, so the index below stays
  // valid when callbacks create or move tweens.
  ticking_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // A copy of the pointer, so the core lives through its own callbacks.
    std::shared_ptr<Core> core = tweens_[i];
    if (core->Gone() || core->inSequence) continue;
    if (!core->TargetsAlive()) {
      core->killed = true;  // its target is gone: no callbacks
      continue;
    }
    if (core->paused) continue;
    float dt = core->timeMode == TweenTime::Game ? gameDelta : realDelta;
    // At time scale 0 a game-time tween is skipped altogether, so not even onUpdate runs.
    if (dt <= 0) continue;
    core->GotoTime(core->time + dt);
  }
  ticking_ = false;
  auto finished = [](const std::shared_ptr<Core>& c) { return c->Gone() || c->inSequence; };
  // Drops cores that ended or moved into a sequence during the tick. added_ is filtered too, since
  // a callback can create a tween and kill or append it right away; the others join last and first
  // move on the next tick.
  std::erase_if(tweens_, finished);
  std::erase_if(added_, finished);
  for (auto& c : added_) tweens_.push_back(std::move(c));
  added_.clear();
}

void TweenSystem::Add(std::shared_ptr<Core> core) { (ticking_ ? added_ : tweens_).push_back(std::move(core)); }

void TweenSystem::Remove(const Core* core) {
  if (ticking_) return;  // marked inSequence; dropped after the tick
  auto same = [core](const std::shared_ptr<Core>& c) { return c.get() == core; };
  std::erase_if(tweens_, same);
  std::erase_if(added_, same);
}

// Paused tweens and those still in their delay count too. Reading both lists lets a callback see
// tweens created in the same tick.
int TweenSystem::Count() const {
  int n = 0;
  for (const auto* list : {&tweens_, &added_})
    for (const auto& c : *list)
      if (!c->inSequence && !c->Gone() && c->TargetsAlive()) ++n;
  return n;
}

int TweenSystem::KillAll(const Node* node, bool complete) {
  // Matches are collected before the first Kill: with complete set, callbacks run and may add
  // tweens, which would invalidate a loop over the lists.
  std::vector<std::shared_ptr<Core>> hit;
  for (const auto* list : {&tweens_, &added_})
    for (const auto& c : *list)
      if (!c->inSequence && !c->Gone() && c->Targets(node)) hit.push_back(c);
  for (auto& c : hit) c->Kill(complete);
  return static_cast<int>(hit.size());
}

}  // namespace tween_detail

using tween_detail::Core;
using tween_detail::TweenSystem;
using tween_detail::ValueCore;

// ---- handles ----

TweenHandle::TweenHandle(std::shared_ptr<Core> core) : core_(core) {}

bool TweenHandle::IsActive() const {
  auto c = Lock();
  return c && c->Active();
}

bool TweenHandle::IsPlaying() const {
  // started stays false during the delay, so a waiting tween is active but not playing.
  auto c = Lock();
  return c && c->Active() && c->started && !c->paused;
}

float TweenHandle::Duration() const {
  auto c = Lock();
  return c ? static_cast<float>(c->LoopLength()) : 0.0f;
}

float TweenHandle::Elapsed() const {
  auto c = Lock();
  return c ? static_cast<float>(c->time) : 0.0f;
}

namespace {
// All setters go through here; on an empty or expired handle, or a tween that has ended, the edit
// is silently dropped.
template <class F>
void Edit(const std::weak_ptr<Core>& weak, F&& f) {
  if (auto c = weak.lock(); c && !c->Gone()) f(*c);
}
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  Edit(core_, [&](Core& c) { c.ease = ease; });
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  Edit(core_, [&](Core& c) { c.delay = std::max(0.0f, seconds); });
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  Edit(core_, [&](Core& c) {
    // Any negative count is stored as -1, endless; 0 becomes 1.
    c.loops = loops < 0 ? -1 : std::max(loops, 1);
    c.loopType = type;
  });
  return *this;
}

TweenHandle& TweenHandle::SetTimeMode(TweenTime mode) {
  Edit(core_, [&](Core& c) { c.timeMode = mode; });
  return *this;
}

TweenHandle& TweenHandle::SetTarget(Node* node) {
  Edit(core_, [&](Core& c) {
    // A null node unties the tween from its node; a tie to a colour component stays. The scene
    // that runs the tween does not change.
    c.hasTarget = node != nullptr;
    c.target = node;
  });
  return *this;
}

TweenHandle& TweenHandle::SetPaused(bool paused) {
  Edit(core_, [&](Core& c) { c.paused = paused; });
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  Edit(core_, [&](Core& c) { c.onUpdate = std::move(callback); });
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  Edit(core_, [&](Core& c) { c.onComplete = std::move(callback); });
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (auto c = Lock()) c->Kill(complete);
}

// ---- factories ----

namespace {

// Last step of the factories other than NewSequence. Without a scene nothing would advance the
// core, so it is dropped and the caller gets an empty handle.
TweenHandle Launch(Scene* scene, std::shared_ptr<Core> core, float duration, Node* target, Component* holder) {
  if (!scene) {
    Log::E("Tween: there is no scene to run the tween on");
    return {};
  }
  core->scene = scene;
  // A negative length becomes 0; the tween then ends on its first step after the delay.
  core->duration = std::max(0.0f, duration);
  if (target) {
    core->hasTarget = true;
    core->target = target;
  }
  if (holder) {
    core->hasHolder = true;
    core->holder = holder;
  }
  // Added once its fields are set. The system's list keeps the core alive, as the returned handle
  // is only weak.
  scene->GetOrAddSystem<TweenSystem>().Add(core);
  return TweenHandle::FromCore(std::move(core));
}

// The node and colour factories capture raw pointers in get and set, so they must pass the same
// object as target or holder: that tie stops the tween once the object is gone.
template <class V>
TweenHandle ValueTween(Scene* scene, std::function<V()> get, std::function<void(V)> set, V to, float duration,
                       Node* target, Component* holder = nullptr) {
  auto core = std::make_shared<ValueCore<V>>();
  core->get = std::move(get);
  core->set = std::move(set);
  core->to = to;
  return Launch(scene, std::move(core), duration, target, holder);
}

bool NeedNode(const Node* node, const char* what) {
  if (node) return true;
  Log::E("Tween: {0} was given no node", what);
  return false;
}

// Changes a copy of v; axis 0 is x, 1 is y and any other value z.
Vec3 WithAxis(Vec3 v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
  return v;
}

float Axis(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Each step reads the position afresh and changes one axis, so X and Y moves can run together on a
// node: at (1, 2, 3), axis 1 with value 5 writes (1, 5, 3).
TweenHandle MoveAxis(Node* node, int axis, float to, float duration) {
  return ValueTween<float>(
      &node->GetScene(), [node, axis] { return Axis(node->LocalPosition(), axis); },
      [node, axis](float v) { node->SetLocalPosition(WithAxis(node->LocalPosition(), axis, v)); }, to, duration,
      node);
}

// For a holder that is not a component, component becomes null: the tween runs on the current
// scene without a tie, so the holder has to outlive it.
Scene* HolderScene(ColorHolder* holder, Component*& component) {
  component = dynamic_cast<Component*>(holder);
  return component ? &component->GetScene() : Scene::Current();
}

}  // namespace

TweenHandle TweenHandle::FromCore(std::shared_ptr<tween_detail::Core> core) { return TweenHandle(std::move(core)); }

TweenHandle Tween::MoveLocal(Node* node, Vec3 to, float duration) {
  if (!NeedNode(node, "MoveLocal")) return {};
  return ValueTween<Vec3>(
      &node->GetScene(), [node] { return node->LocalPosition(); }, [node](Vec3 v) { node->SetLocalPosition(v); },
      to, duration, node);
}

TweenHandle Tween::MoveLocalX(Node* node, float to, float duration) {
  return NeedNode(node, "MoveLocalX") ? MoveAxis(node, 0, to, duration) : TweenHandle();
}

TweenHandle Tween::MoveLocalY(Node* node, float to, float duration) {
  return NeedNode(node, "MoveLocalY") ? MoveAxis(node, 1, to, duration) : TweenHandle();
}

TweenHandle Tween::MoveLocalZ(Node* node, float to, float duration) {
  return NeedNode(node, "MoveLocalZ") ? MoveAxis(node, 2, to, duration) : TweenHandle();
}

TweenHandle Tween::Move(Node* node, Vec3 worldTo, float duration) {
  if (!NeedNode(node, "Move")) return {};
  return ValueTween<Vec3>(
      &node->GetScene(), [node] { return node->Position(); }, [node](Vec3 v) { node->SetPosition(v); }, worldTo,
      duration, node);
}

TweenHandle Tween::ScaleLocal(Node* node, Vec3 to, float duration) {
  if (!NeedNode(node, "ScaleLocal")) return {};
  return ValueTween<Vec3>(
      &node->GetScene(), [node] { return node->LocalScale(); }, [node](Vec3 v) { node->SetLocalScale(v); }, to,
      duration, node);
}

TweenHandle Tween::ScaleLocal(Node* node, float to, float duration) { return ScaleLocal(node, Vec3(to, to, to), duration); }

// Writes all of the colour, alpha included, so together with a Fade on the same holder both write
// the alpha.
TweenHandle Tween::ColorTo(ColorHolder* holder, Color to, float duration) {
  if (!holder) {
    Log::E("Tween: ColorTo was given no colour holder");
    return {};
  }
  Component* component = nullptr;
  Scene* scene = HolderScene(holder, component);
  return ValueTween<Color>(
      scene, [holder] { return holder->GetColor(); }, [holder](Color c) { holder->SetColor(c); }, to, duration,
      nullptr, component);
}

TweenHandle Tween::Fade(ColorHolder* holder, float alpha, float duration) {
  if (!holder) {
    Log::E("Tween: Fade was given no colour holder");
    return {};
  }
  Component* component = nullptr;
  Scene* scene = HolderScene(holder, component);
  // Only the alpha moves, so a colour set meanwhile by someone else is kept.
  return ValueTween<float>(
      scene, [holder] { return holder->GetColor().a; },
      [holder](float a) {
        Color c = holder->GetColor();
        c.a = a;
        holder->SetColor(c);
      },
      alpha, duration, nullptr, component);
}

TweenHandle Tween::AnchorPos(Node* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                             float duration) {
  Scene* scene = owner ? &owner->GetScene() : Scene::Current();
  return ValueTween<Vec2>(scene, std::move(get), std::move(set), to, duration, owner);
}

TweenHandle Tween::AnchorPosX(Node* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, float x,
                              float duration) {
  Scene* scene = owner ? &owner->GetScene() : Scene::Current();
  return ValueTween<float>(
      scene, [get] { return get().x; },
      [get, set](float v) {
        // Read again on each step, so changes made to y meanwhile are kept.
        Vec2 p = get();
        p.x = v;
        set(p);
      },
      x, duration, owner);
}

// Without a target nothing ends the tween early by itself; what get and set capture has to stay
// valid until it ends or is killed.
TweenHandle Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return ValueTween<float>(Scene::Current(), std::move(get), std::move(set), to, duration, nullptr);
}

TweenHandle Tween::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration) {
  return ValueTween<Vec2>(Scene::Current(), std::move(get), std::move(set), to, duration, nullptr);
}

TweenHandle Tween::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration) {
  return ValueTween<Vec3>(Scene::Current(), std::move(get), std::move(set), to, duration, nullptr);
}

TweenHandle Tween::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  return ValueTween<Color>(Scene::Current(), std::move(get), std::move(set), to, duration, nullptr);
}

namespace {
Scene* TargetScene(Node* target) { return target ? &target->GetScene() : Scene::Current(); }
}  // namespace

TweenHandle Tween::To(Node* target, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration) {
  return ValueTween<float>(TargetScene(target), std::move(get), std::move(set), to, duration, target);
}

TweenHandle Tween::To(Node* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                      float duration) {
  return ValueTween<Vec2>(TargetScene(target), std::move(get), std::move(set), to, duration, target);
}

TweenHandle Tween::To(Node* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                      float duration) {
  return ValueTween<Vec3>(TargetScene(target), std::move(get), std::move(set), to, duration, target);
}

TweenHandle Tween::To(Node* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration) {
  return ValueTween<Color>(TargetScene(target), std::move(get), std::move(set), to, duration, target);
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> update) {
  auto core = std::make_shared<ValueCore<float>>();
  core->from = from;
  // There is no getter here, so the start value is marked as already given.
  core->fixedFrom = true;
  core->to = to;
  core->set = std::move(update);
  return Launch(Scene::Current(), std::move(core), duration, nullptr, nullptr);
}

// A plain Core of length 0: time runs through the delay, then the first step is also the end and
// runs onComplete. Even with delay 0 the callback waits for a tick instead of running inside this
// call.
TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback) {
  auto core = std::make_shared<Core>();
  core->delay = std::max(0.0f, delay);
  core->onComplete = std::move(callback);
  return Launch(Scene::Current(), std::move(core), 0, nullptr, nullptr);
}

Sequence Tween::NewSequence() {
  Scene* scene = Scene::Current();
  if (!scene) {
    Log::E("Tween: there is no scene to run the sequence on");
    return {};
  }
  return NewSequence(*scene);
}

// The sequence joins the scene's list while still empty. Tweens marked inSequence are skipped by
// Tick, so they are not advanced twice.
Sequence Tween::NewSequence(Scene& scene) {
  auto core = std::make_shared<tween_detail::SequenceCore>();
  core->scene = &scene;
  scene.GetOrAddSystem<TweenSystem>().Add(core);
  return Sequence(core);
}

// Searches the node's own scene only; a tween run by another scene and tied to this node through
// SetTarget is not found.
int Tween::KillAll(Node* node, bool complete) {
  if (!node) return 0;
  auto* system = node->GetScene().FindSystem<TweenSystem>();
  return system ? system->KillAll(node, complete) : 0;
}

int Tween::ActiveCount(Scene& scene) {
  // A scene without a tween system has no tweens to count, hence 0.
  auto* system = scene.FindSystem<TweenSystem>();
  return system ? system->Count() : 0;
}

}  // namespace engine

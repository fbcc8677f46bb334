#include "engine/routine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/component.h"
#include "engine/log.h"

namespace engine {

namespace {
uint64_t g_frameSerial = 1;
// A timed wait counts as over when less than this is left (fixed steps of 1/60 don't add up to
// whole seconds exactly in floating point).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

namespace detail {

uint64_t FrameSerial() { return g_frameSerial; }
void AdvanceFrameSerial() { ++g_frameSerial; }

struct RoutineEntry {
  RoutineCoro root;
  Handle<Component> owner;
  Component* ownerKey = nullptr;  // identity only, never dereferenced
  bool stopped = false;
  bool finished = false;
  bool executing = false;

  ~RoutineEntry() {
    if (root) root.destroy();
  }
};

namespace {
RoutinePromise& Leaf(RoutineCoro root) {
  RoutinePromise* p = &root.promise();
  while (p->child) p = &p->child.promise();
  return *p;
}

void BeginWait(RoutineCoro h, WaitKind kind, double seconds) {
  auto& p = h.promise();
  p.wait = kind;
  p.remaining = seconds;
  p.suspendSerial = FrameSerial();
}
}  // namespace

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineCoro self) noexcept {
  auto& p = self.promise();
  if (p.parent) {
    auto parent = RoutineCoro::from_address(p.parent.address());
    parent.promise().child = {};
    return parent;  // the awaiting routine goes on at once
  }
  return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
  Log::E("A routine threw an exception");
  std::abort();
}

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (coro_) coro_.destroy();
    coro_ = o.coro_;
    o.coro_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (coro_) coro_.destroy();
}

bool Routine::Done() const { return !coro_ || coro_.done(); }

Routine::Awaiter::~Awaiter() {
  // Destroying the parent's frame while it waits destroys the nested routine with it.
  if (child) child.destroy();
}

bool Routine::Awaiter::await_ready() const noexcept { return !child || child.done(); }

std::coroutine_handle<> Routine::Awaiter::await_suspend(detail::RoutineCoro parent) noexcept {
  parent.promise().child = child;
  parent.promise().wait = detail::WaitKind::None;
  child.promise().parent = parent;
  return child;  // run the nested routine up to its first wait
}

void NextFrame::await_suspend(detail::RoutineCoro h) const noexcept {
  detail::BeginWait(h, detail::WaitKind::NextFrame, 0);
}

void WaitSeconds::await_suspend(detail::RoutineCoro h) const noexcept {
  detail::BeginWait(h, detail::WaitKind::GameSeconds, seconds);
}

void WaitRealSeconds::await_suspend(detail::RoutineCoro h) const noexcept {
  detail::BeginWait(h, detail::WaitKind::RealSeconds, seconds);
}

void WaitUntil::await_suspend(detail::RoutineCoro h) {
  detail::BeginWait(h, detail::WaitKind::Until, 0);
  h.promise().until = condition;
}

bool RoutineHandle::IsRunning() const {
  auto e = entry_.lock();
  return e && !e->stopped && !e->finished;
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  // Frames are destroyed outside the vector: a local's destructor may reach back here.
  auto entries = std::move(entries_);
  entries_.clear();
  entries.clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  auto e = std::make_shared<detail::RoutineEntry>();
  e->root = routine.Release();
  e->owner = &owner;
  e->ownerKey = &owner;
  entries_.push_back(e);
  Resume(*e);
  RoutineHandle h(e);
  // During a tick the ticking loop walks entries_ by index: compacting now would shift the entries
  // it has not reached yet; the tick compacts when it is over.
  if ((e->finished || e->stopped) && !ticking_) Compact();
  return h;
}

void RoutineScheduler::Resume(detail::RoutineEntry& e) {
  auto& leaf = detail::Leaf(e.root);
  leaf.wait = detail::WaitKind::None;
  leaf.until = nullptr;
  auto coro = detail::RoutineCoro::from_promise(leaf);
  e.executing = true;
  coro.resume();
  e.executing = false;
  if (e.root.done()) e.finished = true;
}

void RoutineScheduler::Stop(Component& owner, const RoutineHandle& handle) {
  auto e = handle.entry_.lock();
  if (!e || e->ownerKey != &owner || e->stopped || e->finished) return;
  e->stopped = true;
  if (!e->executing && !ticking_) Compact();
}

void RoutineScheduler::StopAll(Component& owner) {
  bool any = false;
  for (auto& e : entries_) {
    if (e->ownerKey == &owner && !e->stopped && !e->finished) {
      e->stopped = true;
      any = true;
    }
  }
  if (any && !ticking_) Compact();
}

void RoutineScheduler::Compact() {
  // Entries still executing (a routine that stopped itself) are destroyed once they suspend.
  std::vector<std::shared_ptr<detail::RoutineEntry>> dead;
  auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) {
    return e->executing || !(e->stopped || e->finished);
  });
  std::move(keep, entries_.end(), std::back_inserter(dead));
  entries_.erase(keep, entries_.end());
  dead.clear();
}

void RoutineScheduler::Tick(float gameDelta, float realDelta) {
  ++ticking_;
  uint64_t serial = detail::FrameSerial();
  // Routines started during the tick wait for the next frame: their serial is this frame's.
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::shared_ptr<detail::RoutineEntry> e = entries_[i];
    if (e->stopped || e->finished) continue;
    if (!e->owner) {
      e->stopped = true;
      continue;
    }
    auto& leaf = detail::Leaf(e->root);
    if (leaf.suspendSerial >= serial) continue;
    bool ready = false;
    switch (leaf.wait) {
      case detail::WaitKind::None:
      case detail::WaitKind::NextFrame:
        ready = true;
        break;
      case detail::WaitKind::GameSeconds:
        leaf.remaining -= gameDelta;
        ready = leaf.remaining <= kTimeEpsilon;
        break;
      case detail::WaitKind::RealSeconds:
        leaf.remaining -= realDelta;
        ready = leaf.remaining <= kTimeEpsilon;
        break;
      case detail::WaitKind::Until:
        ready = !leaf.until || leaf.until();
        break;
    }
    if (ready && !e->stopped) Resume(*e);
  }
  --ticking_;
  if (!ticking_) Compact();
}

int RoutineScheduler::RunningCount() const {
  int n = 0;
  for (const auto& e : entries_)
    if (!e->stopped && !e->finished) ++n;
  return n;
}

}  // namespace engine

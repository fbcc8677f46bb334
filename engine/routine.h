#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by its scene once a frame,
// after the components' Update.
//
//   engine::Routine Blink() {
//     co_await engine::WaitSeconds{0.5f};    // game time: scaled, stands still at time scale 0
//     co_await engine::NextFrame{};
//     co_await engine::WaitRealSeconds{1};   // real time
//     co_await engine::WaitUntil{[&] { return ready; }};
//     co_await Other();                      // a nested routine; resumes here when it ends
//   }
//   auto h = component->StartRoutine(Blink());   // runs at once up to its first wait
//
// A routine ends when it returns, when its owner stops it (StopRoutine, StopAllRoutines), when the
// owner's node stops being active in the hierarchy, or when the owner is destroyed. Stopping a
// suspended routine destroys its frame (and its locals) at once; a routine that stops itself is
// destroyed as soon as it suspends or returns. Every wait lasts at least until the next frame,
// except WaitUntil whose condition already holds.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;

// Serial number of the frame being stepped (raised by Scene::Step); a wait that began in a frame is
// not checked before the next one.
uint64_t FrameSerial();
void AdvanceFrameSerial();

}  // namespace detail

class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  explicit Routine(detail::RoutineCoro coro) : coro_(coro) {}
  Routine(Routine&& o) noexcept : coro_(o.coro_) { o.coro_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(coro_); }
  bool Done() const;
  detail::RoutineCoro Release() {
    auto c = coro_;
    coro_ = {};
    return c;
  }

  // `co_await Other();` inside a routine: the other routine starts at once; the caller resumes when
  // it has ended.
  struct Awaiter {
    detail::RoutineCoro child;
    Awaiter(detail::RoutineCoro c) : child(c) {}
    Awaiter(Awaiter&& o) noexcept : child(o.child) { o.child = {}; }
    ~Awaiter();
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(detail::RoutineCoro parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && noexcept { return Awaiter(Release()); }

 private:
  detail::RoutineCoro coro_;
};

namespace detail {

struct RoutinePromise {
  WaitKind wait = WaitKind::None;
  double remaining = 0;  // seconds left for the timed waits
  std::function<bool()> until;
  uint64_t suspendSerial = 0;
  RoutineCoro child;               // the nested routine this one waits for, if any
  std::coroutine_handle<> parent;  // the routine waiting for this one, if any

  Routine get_return_object() { return Routine(RoutineCoro::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineCoro self) noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};

}  // namespace detail

// Awaitables. They only work inside an engine::Routine.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineCoro h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineCoro h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineCoro h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return !condition || condition(); }
  void await_suspend(detail::RoutineCoro h);
  void await_resume() const noexcept {}
};

class RoutineScheduler;
namespace detail {
struct RoutineEntry;
}

// Names one started routine; empty when the routine could not start or ended during StartRoutine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> e) : entry_(std::move(e)) {}
  std::weak_ptr<detail::RoutineEntry> entry_;
};

// Every routine of one scene. Components reach it through Component::StartRoutine and friends.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(Component& owner, const RoutineHandle& handle);
  void StopAll(Component& owner);
  // Resumes every routine whose wait is over (called once a frame by the scene).
  void Tick(float gameDelta, float realDelta);
  int RunningCount() const;
  void Clear();

 private:
  void Resume(detail::RoutineEntry& e);
  void Finish(detail::RoutineEntry& e);
  void Compact();
  std::vector<std::shared_ptr<detail::RoutineEntry>> entries_;
  int ticking_ = 0;
};

}  // namespace engine

#pragma once
// Device keys and application events as static callback lists. At its creation the listener empties
// all five lists, so whoever subscribes (the timer manager) must be created after it.
//   BackEvent    the back key (Escape) went down this frame
//   HomeEvent    the home key (278) went down this frame
//   PauseEvent   the application pauses
//   ResumeEvent  the application resumes
//   ExitEvent    the application quits
// A change of focus is only logged.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"

// A multicast callback without arguments. Add returns an id for Remove. Callbacks added or removed
// while the list is being called take effect from the next call.
class DeviceCallbackList {
 public:
  using Id = uint64_t;
  Id Add(std::function<void()> callback);
  void Remove(Id id);
  void Clear();
  void Invoke() const;
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Id id;
    std::function<void()> callback;
  };
  std::vector<Entry> entries_;
  Id next_ = 1;
};

class DeviceListener : public engine::Component {
 public:
  using Callbacks = DeviceCallbackList;

  static inline Callbacks BackEvent;
  static inline Callbacks HomeEvent;
  static inline Callbacks PauseEvent;
  static inline Callbacks ResumeEvent;
  static inline Callbacks ExitEvent;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
};

/*
 * Turns polled keys and application callbacks into calls on five static callback lists, which
 * subscribers join and leave by id.
 */
#include "flow/device_listener.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"

DeviceCallbackList::Id DeviceCallbackList::Add(std::function<void()> callback) {
  // Ids count up and are not reused, so a stale id cannot remove a later callback.
  const Id id = next_++;
  entries_.push_back({id, std::move(callback)});
  return id;
}

void DeviceCallbackList::Remove(Id id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->id == id) {
      // The erase invalidates the iterator, so the loop must end here; an unknown id changes
      // nothing.
      entries_.erase(it);
      return;
    }
  }
}

void DeviceCallbackList::Clear() { entries_.clear(); }

void DeviceCallbackList::Invoke() const {
  // A copy: a callback may subscribe or unsubscribe while the list is being called.
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot)
    if (e.callback) e.callback();
}

void DeviceListener::Awake() {
  // The lists are static and outlive any one listener, so callbacks left from an earlier one are
  // dropped here.
  BackEvent.Clear();
  HomeEvent.Clear();
  PauseEvent.Clear();
  ResumeEvent.Clear();
  ExitEvent.Clear();
}

void DeviceListener::Update() {
  engine::Input& input = GetScene().GetInput();
  if (input.GetKeyDown(engine::KeyEscape)) BackEvent.Invoke();
  if (input.GetKeyDown(engine::KeyHome)) HomeEvent.Invoke();
}

void DeviceListener::OnApplicationPause(bool paused) {
  if (paused)
    PauseEvent.Invoke();
  else
    ResumeEvent.Invoke();
}

void DeviceListener::OnApplicationFocus(bool focused) { engine::Log::I(focused ? "得到焦点" : "失去焦点"); }

void DeviceListener::OnApplicationQuit() { ExitEvent.Invoke(); }

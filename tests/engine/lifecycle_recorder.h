/*
 * Callbacks go through one private helper that appends "tag:event" to a list supplied by the test,
 * so recorders sharing a list show their order relative to each other. Join turns the list into
 * one string for a single comparison.
 */
#pragma once
// A component that writes every call it gets into a shared list ("A:Start"), for lifecycle tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace enginetest {

class Recorder : public engine::Component {
 public:
  // The list is not owned and is written to as late as OnDestroy, so declare it before the scene
  // that holds the recorder.
  Recorder(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void Awake() override { Put("Awake"); }
  void OnEnable() override { Put("OnEnable"); }
  void Start() override { Put("Start"); }
  void Update() override {
    Put("Update");
    // Runs after the entry is made, so whatever the hook triggers is listed after "Update". An
    // empty hook is skipped.
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Put("LateUpdate"); }
  void OnDisable() override { Put("OnDisable"); }
  void OnDestroy() override { Put("OnDestroy"); }
  void OnApplicationPause(bool p) override { Put(p ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool f) override { Put(f ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Put("Quit"); }

  std::function<void(Recorder&)> onUpdate;

 private:
  void Put(const char* what) { log_->push_back(tag_ + ":" + what); }
  std::vector<std::string>* log_;
  std::string tag_;
};

inline std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

}  // namespace enginetest

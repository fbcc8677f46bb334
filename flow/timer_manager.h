#pragma once
// Steps every registered timer once a frame with the frame's game time (nothing advances while the
// game-time scale is 0), and freezes game time while the application is paused. Create it after
// the device listener: it subscribes to the listener's pause and resume lists at its creation.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "flow/device_listener.h"

class CustomTimer;

class TimerManager : public engine::Component {
 public:
  static inline TimerManager* Instance = nullptr;

  std::vector<std::shared_ptr<CustomTimer>> ListTimer;

  // Appends unless a registered timer has the same Tag (then nothing happens). Does not start it.
  void Register(std::shared_ptr<CustomTimer> timer);
  void UnRegister(const CustomTimer& timer);
  // The last registered timer with that tag is stopped and removed; nothing when there is none.
  void UnRegister(const std::string& tag);
  // Game-time scale 0 / 1.
  void OnAppPause();
  void OnAppResume();

  void Awake() override;
  void Update() override;
  // Clears every registered timer's handler and empties the list.
  void OnDestroy() override;

 private:
  DeviceListener::Callbacks::Id pauseId_ = 0;
  DeviceListener::Callbacks::Id resumeId_ = 0;
};

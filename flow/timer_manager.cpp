#include "flow/timer_manager.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/time.h"
#include "flow/custom_timer.h"

void TimerManager::Register(std::shared_ptr<CustomTimer> timer) {
  if (!timer) return;
  for (const auto& t : ListTimer)
    if (t->Tag == timer->Tag) return;
  ListTimer.push_back(std::move(timer));
}

void TimerManager::UnRegister(const CustomTimer& timer) { UnRegister(timer.Tag); }

void TimerManager::UnRegister(const std::string& tag) {
  for (size_t i = ListTimer.size(); i-- > 0;) {
    if (ListTimer[i]->Tag == tag) {
      ListTimer[i]->StopTimer();
      ListTimer.erase(ListTimer.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void TimerManager::OnAppPause() { engine::Time::SetTimeScale(0); }

void TimerManager::OnAppResume() { engine::Time::SetTimeScale(1); }

void TimerManager::Awake() {
  Instance = this;
  // The callbacks only touch the engine clock, never this component.
  pauseId_ = DeviceListener::PauseEvent.Add([] { engine::Time::SetTimeScale(0); });
  resumeId_ = DeviceListener::ResumeEvent.Add([] { engine::Time::SetTimeScale(1); });
}

void TimerManager::Update() {
  const float dt = GetScene().GetClock().DeltaTime();
  // From the last to the first over the timers registered when the frame began. A handler may
  // register or unregister timers meanwhile: a timer registered now waits for the next frame, one
  // unregistered now is not stepped any more, and removing an earlier entry cannot make a timer
  // step twice. The walk holds every timer, so a handler may drop the last other reference.
  const std::vector<std::shared_ptr<CustomTimer>> walk = ListTimer;
  for (size_t i = walk.size(); i-- > 0;) {
    const std::shared_ptr<CustomTimer>& timer = walk[i];
    if (std::find(ListTimer.begin(), ListTimer.end(), timer) == ListTimer.end()) continue;
    timer->UpdateTimer(dt);
  }
}

void TimerManager::OnDestroy() {
  for (const auto& t : ListTimer) t->tickEvent = nullptr;
  ListTimer.clear();
  DeviceListener::PauseEvent.Remove(pauseId_);
  DeviceListener::ResumeEvent.Remove(resumeId_);
  if (Instance == this) Instance = nullptr;
}

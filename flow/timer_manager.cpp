#include "flow/timer_manager.h"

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
  // From the last to the first; a handler may register or unregister timers meanwhile, so the
  // index is checked against the list as it is now, and a timer is held while it is stepped.
  for (size_t i = ListTimer.size(); i-- > 0;) {
    if (i >= ListTimer.size()) continue;
    std::shared_ptr<CustomTimer> timer = ListTimer[i];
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

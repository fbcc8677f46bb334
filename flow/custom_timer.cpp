#include "flow/custom_timer.h"

CustomTimer::CustomTimer(float second, std::string tag, bool isRepeat)
    : _isRepeatForver(isRepeat), _endTime(second), Tag(std::move(tag)) {}

void CustomTimer::StartTimer() {
  _currentTime = 0;
  _isTicking = true;
}

void CustomTimer::UpdateTimer(float deltaTime) {
  if (!_isTicking) return;
  _currentTime += deltaTime;
  if (_currentTime > _endTime) {
    _currentTime -= _endTime;
    if (!_isRepeatForver) _isTicking = false;
    // The handler may replace itself or stop this timer; call a copy.
    if (tickEvent) {
      EventHandle handler = tickEvent;
      handler();
    }
  }
}

#pragma once
// A game-time interval timer that calls its handler after each interval, once or repeatedly. The
// timer manager (flow/timer_manager.h) steps every registered timer once a frame.
#include <functional>
#include <string>

using EventHandle = std::function<void()>;

class CustomTimer {
 public:
  bool _isTicking = false;
  bool _isRepeatForver = false;
  float _currentTime = 0;  // gathered since the last tick or the start
  float _endTime = 0;      // the interval
  EventHandle tickEvent;   // may be empty
  std::string Tag;         // identity of the timer in the manager

  CustomTimer(float second, std::string tag, bool isRepeat);

  void SetEventHandle(EventHandle handle) { tickEvent = std::move(handle); }
  // Gathered time back to 0, running (also when it already runs).
  void StartTimer();
  void ReStartTimer() { StartTimer(); }
  // Not running; the gathered time is kept.
  void StopTimer() { _isTicking = false; }
  void ContinueTimer() { _isTicking = true; }
  void ResetEndTimer(float second) { _endTime = second; }
  // Adds deltaTime; once the gathered time is strictly above the interval, the interval is taken off
  // (the excess carries over), a one-shot timer stops, and the handler runs. At most one tick a step.
  void UpdateTimer(float deltaTime);
};

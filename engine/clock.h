#pragma once
// The frame clock of a scene: frame time, a game-time scale and the target frame rate.
// Game time is real time times the scale; a scale of 0 stands game time still (a paused game) while
// real time goes on. Scene::Step(dt) advances it by one frame of dt real seconds.
#include <cstdint>

namespace engine {

class Clock {
 public:
  // One frame of `realDelta` seconds (negative counts as 0).
  void Advance(float realDelta);

  float DeltaTime() const { return delta_; }                  // game seconds of this frame
  float UnscaledDeltaTime() const { return realDelta_; }      // real seconds of this frame
  double Time() const { return time_; }                       // game seconds since start
  double RealTime() const { return realTime_; }               // real seconds since start
  int64_t FrameCount() const { return frames_; }              // frames begun so far
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }  // NaN too: 0
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }  // <= 0: as fast as possible

 private:
  float delta_ = 0, realDelta_ = 0;
  double time_ = 0, realTime_ = 0;
  int64_t frames_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = 60;
};

}  // namespace engine

#pragma once
// Static access to the frame clock of the current scene (Scene::Current()), for game code.
// Without a scene it reads a clock of its own that never advances.
#include <cstdint>

namespace engine {

class Clock;

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double TimeSinceStart();      // game time
  static double RealTimeSinceStart();  // real time
  static int64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static Clock& CurrentClock();
};

}  // namespace engine

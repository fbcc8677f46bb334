#pragma once
// A time facade with a scale of its own on top of the engine's game time. Nothing in the game reads
// it; it is kept for tools and effects that want a separately scaled clock.
namespace DAdodaDuda {

class Timer {
 public:
  // The engine's frame time times timeScale.
  static float deltaTime();
  // The engine has no smoothed frame time; the frame time serves, times timeScale.
  static float smoothDeltaTime();
  // The engine has no physics step: the fixed step is one frame of the target frame rate, and the
  // fixed time is the game time since start. Both unscaled by timeScale.
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale() { return _timeScale; }
  static void setTimeScale(float scale) { _timeScale = scale; }

 private:
  static inline float _timeScale = 1;
};

}  // namespace DAdodaDuda

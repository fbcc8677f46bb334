/*
 * Derives scaled frame times and unscaled fixed times from the engine clock.
 */
#include "flow/dadoda_timer.h"

#include "engine/time.h"

namespace DAdodaDuda {

float Timer::deltaTime() { return engine::Time::DeltaTime() * _timeScale; }

float Timer::smoothDeltaTime() { return engine::Time::DeltaTime() * _timeScale; }

float Timer::fixedDeltaTime() {
  const int fps = engine::Time::TargetFrameRate();
  // A rate of 50 gives 0.02; zero or a negative rate falls back to 1/60.
  return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
}

float Timer::fixedTime() { return static_cast<float>(engine::Time::TimeSinceStart()); }

}  // namespace DAdodaDuda

/*
 * Forwards each call to the clock of the scene that is current at that moment, so the same call
 * can read another clock after a scene change.
 */
#include "engine/time.h"

#include "engine/clock.h"
#include "engine/scene.h"

namespace engine {

Clock& Time::CurrentClock() {
  if (Scene* s = Scene::Current()) return s->GetClock();
  // Shared by all calls made without a scene; a time scale set on it stays there and is not copied
  // to a scene's clock.
  static Clock idle;
  return idle;
}

float Time::DeltaTime() { return CurrentClock().DeltaTime(); }
float Time::UnscaledDeltaTime() { return CurrentClock().UnscaledDeltaTime(); }
double Time::TimeSinceStart() { return CurrentClock().Time(); }
double Time::RealTimeSinceStart() { return CurrentClock().RealTime(); }
int64_t Time::FrameCount() { return CurrentClock().FrameCount(); }
float Time::TimeScale() { return CurrentClock().TimeScale(); }
void Time::SetTimeScale(float scale) { CurrentClock().SetTimeScale(scale); }
int Time::TargetFrameRate() { return CurrentClock().TargetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { CurrentClock().SetTargetFrameRate(fps); }

}  // namespace engine

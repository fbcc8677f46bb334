/*
 * Advances the frame clock, adding each frame's real and scaled seconds to running totals.
 */
#include "engine/clock.h"

namespace engine {

void Clock::Advance(float realDelta) {
  if (!(realDelta > 0)) realDelta = 0;  // also catches NaN
  realDelta_ = realDelta;
  delta_ = realDelta * timeScale_;
  realTime_ += realDelta_;
  time_ += delta_;
  ++frames_;
}

}  // namespace engine

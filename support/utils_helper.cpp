#include "support/utils_helper.h"

#include <cmath>

#include "engine/format.h"

std::string UtilsHelper::PraseTime(float time) {
  if (!std::isfinite(time)) time = 0;
  const int seconds = static_cast<int>(std::floor(std::fmod(time, 60.0f)));
  const int minutes = static_cast<int>(std::floor(std::fmod(time / 60.0f, 60.0f)));
  return engine::Format("{0:D2}:{1:D2}", minutes, seconds);
}

#pragma once
// Small shared helpers of the game.
#include <string>

class UtilsHelper {
 public:
  // "mm:ss" of a duration in seconds; whole hours are dropped (3725 -> "02:05").
  static std::string PraseTime(float time);
};

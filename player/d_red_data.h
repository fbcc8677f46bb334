#pragma once
// One red-dot notice: a kind and qualifiers.
#include <cstdint>
#include <string>
#include <vector>

#include "player/e_red_tips.h"

struct DRedData {
  ERedTips RedTips = ERedTips::None;
  int32_t Level = 0;  // leading ListData entries a match must agree on; <= 0: the kind alone
  std::vector<std::string> ListData;

  // Directed: the Level of `other` decides how many qualifiers must agree. False for null. A Level
  // beyond either list's length is a scene configuration error and does not match.
  bool Equals(const DRedData* other) const;
  // Kind name, " Level:", the level, then each qualifier followed by a blank.
  std::string Dump() const;
};

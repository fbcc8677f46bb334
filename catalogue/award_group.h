#pragma once
// A group of awards shown together by the award popup.
#include <cstdint>
#include <vector>

#include "catalogue/award_item.h"

enum class EAwardDisplayType : int32_t { Together = 0, OneByOne = 1 };

struct AwardGroup {
  std::vector<AwardItem> ListAwards;
  EAwardDisplayType displayType = EAwardDisplayType::Together;  // not read anywhere
};

#pragma once
// One award of the shop and award popups: an object type and an amount.
#include <cstdint>
#include <map>
#include <string>

#include "catalogue/e_object_type.h"

struct AwardItem {
  EObjectType ObjectType = EObjectType::None;
  int32_t Value = 0;
  std::map<std::string, std::string> table;  // kept for the record's shape; nothing reads it
};

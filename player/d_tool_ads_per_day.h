#pragma once
// Today's count of rewarded videos watched for one tool; one entry of the player record's
// DictToolAdsPerDay, stored under "ToolAdsPerDay" + the tool's member name.
#include <cstdint>

#include "catalogue/e_object_type.h"
#include "engine/json_mapper.h"

struct DToolAdsPerDay {
  static constexpr const char* TypeName = "DToolAdsPerDay";

  EObjectType ObjectType = EObjectType::None;
  int32_t Value = 0;
  int64_t Time = 0;  // whole seconds from the local epoch; 0 = none

  void Map(engine::JsonMapper& m) {
    m.Field("ObjectType", ObjectType);
    m.Field("Value", Value);
    m.Field("Time", Time);
  }
};

#pragma once
// Today's count of rewarded coin videos and the time of the last one (the player record's
// DailyAdsReward). Times are whole seconds from the local epoch (support/qz_helper.h); 0 = none.
#include <cstdint>

#include "engine/json_mapper.h"

struct DDailyAdsReward {
  int32_t Value = 0;
  int64_t Time = 0;

  void Map(engine::JsonMapper& m) {
    m.Field("Value", Value);
    m.Field("Time", Time);
  }
};

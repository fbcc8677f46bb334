#pragma once
// Reward amounts kept with the other name holders; nothing reads them.
#include <cstdint>

namespace DataTag {
inline constexpr int32_t TipsRewarded = 3;
inline constexpr int32_t ShuffleRewarded = 3;
}  // namespace DataTag

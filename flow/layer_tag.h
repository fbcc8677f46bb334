#pragma once
// Physics layer names.
namespace LayerTag {
// The layer of the touchable tiles' colliders.
inline constexpr const char* MahjongElement = "MahjongElement";
}  // namespace LayerTag

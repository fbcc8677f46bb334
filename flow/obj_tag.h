/*
 * Shares the pool keys as character pointers whose text equals the constant's name, so compare
 * them by content, not by address.
 */
#pragma once
// Pool keys of the object pools.
namespace ObjTag {
inline constexpr const char* MahjongElement = "MahjongElement";
inline constexpr const char* LayerBaseNode = "LayerBaseNode";
inline constexpr const char* Thumnail = "Thumnail";
inline constexpr const char* UIThumPageView = "UIThumPageView";
inline constexpr const char* MJTrailing = "MJTrailing";
inline constexpr const char* MJBlast = "MJBlast";
inline constexpr const char* IndicatorFrame = "IndicatorFrame";
inline constexpr const char* Indicator = "Indicator";
}  // namespace ObjTag

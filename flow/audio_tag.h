#pragma once
// Names of the sounds and the music the game plays (the same strings the call sites pass).
namespace AudioTag {
inline constexpr const char* MahjongBGM = "bg1";
inline constexpr const char* Sound_Select = "choose";
inline constexpr const char* Sound_eliminate = "eliminate";
inline constexpr const char* Sound_brick = "brick";
inline constexpr const char* Sound_pair = "pair";
inline constexpr const char* Sound_Win = "win";
inline constexpr const char* Sound_Star = "star";
inline constexpr const char* Sound_Failed = "failed";
inline constexpr const char* Sound_Firework1 = "firework1";
inline constexpr const char* Sound_Firework2 = "firework2";
inline constexpr const char* Sound_Rate = "rate";
inline constexpr const char* Sound_Get = "get";
inline constexpr const char* Sound_MenuClick = "menuclick";
}  // namespace AudioTag

#pragma once
// Names of the scene centre's board and flow messages. Each text equals its name, except
// doScrollToPageMsg, whose text is "ScrollToPageMsg".
namespace MsgTag {
inline constexpr const char* doAutoLayout = "doAutoLayout";
inline constexpr const char* doTouchMahjong = "doTouchMahjong";
inline constexpr const char* doGameStart = "doGameStart";
inline constexpr const char* doGamePause = "doGamePause";
inline constexpr const char* doGameResult = "doGameResult";
inline constexpr const char* doScrollToPageMsg = "ScrollToPageMsg";
inline constexpr const char* doGotoGameScene = "doGotoGameScene";
inline constexpr const char* doSelectLevel = "doSelectLevel";
inline constexpr const char* doEnterLevelSelect = "doEnterLevelSelect";
inline constexpr const char* doReturnGame = "doReturnGame";
inline constexpr const char* doReturnHomeFromLevelSelect = "doReturnHomeFromLevelSelect";
inline constexpr const char* doClickGamePause = "doClickGamePause";
inline constexpr const char* doTipsCountInfo = "doTipsCountInfo";
inline constexpr const char* doShuffleCountInfo = "doShuffleCountInfo";
}  // namespace MsgTag

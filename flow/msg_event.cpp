/*
 * Defines the shared notice names once for the whole program, so that users refer to one constant
 * instead of repeating a literal. The order of their construction relative to static objects in
 * other source files is not fixed, so such objects must not read them while being constructed.
 */
#include "flow/msg_event.h"

const std::string MsgEvent::ChooseGrid = "ChooseGrid";
const std::string MsgEvent::DragGridOver = "DragGridOver";
const std::string MsgEvent::DeleteLayerCell = "DeleteLayerCell";
const std::string MsgEvent::EditorLayerLock = "EditorLayerLock";
const std::string MsgEvent::EditorLayerShow = "EditorLayerShow";
const std::string MsgEvent::EditorRemoveLayerGrid = "EditorRemoveLayerGrid";
const std::string MsgEvent::EditorSpawnNewGrid = "EditorSpawnNewGrid";
const std::string MsgEvent::EditorCopyLayer = "EditorCopyLayer";
// The prefix is part of the text: "UpdateCoin" would not match this name.
const std::string MsgEvent::Key_UpdateRedManager = "Key_UpdateRedManager";
const std::string MsgEvent::Key_UpdateCoin = "Key_UpdateCoin";
const std::string MsgEvent::Msg_ReflashTool = "Msg_ReflashTool";
const std::string MsgEvent::Msg_UpdateMainPanel = "Msg_UpdateMainPanel";
const std::string MsgEvent::Msg_DailyAdsRewardCalc = "Msg_DailyAdsRewardCalc";
const std::string MsgEvent::Msg_UpdateDailyAdsReward = "Msg_UpdateDailyAdsReward";
const std::string MsgEvent::Msg_UpdateToolAdsCountPerDay = "Msg_UpdateToolAdsCountPerDay";
const std::string MsgEvent::Key_UpdateRedTips = "Key_UpdateRedTips";

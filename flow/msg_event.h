#pragma once
// Names of the editor, display and data notices; each text equals its name. Set on first use.
#include <string>

class MsgEvent {
 public:
  static const std::string ChooseGrid;
  static const std::string DragGridOver;
  static const std::string DeleteLayerCell;
  static const std::string EditorLayerLock;
  static const std::string EditorLayerShow;
  static const std::string EditorRemoveLayerGrid;
  static const std::string EditorSpawnNewGrid;
  static const std::string EditorCopyLayer;
  static const std::string Key_UpdateRedManager;
  static const std::string Key_UpdateCoin;
  static const std::string Msg_ReflashTool;
  static const std::string Msg_UpdateMainPanel;
  static const std::string Msg_DailyAdsRewardCalc;
  static const std::string Msg_UpdateDailyAdsReward;
  static const std::string Msg_UpdateToolAdsCountPerDay;
  static const std::string Key_UpdateRedTips;
};

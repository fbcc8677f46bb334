#pragma once
// The play HUD: a top and a bottom bar whose contents are switched by name, the screen title, the
// coin and star counts, and during play the level label, the play clock (the result screen reads
// it through GlobalData::CurGameTime) and the pause, hint and shuffle buttons.
//
// Messages (scene centre, subscribed on its first frame): "doGameStart" starts the clock;
// Msg_UpdateMainPanel switches the bars ("Title", "Root", "TopRoot", "packageID");
// Key_UpdateCoin refreshes the coin count.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "flow/notification.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Text;
}  // namespace engine

class CustomTimer;
class UITips;

class UIHUD : public engine::Component {
 public:
  engine::Text* TimeText = nullptr;
  engine::Text* LevelText = nullptr;
  engine::Button* TipsBtn = nullptr;
  engine::Button* ShuffleBtn = nullptr;
  engine::Button* PauseBtn = nullptr;
  UITips* PairTips = nullptr;
  UITips* ShuffleTips = nullptr;
  engine::RectTransform* BottomFrame = nullptr;
  engine::RectTransform* TopFrame = nullptr;
  engine::Text* Text_Title = nullptr;
  std::vector<engine::Node*> ListTopRoot;
  std::vector<engine::Node*> ListBottomRoot;
  engine::Text* Text_Coin = nullptr;
  engine::Text* Text_Star = nullptr;
  float GameRunTime = 0;
  std::shared_ptr<CustomTimer> _CSTimer;
  bool IsUpdateButtomFrame = false;
  engine::Vec2 ButtomFramePos;
  bool IsReflashTipsCountBtn = false;
  bool IsReflashShuffleCountBtn = false;
  int32_t AdsSizeY = 0;
  bool flag_initTop = false;

  // Prepares the HUD for a level: level label, clock at 00:00 (registered, stopped), buttons on,
  // bars placed, coins shown.
  void InitHUD();
  float GetTopOffset() const;
  float GetBottomOffset() const;
  void DisableBtn(bool status);
  void GamePause();
  void PauseTimeCount();
  void GameResume();
  void OnClickPause();
  void OnClickTips();
  void OnClickShuffle();
  void OnClickHUDShop();
  void UpdateBottomFramePos();

  // "Level " + (levelNum + 1) as at least three digits.
  static std::string LevelLabel(int32_t levelNum);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void doGameStart(const DAdodaDuda::Notification& n);
  void OnUpdateMainPanel(const DAdodaDuda::Notification& n);
  void OnUpdateCoin(const DAdodaDuda::Notification& n);
  void Tick();
  void ShowTime();
  void ShowCoin();
  void MeasureBanner();
  void RefreshBadge(int32_t count, UITips* badge, engine::Button* button, bool& waiting);
  bool subscribed_ = false;
};

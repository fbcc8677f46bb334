#pragma once
// The screen manager: owns every screen of the game, starts them up, switches between them behind a
// full-screen fading mask, starts a level, pauses and resumes play, and converts the device's
// safe-area insets into canvas units.
//
// Sections: shared callback types | screens (scene references) | operations | components.
//
// It sits on the root layout node of the interface canvas; that node's size in canvas units is the
// reference of the pixel conversion. Its direct children tagged "MainPanel" are the full-screen
// screens whose top and bottom edges follow the HUD's bars (set on its first frame).
#include <cstdint>
#include <functional>
#include <memory>

#include "catalogue/e_object_type.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class Hashtable;
class UIHUD;
class UIGameStart;
class UIGameResult;
class UIGamePause;
class UToolPanel;
class UAllLevelPanel;
class ULevelDisplayPanel;
class UAwardPanel;
class UTipsPanel;
class UShopPanel;
class UNoMoreMatches;
struct AwardGroup;
struct LevelStageData;

// ---- shared callback types
// A callback without arguments or result, invoked at most once by the receiver.
using CallBackFunction = std::function<void()>;
// The notice panel's callback.
using Tips_CallBackFunction = std::function<void()>;
// Notices of the notice panel (screens/u_tips_panel.h lists them).
enum class QZ_ENUM_TipsType : int32_t;

class UIManager : public engine::Component {
 public:
  static inline UIManager* ShareInstance = nullptr;

  // ---- screens (scene references; any may be absent, and is then skipped)
  engine::Image* image_MaskPanel = nullptr;
  UIHUD* HUD = nullptr;
  UIGameStart* GameStartPanel = nullptr;
  UAllLevelPanel* AllLevelPanel = nullptr;
  ULevelDisplayPanel* StageLevelPanel = nullptr;
  UIGameResult* GameResultPanel = nullptr;
  UIGamePause* PausePanel = nullptr;
  UToolPanel* ToolPanel = nullptr;
  UAwardPanel* AwardPanel = nullptr;
  UTipsPanel* TipsPanel = nullptr;
  UShopPanel* ShopPanel = nullptr;
  UNoMoreMatches* NoMoreMatchesPanel = nullptr;

  // ---- operations
  // Starts a level behind the mask: loads its map, makes its package current, then (behind the
  // fully black mask) hides the result and level list and has the board play it.
  void PlayGame(LevelStageData* levelStage);
  // Leaves a level for its package's level list.
  void GameBackToUI();
  void ShowAllLevelPanel();
  void ShowStageLevel(const std::string& stageID);
  void StageLevelBackToAllStage();
  void PackagesPanelBackToStart();
  void ShowGameResult(LevelStageData* stageData, bool completed);
  void Test_GameFailed();
  void ShowNoMatchPanel();
  // Opens the tool offer, then pauses the game.
  void ShowToolPanel(EObjectType objectType);
  void ShowAwardPanel(const AwardGroup& award, CallBackFunction callBack);
  void ShowShopPanel(EObjectType objectType, float t);
  void ShowTipsPanel(QZ_ENUM_TipsType tipsType, std::shared_ptr<Hashtable> hashtable,
                     Tips_CallBackFunction tips_CallBack);
  void ShowNoAdsPanel();

  // The mask. t > 0: fade the alpha from 0 to c.a over t (in-out sine), then run callBack, then
  // fade out over hideMaskTime if that is > 0. t <= 0: colour c at once, callBack at once, then the
  // same. hideMaskTime <= 0 leaves the mask up; the caller hides it later.
  void ShowMaskPanel(engine::Color c, float t, CallBackFunction callBack, float hideMaskTime);
  // t > 0: fade the alpha to 0 over t and hide the mask at the end; otherwise hide it at once.
  void HideMaskPanel(float t);
  bool IsMaskShown() const;

  // Board touches off / on, then the HUD's clock.
  void PauseGame();
  void ResumeGame();

  float GetTopOffset() const;
  float GetBottomOffset() const;
  // Safe-area insets in canvas units.
  float GetSafeAreaTop() const;
  float GetSafeAreaBottom() const;
  float ScreenPiexlToCanvasPiexl(float ScreenPiexl) const;
  engine::RectTransform* GetLayoutNode() const;

  // ---- components
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Plays "menuclick" (except for PlayGame) and runs step behind a black 0.5 s / 0.25 s mask.
  void MaskedSwitch(bool click, CallBackFunction step);
  void FirstLaunchStep();

  engine::TweenHandle maskTween_;
  uint64_t maskRequest_ = 0;  // raised by every ShowMaskPanel
};

/*
 * Moves play between screens behind one black mask. A switching operation hands its work to
 * MaskedSwitch, which passes it to ShowMaskPanel; that fades the mask in, runs the work while the
 * screen is black and fades out again. All masks share one tween handle and one request counter,
 * so a newer mask takes over from an older one. The remaining panel operations forward straight to
 * their panel, and absent scene references are skipped.
 */
#include "screens/ui_manager.h"

#include "catalogue/d_data_manager.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/audio_tag.h"
#include "flow/gv_notification_delegate_center.h"
#include "flow/msg_event.h"
#include "player/storing_data.h"
#include "screens/ui_game_pause.h"
#include "screens/ui_game_result.h"
#include "screens/ui_game_start.h"
#include "screens/ui_hud.h"
#include "screens/u_tool_panel.h"
#include "support/utils_helper.h"

#include "board/tile_map_controller.h"
#include "screens/u_all_level_panel.h"
#include "screens/u_level_display_panel.h"
#include "screens/u_award_panel.h"
#include "screens/u_tips_panel.h"
#include "screens/u_shop_panel.h"
#include "screens/u_no_more_matches.h"
#include "services/gv_ads_mediation.h"

namespace {

// Accepts null, so callers need not test their scene references. The conversion to
// engine::Component* needs the panel's full type, so a panel passed here must have its header
// included above.
void SetShown(engine::Component* c, bool on) {
  if (c) c->GetNode().SetActive(on);
}

}  // namespace

void UIManager::Awake() { ShareInstance = this; }

// The mask's callbacks capture this, so the tween is killed before the manager goes. ShareInstance
// is cleared only if it still points here, which keeps a newer manager that has already registered
// itself.
void UIManager::OnDestroy() {
  maskTween_.Kill();
  if (ShareInstance == this) ShareInstance = nullptr;
}

void UIManager::Start() {
  SetShown(GameStartPanel, false);
  if (image_MaskPanel) image_MaskPanel->GetNode().SetActive(false);
  SetShown(AllLevelPanel, false);
  SetShown(StageLevelPanel, false);
  SetShown(PausePanel, false);
  SetShown(ToolPanel, false);
  SetShown(AwardPanel, false);
  SetShown(TipsPanel, false);
  SetShown(NoMoreMatchesPanel, false);

  // The offsets below are read after InitHUD; without a HUD both are 0 and the panels keep the
  // full height.
  if (HUD) HUD->InitHUD();
  const float bottom = GetBottomOffset();
  const float top = GetTopOffset();
  UtilsHelper::PlayMusic(AudioTag::MahjongBGM);
  engine::Log::I("TopOffset:{0}", top);
  engine::Log::I("BottomOffset:{0}", bottom);

  engine::Node& node = GetNode();
  // Only the vertical offsets change; x is kept. With top 120 and bottom 80, a panel stretched
  // over its parent gets a maximum y of -120 and a minimum y of 80, so it ends up 200 units
  // shorter than the parent.
  for (int i = 0; i < node.ChildCount(); ++i) {
    engine::Node* child = node.GetChild(i);
    if (!child->CompareTag("MainPanel")) continue;
    auto* rect = child->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    rect->SetOffsetMax({rect->OffsetMax().x, -top});
    rect->SetOffsetMin({rect->OffsetMin().x, bottom});
  }

  // The ads instance is looked up when the delay ends, not now, so one that appears or disappears
  // in the meantime is handled.
  engine::Tween::DelayedCall(0.1f, [] {
    Vornik::GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateRedManager, nullptr);
    if (GVAdsMediation::ShareInstance) GVAdsMediation::ShareInstance->ShowBanner();
  }).SetTarget(&GetNode());

  // With t = 0 the step runs inside this call. On a first launch it reaches PlayGame, whose own
  // ShowMaskPanel raises maskRequest_, say from 1 to 2, so the 0.5 s fade-out asked for here is
  // skipped and the level's mask stays in charge.
  ShowMaskPanel(engine::Color{0, 0, 0, 1}, 0, [this] { FirstLaunchStep(); }, 0.5f);
}

// A missing "first" entry counts as true. The flag is stored before the level starts, so the next
// launch goes to the start screen whether or not that level was finished.
void UIManager::FirstLaunchStep() {
  const bool first = StoringData::GetValue<bool>("first", true);
  if (!first) {
    SetShown(GameStartPanel, true);
    return;
  }
  StoringData::SetValue<bool>("first", false, false);
  PlayGame(DDataManager::GetFirstLevel());
}

// ---- masked switches

void UIManager::MaskedSwitch(bool click, CallBackFunction step) {
  // The click sounds at once, while the step waits for the fade to end.
  if (click) UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
  ShowMaskPanel(engine::Color{0, 0, 0, 1}, 0.5f, [this, step = std::move(step)] {
    // Going home or to level selection from the pause screen hides the HUD (and the board); every
    // screen this manager switches to shows the HUD's bars again, or play would go on without its
    // clock and buttons.
    SetShown(HUD, true);
    if (step) step();
  }, 0.25f);
}

void UIManager::PlayGame(LevelStageData* levelStage) {
  if (!levelStage) {
    engine::Log::W("PlayGame without a level");
    return;
  }
  // The map and the current package are set before the fade starts, so they already belong to the
  // new level while the old screen is still visible. A level without a package stores null, which
  // readers of CurrentPackageData must expect.
  levelStage->LoadMapData();
  DPackageConfigure* package = DDataManager::GetPackgeDataFromLevelData(*levelStage);
  if (!package) engine::Log::I("packageConfigure is null");
  GlobalData::SharedInstance().CurrentPackageData = package;
  // The level is captured as a raw pointer and used when the 0.5 s fade ends, so it must stay
  // alive until then.
  MaskedSwitch(false, [this, levelStage] {
    SetShown(GameResultPanel, false);
    SetShown(StageLevelPanel, false);
    if (TileMapController::ShareInstance) {
      // The board may have been hidden on the way out of an earlier level, so its node is
      // activated before it is told to play.
      TileMapController::ShareInstance->GetNode().SetActive(true);
      TileMapController::ShareInstance->PlayGame(levelStage);
    }
  });
}

void UIManager::GameBackToUI() {
  MaskedSwitch(true, [this] {
    if (TileMapController::ShareInstance) TileMapController::ShareInstance->CleanAll();
    SetShown(GameResultPanel, false);
    SetShown(AllLevelPanel, false);
    SetShown(GameStartPanel, false);
    SetShown(PausePanel, false);
    SetShown(StageLevelPanel, true);
    // Shown only if an ad is already loaded, so leaving a level never waits for one.
    if (GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsInterstitialReady())
      GVAdsMediation::ShareInstance->ShowInterstitial("");
  });
}

void UIManager::ShowAllLevelPanel() {
  MaskedSwitch(true, [this] {
    SetShown(GameStartPanel, false);
    if (AllLevelPanel) AllLevelPanel->ShowAllLevelPanel();
  });
}

void UIManager::ShowStageLevel(const std::string& stageID) {
  // stageID is copied into the step, because the caller's string may be gone when the fade ends.
  MaskedSwitch(true, [this, stageID] {
    if (StageLevelPanel) StageLevelPanel->ShowStageLevelPanel(stageID);
    SetShown(AllLevelPanel, false);
  });
}

void UIManager::StageLevelBackToAllStage() {
  MaskedSwitch(true, [this] {
    SetShown(GameResultPanel, false);
    SetShown(StageLevelPanel, false);
    // Only reactivates the panel; unlike the way in from the start screen, its ShowAllLevelPanel
    // is not called again.
    SetShown(AllLevelPanel, true);
  });
}

void UIManager::PackagesPanelBackToStart() {
  MaskedSwitch(true, [this] {
    SetShown(GameResultPanel, false);
    SetShown(AllLevelPanel, false);
    SetShown(GameStartPanel, true);
  });
}

// ---- panels

void UIManager::ShowGameResult(LevelStageData* stageData, bool completed) {
  if (GameResultPanel) GameResultPanel->ShowGameResult(stageData, completed);
}

void UIManager::Test_GameFailed() {
  // The board is needed as well as the panel, since the level comes from its m_LevelData.
  if (GameResultPanel && TileMapController::ShareInstance)
    GameResultPanel->ShowGameResult(TileMapController::ShareInstance->m_LevelData, false);
}

void UIManager::ShowNoMatchPanel() {
  SetShown(NoMoreMatchesPanel, true);
}

void UIManager::ShowToolPanel(EObjectType objectType) {
  if (ToolPanel) ToolPanel->ShowToolPanel(objectType);
  PauseGame();
}

void UIManager::ShowAwardPanel(const AwardGroup& award, CallBackFunction callBack) {
  if (AwardPanel) AwardPanel->ShowAwardPanel(award, std::move(callBack));
}

void UIManager::ShowShopPanel(EObjectType objectType, float t) {
  if (ShopPanel) ShopPanel->GotoTag(objectType, t);
}

void UIManager::ShowTipsPanel(QZ_ENUM_TipsType tipsType, std::shared_ptr<Hashtable> hashtable,
                              Tips_CallBackFunction tips_CallBack) {
  if (TipsPanel) TipsPanel->ShowTips(tipsType, std::move(hashtable), std::move(tips_CallBack));
}

void UIManager::ShowNoAdsPanel() {
  if (TipsPanel) TipsPanel->ShowTips(QZ_ENUM_TipsType::NoAds, nullptr, nullptr);
}

// ---- the mask

void UIManager::ShowMaskPanel(engine::Color c, float t, CallBackFunction callBack, float hideMaskTime) {
  if (!image_MaskPanel) {
    // Without a mask the step still has to run, or the switch would never happen.
    if (callBack) callBack();
    return;
  }
  // Stops a running fade, so that two tweens never write the mask's alpha at once.
  maskTween_.Kill();
  const uint64_t request = ++maskRequest_;
  image_MaskPanel->GetNode().SetActive(true);
  // Moves the mask behind no sibling: the last one is drawn on top.
  image_MaskPanel->GetNode().SetAsLastSibling();
  // request keeps this call's number by value. After callBack it is compared with the current
  // maskRequest_; a difference means a newer mask has started, and hiding it here would cut that
  // one short.
  auto finish = [this, callBack = std::move(callBack), hideMaskTime, request] {
    if (callBack) callBack();
    // A step may start a switch of its own (the first launch starts a level): that mask wins.
    if (hideMaskTime > 0 && request == maskRequest_) HideMaskPanel(hideMaskTime);
  };
  if (t > 0) {
    image_MaskPanel->color = engine::Color{c.r, c.g, c.b, 0};
    maskTween_ = engine::Tween::Fade(image_MaskPanel, c.a, t);
    maskTween_.SetEase(engine::Ease::InOutSine).OnComplete(std::move(finish));
  } else {
    // The colour is set before finish, because finish may start the fade-out, which runs from the
    // current alpha.
    image_MaskPanel->color = c;
    finish();
  }
}

void UIManager::HideMaskPanel(float t) {
  if (!image_MaskPanel) return;
  maskTween_.Kill();
  if (t > 0) {
    maskTween_ = engine::Tween::Fade(image_MaskPanel, 0, t);
    // The node stays active until the fade ends, so IsMaskShown stays true during the fade-out.
    maskTween_.OnComplete([this] { image_MaskPanel->GetNode().SetActive(false); });
  } else {
    image_MaskPanel->GetNode().SetActive(false);
  }
}

bool UIManager::IsMaskShown() const { return image_MaskPanel && image_MaskPanel->GetNode().ActiveSelf(); }

// ---- play

void UIManager::PauseGame() {
  if (TileMapController::ShareInstance) TileMapController::ShareInstance->GamePause();
  if (HUD) HUD->GamePause();
}

void UIManager::ResumeGame() {
  if (TileMapController::ShareInstance) TileMapController::ShareInstance->GameResume();
  if (HUD) HUD->GameResume();
}

// ---- offsets and conversion

float UIManager::GetTopOffset() const { return HUD ? HUD->GetTopOffset() : 0; }
float UIManager::GetBottomOffset() const { return HUD ? HUD->GetBottomOffset() : 0; }

// Scales by the layout node's height over the screen's height: with 1920 units on a 960-pixel
// screen, 50 pixels become 100 units. Without a layout node, or with a screen height of 0, the
// value comes back unchanged, which also avoids a division by zero.
float UIManager::ScreenPiexlToCanvasPiexl(float ScreenPiexl) const {
  const auto* rect = GetLayoutNode();
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  if (!rect || screenHeight <= 0) return ScreenPiexl;
  return ScreenPiexl * (rect->Size().y / screenHeight);
}

// The safe area's y counts from the bottom, so the top inset is what remains above it: height
// 2400, safe height 2250 and y 60 leave 90 pixels, which are then converted.
float UIManager::GetSafeAreaTop() const {
  const engine::Rect safe = engine::Screen::SafeArea();
  return ScreenPiexlToCanvasPiexl(static_cast<float>(engine::Screen::Height()) - safe.height - safe.y);
}

float UIManager::GetSafeAreaBottom() const { return ScreenPiexlToCanvasPiexl(engine::Screen::SafeArea().y); }

engine::RectTransform* UIManager::GetLayoutNode() const { return GetNode().GetComponent<engine::RectTransform>(); }

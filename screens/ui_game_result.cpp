/*
 * Grades a finished board, stores the outcome and presents it, in one of two ways. ShowGameResult
 * takes a level and a completed flag, updates records and reward, then animates the stars through
 * ShowStars. InitGameResult takes its level from GlobalData's indices, grades by time alone and
 * slides the panels in; EnterCallback then starts a ZoomStar routine for each star. The restart
 * and next buttons work on m_LevelData, which only ShowGameResult sets.
 */
#include "screens/ui_game_result.h"

#include "catalogue/d_data_manager.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/render/particle_emitter.h"
#include "engine/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/audio_tag.h"
#include "flow/msg_event.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "player/play_statistics.h"
#include "player/storing_data.h"
#include "screens/ui_helper.h"
#include "screens/ui_manager.h"
#include "support/utils_helper.h"

#include "services/gv_ads_mediation.h"
#include "services/qz_analytics.h"
#include "services/i_rate.h"

using DAdodaDuda::NotificationDelegateCenter;

namespace {

void ShowInterstitialIfReady() {
  if (GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsInterstitialReady())
    GVAdsMediation::ShareInstance->ShowInterstitial("");
}

}  // namespace

// Runs as the screen becomes active, so the main panel is told about the result view without the
// caller having to do it.
void UIGameResult::OnEnable() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    auto table = std::make_shared<Hashtable>();
    table->Set("Title", std::string());
    table->Set("Root", "ResultRoot");
    center->dispatchEvent(MsgEvent::Msg_UpdateMainPanel, table);
  }
}

std::array<bool, 3> UIGameResult::GradeStars(bool completed, int32_t useToolCount, float curGameTime,
                                             float threeStar) {
  if (!completed) return {false, false, false};
  // The three stars are independent: finishing in 50 s against a limit of 60 with one tool used
  // gives true, false, true, which is two stars. Hitting the limit exactly still counts.
  return {true, useToolCount == 0, curGameTime <= threeStar};
}

void UIGameResult::ShowGameResult(LevelStageData* level, bool completed) {
  if (!level) {
    engine::Log::W("ShowGameResult without a level");
    return;
  }
  GetNode().SetActive(true);
  if (UIManager::ShareInstance) UIManager::ShareInstance->PauseGame();
  GlobalData& global = GlobalData::SharedInstance();
  if (QZAnalytics::ShareInstance) {
    if (completed)
      QZAnalytics::ShareInstance->Event_LevelPass(global.CurrentPackageData, level);
    else
      QZAnalytics::ShareInstance->Event_LevelFailed(global.CurrentPackageData, level);
  }
  m_LevelData = level;

  // Only a cleared board is a completion time: a failed attempt must not become the best time.
  const float time = global.CurGameTime;
  PlayStatistics::GameFinished(*level, completed, time, level->useToolCount);
  // A LevelTime of 0 means no time is recorded yet; otherwise only a faster run replaces it, so 90
  // becomes 75 but never the reverse.
  if (completed && (level->LevelTime == 0 || level->LevelTime > time)) level->LevelTime = time;
  if (BestTimeText) BestTimeText->text = UtilsHelper::PraseTime(level->LevelTime);
  if (RecordTimeText) RecordTimeText->text = UtilsHelper::PraseTime(time);

  // Without map data the limit is 0, so a run with any time on the clock misses the time star.
  const float threeStar = level->MapData ? level->MapData->ThreeStar : 0;
  if (Text_LevelStarTime) Text_LevelStarTime->text = "in " + UIHelper::ConventTimeToStringMMSS(static_cast<int>(threeStar));

  const std::array<bool, 3> flags = GradeStars(completed, level->useToolCount, time, threeStar);
  const int32_t count = static_cast<int32_t>(flags[0]) + flags[1] + flags[2];
  // The stored count only rises; a weaker replay keeps the earlier stars.
  if (level->StarNum < count) level->StarNum = count;

  // The old flag is read before it is set, because the save below must already carry Reward as
  // true while the payment still depends on the earlier value.
  const bool paid = level->Reward;
  level->Reward = true;
  StoringData::SaveLevelStageData(*level);
  // The profile's merge keeps stars and times only, so a level first stored in this run has a
  // stored record of its own whose reward flag is still clear: without it the next launch would
  // pay the one-time reward again.
  if (auto stored = StoringData::GetLevelStageData(level->StageID, level->LevelNum);
      stored && stored.get() != level && !stored->Reward) {
    stored->Reward = true;
    StoringData::SaveMData();
  }
  // Reset first, so a level already paid shows 0 coins instead of the amount from an earlier
  // result.
  lastReward_ = 0;
  if (!paid) {
    lastReward_ = DDataManager::GetData<int32_t>("Level_Common_Reward_Gold", 0);
    StoringData::ChangeCoin(lastReward_, true);
  }
  if (Text_Gold) Text_Gold->text = std::to_string(lastReward_);

  // ShowStars returns 0.4 s for each star earned, so three stars give 1.2 and none gives 0.
  const float delay = ShowStars(flags);

  if (completed) {
    if (Root_Completed) Root_Completed->SetActive(true);
    if (Root_Failed) Root_Failed->SetActive(false);
    if (CompletedEffect) {
      CompletedEffect->GetNode().SetActive(true);
      CompletedEffect->Play();
    }
    UtilsHelper::PlaySound(AudioTag::Sound_Firework1, 1, false);
    UtilsHelper::PlaySound(AudioTag::Sound_Firework2, 1, false);
    // RateAction is handed over as a callback together with the star delay, not called directly,
    // so the rating request does not cut into the star animation.
    if (UIManager::ShareInstance)
      UIManager::ShareInstance->ShowMaskPanel(engine::Color{0, 0, 0, 0}, 0, [this] { RateAction(); }, delay);
  } else {
    if (Root_Completed) Root_Completed->SetActive(false);
    if (Root_Failed) Root_Failed->SetActive(true);
    if (CompletedEffect) CompletedEffect->GetNode().SetActive(false);
  }
}

void UIGameResult::RateAction() {
  // The first two level numbers never ask for a rating.
  if (!m_LevelData || m_LevelData->LevelNum < 3) return;
  if (IRate::SharedInstance) IRate::SharedInstance->Rate();
}

float UIGameResult::ShowStars(const std::array<bool, 3>& flags) {
  float d = 0;
  for (size_t j = 0; j < ListStar.size() && j < flags.size(); ++j) {
    engine::Image* star = ListStar[j];
    if (!star) continue;
    engine::Node* node = &star->GetNode();
    // A replayed result may find an earlier sequence still scaling this node.
    engine::Tween::KillAll(node);
    // An unearned star appears at once and does not advance d: with flags true, false, true the
    // third star starts at 0.4 s, not 0.8 s.
    if (!flags[j]) {
      star->sprite = Sprite_Star_Failed;
      node->SetLocalScale(engine::Vec3::One());
      UtilsHelper::PlaySound(AudioTag::Sound_Failed, 1, false);
      continue;
    }
    star->sprite = Sprite_Star_Completed;
    // Zero scale hides the star until its turn in the sequence.
    node->SetLocalScale({0, 0, 0});
    auto seq = engine::Tween::NewSequence(GetScene());
    seq.SetTarget(node);
    // Each star waits d, jumps to half size, overshoots to 1.5 and settles at 1. That takes 0.5 s
    // against a 0.4 s step, so neighbouring stars overlap slightly.
    seq.AppendInterval(d)
        .AppendCallback([node] { node->SetLocalScale({0.5f, 0.5f, 0.5f}); })
        .Append(engine::Tween::ScaleLocal(node, 1.5f, 0.25f).SetEase(engine::Ease::InOutSine))
        .AppendCallback([] { UtilsHelper::PlaySound(AudioTag::Sound_Star, 1, false); })
        .Append(engine::Tween::ScaleLocal(node, 1.0f, 0.25f).SetEase(engine::Ease::InOutSine));
    d += 0.4f;
  }
  return d;
}

void UIGameResult::OnClickRestart() {
  ShowInterstitialIfReady();
  UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
  engine::Log::I("OnClickRestart ");
  if (UIManager::ShareInstance) UIManager::ShareInstance->PlayGame(m_LevelData);
}

void UIGameResult::OnClickNext() {
  // Interstitials on this button start at 15 total stars; restart has no such threshold.
  if (StoringData::TotalStar > 14) ShowInterstitialIfReady();
  UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
  if (!UIManager::ShareInstance) return;
  // With no level set, or none after the current one, the button returns to the menus.
  LevelStageData* next = m_LevelData ? DDataManager::GetNextLevel(*m_LevelData) : nullptr;
  if (next)
    UIManager::ShareInstance->PlayGame(next);
  else
    UIManager::ShareInstance->GameBackToUI();
}

// ---- entry presentation by time thresholds (difficulty mode)

void UIGameResult::InitGameResult() {
  GlobalData& global = GlobalData::SharedInstance();
  // Both indices are checked before use, so a bad selection leaves the screen and the saved data
  // untouched.
  if (global.DifficultLevel < 0 || global.DifficultLevel >= static_cast<int32_t>(global.DLevelStageData.size()))
    return;
  auto& list = global.DLevelStageData[global.DifficultLevel];
  if (global.LevelIndex < 0 || global.LevelIndex >= static_cast<int32_t>(list.size())) return;
  LevelStageData& level = *list[global.LevelIndex];
  const float time = global.CurGameTime;
  if (level.LevelTime == 0 || level.LevelTime > time) level.LevelTime = time;
  if (RecordTimeText) RecordTimeText->text = UtilsHelper::PraseTime(level.LevelTime);
  if (BestTimeText) BestTimeText->text = UtilsHelper::PraseTime(time);

  const float three = level.MapData ? level.MapData->ThreeStar : 0;
  const float second = level.MapData ? level.MapData->SecondStar : 0;
  // Limits are inclusive: with 60 and 90, a time of 60 earns 3 stars, 75 earns 2 and 91 earns 1.
  // One star is the minimum here.
  const int32_t stars = time <= three ? 3 : (time <= second ? 2 : 1);
  global.CurStarNum = stars;
  if (level.StarNum < stars) level.StarNum = stars;
  // Saved after both the time and the stars are updated, so the record holds the two together.
  global.saveLevelData(level, global.DifficultLevel);
  // The last level of the list has no successor to unlock.
  if (global.LevelIndex + 1 < static_cast<int32_t>(list.size())) {
    LevelStageData& next = *list[global.LevelIndex + 1];
    next.IsLock = false;
    global.unlockStage(next, global.DifficultLevel);
  }
  for (engine::Image* star : ListStar)
    if (star) star->GetNode().SetActive(false);

  // Both buttons stay locked during the entry; the third star's tween unlocks them.
  if (RestartBtn) RestartBtn->SetInteractable(false);
  if (NextBtn) NextBtn->SetInteractable(false);
  if (UIPanel) {
    UIPanel->SetLocalPosition({-900, 0, 0});
    engine::Tween::MoveLocal(UIPanel, {0, 0, 0}, MoveTime).SetEase(engine::Ease::InOutFlash);
  }
  if (StarPanel) {
    StarPanel->SetLocalPosition({-9, 0, 0});
    engine::Tween::MoveLocal(StarPanel, {0, 0, 0}, MoveTime)
        .SetEase(engine::Ease::InOutFlash)
        .OnComplete([this] { EnterCallback(); });
  } else {
    EnterCallback();
  }
}

void UIGameResult::EnterCallback() {
  GlobalData::SharedInstance().CurStarNum = 3;
  for (size_t i = 0; i < ListStar.size() && i < 3; ++i) {
    if (!ListStar[i]) continue;
    // Oversized while still inactive, so each star shrinks from 6 to 1 when ZoomStar shows it.
    ListStar[i]->GetNode().SetLocalScale({6, 6, 6});
    std::function<void()> end;
    if (i == 2)
      end = [this] {
        if (RestartBtn) RestartBtn->SetInteractable(true);
        if (NextBtn) NextBtn->SetInteractable(true);
      };
    // Starts are staggered by index: an interval of 0.3 gives delays of 0, 0.3 and 0.6 s.
    StartRoutine(ZoomStar(static_cast<int>(i), StarZoomInterval * static_cast<float>(i), std::move(end)));
  }
}

// The parameters are taken by value because the routine outlives the call that starts it. The
// index is not checked here, so callers must pass a slot that holds an image.
engine::Routine UIGameResult::ZoomStar(int index, float delay, std::function<void()> end) {
  if (delay != 0) co_await engine::WaitSeconds{delay};
  engine::Image* star = ListStar[static_cast<size_t>(index)];
  engine::Node* node = &star->GetNode();
  node->SetActive(true);
  auto tween = engine::Tween::ScaleLocal(node, 1.0f, StarZoomInTime).SetEase(engine::Ease::InOutSine);
  if (end) tween.OnComplete(std::move(end));
  if (StarEffect && StarParent) {
    if (engine::Node* burst = engine::Instantiate(StarEffect, *StarParent)) {
      // The burst hangs under StarParent, so it takes the star's position explicitly.
      burst->SetPosition(node->Position());
      burst->SetLocalScale(engine::Vec3::One());
    }
  }
  // The sound comes at 80 percent of the shrink, just before the star lands: after 0.4 s if
  // StarZoomInTime is 0.5.
  co_await engine::WaitSeconds{StarZoomInTime * 0.8f};
  UtilsHelper::PlaySound(AudioTag::Sound_Rate, 1, false);
}

void UIGameResult::ExitCallback() {
  // Posts the same message as the pause screen's restart button.
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(MsgTag::doGotoGameScene);
}

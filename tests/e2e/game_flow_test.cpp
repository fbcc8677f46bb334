// The game as a player meets it: launch, play a level by touches, the result, next, restart,
// pause, home, the sound switches and the back key, with the profile kept between launches.
#include <array>

#include "board/mahjong_element.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/level_stage_data.h"
#include "engine/audio_output.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "screens/u_all_level_panel.h"
#include "screens/u_level_display_panel.h"
#include "screens/u_shop_panel.h"
#include "screens/u_tool_panel.h"
#include "services/gv_ads_mediation.h"
#include "engine/ui/text.h"
#include "game_harness.h"
#include "player/storing_data.h"
#include "screens/u_switch_button.h"
#include "screens/u_tips_panel.h"
#include "screens/ui_game_pause.h"
#include "screens/ui_game_result.h"
#include "screens/ui_game_start.h"
#include "screens/ui_hud.h"
#include "screens/ui_manager.h"
#include "support/audio_manager.h"
#include "support/audio_player.h"
#include "support/utils_helper.h"

namespace {

UIManager& Ui() { return *UIManager::ShareInstance; }
TileMapController& Board() { return *TileMapController::ShareInstance; }
bool Shown(const engine::Component* c) { return c && c->GetNode().ActiveInHierarchy(); }

// Waits for the board's opening animation: the clock runs from then on.
bool WaitForPlay(Game& game) {
  return game.Until([] { return TileMapController::ShareInstance && Board().GameStarted() && !Ui().IsMaskShown(); });
}

// From the start screen through the package and level lists into the first level, as a player goes.
bool PlayFirstLevelFromHome(Game& game) {
  game.Until([] { return !Ui().IsMaskShown(); });
  game.Seconds(2);  // the play button pops in
  game.ClickNamed("Play");
  if (!game.Until([] { return Shown(Ui().AllLevelPanel) && !Ui().IsMaskShown(); })) return false;
  Ui().ShowStageLevel(DDataManager::GetFirstLevel()->StageID);
  if (!game.Until([] { return Shown(Ui().StageLevelPanel) && !Ui().IsMaskShown(); })) return false;
  Ui().PlayGame(DDataManager::GetFirstLevel());
  return WaitForPlay(game);
}

// Clears the board by touching free matching pairs, as a player would.
bool PlayToTheEnd(Game& game) {
  for (int pairs = 0; pairs < 200; ++pairs) {
    if (Shown(Ui().GameResultPanel)) return true;
    MahjongElement* a = nullptr;
    MahjongElement* b = nullptr;
    Board().GetPair(a, b);
    if (!a || !b) {
      // Tiles still flying out: wait for them (the result follows the last pair's animation).
      if (!game.Until([] { return Shown(Ui().GameResultPanel); }, 300)) return false;
      return true;
    }
    game.ClickWorld(a->GetNode().Position());
    game.ClickWorld(b->GetNode().Position());
    game.Frames(2);
  }
  return game.Until([] { return Shown(Ui().GameResultPanel); }, 600);
}

TEST_F(GameTest, FirstLaunchPlaysLevelOneAndTheSecondShowsTheStartScreen) {
  {
    Game game(profile);
    ASSERT_TRUE(WaitForPlay(game));
    EXPECT_FALSE(Shown(Ui().GameStartPanel));
    EXPECT_EQ(Board().m_LevelData, DDataManager::GetFirstLevel());
    EXPECT_EQ(Ui().HUD->LevelText->text, "Level 001");
    EXPECT_TRUE(Shown(Ui().HUD->PauseBtn));
  }
  Game again(profile);
  again.Seconds(1);
  EXPECT_TRUE(Shown(Ui().GameStartPanel));
  EXPECT_FALSE(Board().GameStarted());
}

TEST_F(GameTest, ALevelWonByTouchesIsGradedPaidAndKept) {
  std::string stage;
  float time = 0;
  int32_t stars = 0;
  int32_t coins = 0;
  {
    Game game(profile);
    ASSERT_TRUE(WaitForPlay(game));
    game.Seconds(2.2f);  // two whole seconds on the clock
    ASSERT_TRUE(PlayToTheEnd(game));
    game.Frames(2);
    EXPECT_NE(Ui().GameResultPanel->GetNode().FindInDescendants("Spark"), nullptr);  // the celebration
    LevelStageData* level = Board().m_LevelData;
    stage = level->StageID;
    time = GlobalData::SharedInstance().CurGameTime;
    EXPECT_GE(time, 2);
    const bool timeStar = time <= level->MapData->ThreeStar;
    stars = 2 + (timeStar ? 1 : 0);
    EXPECT_EQ(level->StarNum, stars);
    EXPECT_FLOAT_EQ(level->LevelTime, time);
    coins = DDataManager::GetData<int32_t>("Level_Common_Reward_Gold", 0);
    EXPECT_EQ(StoringData::GetCoin(), coins);
    auto* result = Ui().GameResultPanel;
    EXPECT_EQ(result->Text_Gold->text, std::to_string(coins));
    EXPECT_EQ(result->RecordTimeText->text, UtilsHelper::PraseTime(time));

    // The clock stands still while the result is shown, and the stars come in.
    game.Seconds(3);
    EXPECT_FLOAT_EQ(GlobalData::SharedInstance().CurGameTime, time);
    EXPECT_FALSE(Ui().IsMaskShown());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(result->ListStar[i]->sprite, i < stars ? result->Sprite_Star_Completed : result->Sprite_Star_Failed);
  }
  // A new launch reads the same result back.
  Game again(profile);
  again.Frames(2);
  EXPECT_EQ(Ui().HUD->Text_Star->text, std::to_string(stars));  // the start screen's star count
  auto stored = StoringData::GetLevelStageData(stage, 0);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->StarNum, stars);
  EXPECT_FLOAT_EQ(stored->LevelTime, time);
  EXPECT_TRUE(stored->Reward);
  EXPECT_EQ(StoringData::GetCoin(), coins);
  EXPECT_EQ(DDataManager::GetFirstLevel()->StarNum, stars);
}

TEST_F(GameTest, NextPlaysTheFollowingLevelAndRestartTheSameOne) {
  Game game(profile);
  ASSERT_TRUE(WaitForPlay(game));
  ASSERT_TRUE(PlayToTheEnd(game));
  game.Seconds(2);
  game.Click(&Ui().GameResultPanel->NextBtn->GetNode());
  ASSERT_TRUE(WaitForPlay(game));
  EXPECT_FALSE(Shown(Ui().GameResultPanel));
  EXPECT_EQ(Board().m_LevelData->LevelNum, 1);
  EXPECT_EQ(Ui().HUD->LevelText->text, "Level 002");
  EXPECT_EQ(Ui().HUD->TimeText->text, "00:00");

  // Restart from the result of the second level replays it with a fresh clock.
  ASSERT_TRUE(PlayToTheEnd(game));
  game.Seconds(2);
  game.Click(&Ui().GameResultPanel->RestartBtn->GetNode());
  ASSERT_TRUE(WaitForPlay(game));
  EXPECT_EQ(Board().m_LevelData->LevelNum, 1);
  EXPECT_EQ(Board().m_LevelData->useToolCount, 0);
}

TEST_F(GameTest, PauseStopsTheClockAndContinueRunsItAgain) {
  Game game(profile);
  ASSERT_TRUE(WaitForPlay(game));
  game.Seconds(1.5f);
  game.Click(&Ui().HUD->PauseBtn->GetNode());
  ASSERT_TRUE(Shown(Ui().PausePanel));
  const float paused = Ui().HUD->GameRunTime;
  game.Seconds(3);
  EXPECT_FLOAT_EQ(Ui().HUD->GameRunTime, paused);
  game.ClickNamed("Continue");
  EXPECT_FALSE(Shown(Ui().PausePanel));
  game.Seconds(2.1f);
  EXPECT_FLOAT_EQ(Ui().HUD->GameRunTime, paused + 2);

  // Restart from the pause screen: the same level, the clock back at zero.
  LevelStageData* level = Board().m_LevelData;
  game.Click(&Ui().HUD->PauseBtn->GetNode());
  game.ClickNamed("Restart");
  EXPECT_FALSE(Shown(Ui().PausePanel));
  ASSERT_TRUE(WaitForPlay(game));
  EXPECT_EQ(Board().m_LevelData, level);
  EXPECT_LT(Ui().HUD->GameRunTime, 1);
}

TEST_F(GameTest, HomeShowsTheStartScreenAndPlayGoesBackIntoALevelWithItsHud) {
  Game game(profile);
  ASSERT_TRUE(WaitForPlay(game));
  game.Click(&Ui().HUD->PauseBtn->GetNode());
  game.ClickNamed("Home");
  game.Frames(2);
  EXPECT_TRUE(Shown(Ui().GameStartPanel));
  EXPECT_FALSE(Shown(Ui().PausePanel));
  EXPECT_FALSE(Shown(TileMapController::ShareInstance));

  // From home through the package and level lists into a level: the HUD and its clock are back.
  ASSERT_TRUE(PlayFirstLevelFromHome(game));
  EXPECT_TRUE(Shown(Ui().HUD));
  EXPECT_TRUE(Shown(Ui().HUD->PauseBtn));
  game.Seconds(2.1f);
  EXPECT_GE(Ui().HUD->GameRunTime, 2);
}

TEST_F(GameTest, MusicAndSoundSwitchesSurviveARestart) {
  {
    Game game(profile);
    ASSERT_TRUE(WaitForPlay(game));
    game.Click(&Ui().HUD->PauseBtn->GetNode());
    auto* pause = Ui().PausePanel;
    ASSERT_TRUE(pause->BtnMusic->GetStatus());
    game.Click(&pause->BtnMusic->GetNode());
    game.Click(&pause->BtnSound->GetNode());
    EXPECT_FALSE(pause->BtnMusic->GetStatus());
    EXPECT_FALSE(StoringData::GetValue<bool>("Music", true));
    EXPECT_FALSE(StoringData::GetValue<bool>("Sound", true));
    EXPECT_TRUE(DAdodaDuda::AudioPlayer::SharedInstance()->MusicSource(0)->Mute());
  }
  Game again(profile);
  again.Seconds(1);
  EXPECT_FALSE(StoringData::GetValue<bool>("Music", true));
  EXPECT_TRUE(DAdodaDuda::AudioPlayer::SharedInstance()->MusicSource(0)->Mute());
  EXPECT_TRUE(DAdodaDuda::AudioPlayer::SharedInstance()->SoundSourceAt(0)->Mute());
  // The pause screen shows them off the first time it opens.
  ASSERT_TRUE(PlayFirstLevelFromHome(again));
  again.Click(&Ui().HUD->PauseBtn->GetNode());
  EXPECT_FALSE(Ui().PausePanel->BtnMusic->GetStatus());
  EXPECT_FALSE(Ui().PausePanel->BtnSound->GetStatus());
}

TEST_F(GameTest, TheBackKeyChangesNoScreen) {
  Game game(profile);
  ASSERT_TRUE(WaitForPlay(game));
  auto state = [] {
    return std::array<bool, 4>{Shown(Ui().GameStartPanel), Shown(Ui().PausePanel), Shown(Ui().GameResultPanel),
                               Board().GameStarted()};
  };
  auto check = [&](const char* where) {
    const auto before = state();
    const float clock = Ui().HUD->GameRunTime;
    game.Key(engine::KeyEscape);
    game.Frames(30);
    EXPECT_EQ(state(), before) << where;
    if (before[1] || before[2]) {
      EXPECT_FLOAT_EQ(Ui().HUD->GameRunTime, clock) << where;
    }
  };
  check("play");
  game.Click(&Ui().HUD->PauseBtn->GetNode());
  check("pause");
  game.ClickNamed("Continue");
  ASSERT_TRUE(PlayToTheEnd(game));
  check("result");
  game.Click(&Ui().HUD->PauseBtn->GetNode());  // not interactable under the result
  EXPECT_FALSE(Shown(Ui().PausePanel));
}

}  // namespace

namespace {

TEST_F(GameTest, TheLevelRewardIsPaidOnceAcrossLaunches) {
  {
    Game game(profile);
    ASSERT_TRUE(WaitForPlay(game));
    ASSERT_TRUE(PlayToTheEnd(game));
  }
  const int32_t reward = [&] {
    Game game(profile);
    game.Frames(2);
    return StoringData::GetCoin();
  }();
  ASSERT_GT(reward, 0);
  Game again(profile);
  ASSERT_TRUE(PlayFirstLevelFromHome(again));
  ASSERT_TRUE(PlayToTheEnd(again));
  EXPECT_EQ(StoringData::GetCoin(), reward);
  EXPECT_EQ(Ui().GameResultPanel->Text_Gold->text, "0");
}

}  // namespace

namespace {

engine::Node* Inside(const engine::Component* panel, const std::string& name) {
  return panel ? panel->GetNode().FindInDescendants(name) : nullptr;
}

TEST_F(GameTest, AnEmptyToolOffersAVideoAndAfterTheDailyVideosTheShop) {
  Game game(profile);
  ASSERT_TRUE(WaitForPlay(game));
  StoringData::SetValue<int32_t>("Hint", 0, false);
  game.Click(&Ui().HUD->TipsBtn->GetNode());
  ASSERT_TRUE(Shown(Ui().ToolPanel));
  const float clock = Ui().HUD->GameRunTime;
  game.Seconds(2.5f);
  EXPECT_FLOAT_EQ(Ui().HUD->GameRunTime, clock);  // paused while the offer is open
  game.Click(Inside(Ui().ToolPanel, "Close"));
  EXPECT_FALSE(Shown(Ui().ToolPanel));
  game.Seconds(2.1f);
  EXPECT_GE(Ui().HUD->GameRunTime, clock + 2);

  // With today's videos for the tool used up, the press opens the shop instead.
  for (int i = 0; i < DDataManager::GetData<int32_t>("ToolAdsGetCountPerDay", 3); ++i)
    StoringData::RecordToolAdsPerDay(EObjectType::Hint);
  game.Click(&Ui().HUD->TipsBtn->GetNode());
  game.Seconds(1);
  EXPECT_FALSE(Shown(Ui().ToolPanel));
  ASSERT_TRUE(Shown(Ui().ShopPanel));
  const float inShop = Ui().HUD->GameRunTime;
  game.Seconds(2);
  EXPECT_FLOAT_EQ(Ui().HUD->GameRunTime, inShop);
  game.Click(Inside(Ui().ShopPanel, "Close"));
  game.Seconds(1.5f);
  EXPECT_FALSE(Shown(Ui().ShopPanel));
  EXPECT_TRUE(Board().GameStarted());
  game.Seconds(1.1f);
  EXPECT_GT(Ui().HUD->GameRunTime, inShop);
}

TEST_F(GameTest, TheBackKeyLeavesTheStartScreenAsItIs) {
  { Game first(profile); first.Frames(2); }
  Game game(profile);
  game.Seconds(1);
  ASSERT_TRUE(Shown(Ui().GameStartPanel));
  game.Key(engine::KeyEscape);
  game.Seconds(1);
  EXPECT_TRUE(Shown(Ui().GameStartPanel));
  EXPECT_FALSE(Shown(Ui().AllLevelPanel));
}

}  // namespace

namespace {

TEST_F(GameTest, TheBottomBarRisesAboveTheBannerOnceItShows) {
  Game game(profile);
  ASSERT_TRUE(game.Until([] {
    return GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsShowingBanner() &&
           Ui().HUD->IsUpdateButtomFrame;
  }));
  UIHUD* hud = Ui().HUD;
  EXPECT_GT(hud->AdsSizeY, 0);
  EXPECT_FLOAT_EQ(hud->BottomFrame->AnchoredPosition().y, hud->ButtomFramePos.y + static_cast<float>(hud->AdsSizeY));
  EXPECT_FLOAT_EQ(Ui().GetBottomOffset(), hud->ButtomFramePos.y + static_cast<float>(hud->AdsSizeY));
}

}  // namespace

namespace {

// A level whose map has gone (or cannot be dealt) never leaves the player on an empty board: the
// level list comes back with a notice that says so, and the board does not start.
TEST_F(GameTest, ALevelWithoutItsMapReturnsToTheListWithANotice) {
  { Game first(profile); first.Frames(2); }
  Game game(profile);
  game.Seconds(1);  // past the start-up's own fade
  ASSERT_TRUE(game.Until([] { return Shown(Ui().GameStartPanel) && !Ui().IsMaskShown(); }));
  LevelStageData* level = DDataManager::GetFirstLevel();
  ASSERT_NE(level, nullptr);
  level->MapData.reset();
  level->ConfigurePath = "no_such_map";
  Ui().PlayGame(level);
  ASSERT_TRUE(game.Until([] { return Shown(Ui().StageLevelPanel) && !Ui().IsMaskShown(); }));
  ASSERT_NE(Ui().TipsPanel->Current(), nullptr);
  EXPECT_EQ(Ui().TipsPanel->Current()->TipsType, QZ_ENUM_TipsType::LevelUnavailable);
  EXPECT_TRUE(Shown(Ui().TipsPanel));
  EXPECT_FALSE(Board().GameStarted());
  game.Seconds(3.5f);
  EXPECT_FALSE(Shown(Ui().TipsPanel));  // the notice goes by itself
  EXPECT_TRUE(Shown(Ui().StageLevelPanel));
}

}  // namespace

// Play statistics: a scripted series of games against the counters, and the real game's result
// screen and statistics screen across launches.
#include <string>
#include <vector>

#include "board/board_history.h"
#include "board/mahjong_element.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/d_level.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "player/play_statistics.h"
#include "screens/ui_game_result.h"
#include "screens/ui_game_start.h"
#include "support/utils_helper.h"
#include "screens/ui_manager.h"
#include "screens/ui_statistics.h"
#include "tests/e2e/game_harness.h"

namespace {

// Only the stage and the number are set, since these two make up the key a record is stored under;
// no map is needed to count games.
LevelStageData MakeLevel(const std::string& stage, int32_t num) {
  LevelStageData l;
  l.StageID = stage;
  l.LevelNum = num;
  return l;
}

// Filled by position, so the order of the fields matters. Times are in seconds, and both are 0 for
// a level that was never won.
struct Expect {
  int32_t played, won, failed, tools, current, best;
  float bestTime, meanTime;
};

// The trace puts the record's name into each failure, because several records go through the same
// lines. WinsWithoutTools is not compared here and needs a check of its own.
void Check(const PlayStatisticsRecord& r, const Expect& e, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(r.Played, e.played);
  EXPECT_EQ(r.Won, e.won);
  EXPECT_EQ(r.Failed, e.failed);
  EXPECT_EQ(r.ToolsUsed, e.tools);
  EXPECT_EQ(r.CurrentStreak, e.current);
  EXPECT_EQ(r.BestStreak, e.best);
  EXPECT_FLOAT_EQ(r.BestTime, e.bestTime);
  EXPECT_FLOAT_EQ(r.MeanTime(), e.meanTime);
}

// The counters live in the engine's preferences, so these are emptied before and after each test;
// otherwise one test's games would add to the next one's numbers.
class PlayStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Preferences::ResetForTests();
  }
  void TearDown() override { engine::Preferences::ResetForTests(); }
};

}  // namespace

TEST_F(PlayStatisticsTest, AScriptedSeriesOfGamesIsCountedPerLevelAndInTotal) {
  // Both levels share the stage and differ only in number, so counts that ran together would show
  // that the number was left out of the key.
  const LevelStageData a = MakeLevel("1", 0), b = MakeLevel("1", 1);
  enum Kind { Start, Win, Fail, Resume };
  // Seconds and tools are read for Win and Fail only; Start and Resume carry zeros there.
  struct Step {
    const LevelStageData* level;
    Kind kind;
    float seconds;
    int32_t tools;
  };
  const std::vector<Step> series{
      {&a, Start, 0, 0}, {&a, Win, 60, 0},   // a: won clean, streak 1
      {&a, Start, 0, 0}, {&a, Win, 40, 2},   // a: won with tools, streak broken, best time 40
      {&b, Start, 0, 0}, {&b, Fail, 25, 1},  // b: failed (its tools count)
      {&b, Start, 0, 0},                     // b: left unfinished ...
      {&a, Start, 0, 0}, {&a, Win, 50, 0},   // ... when a starts: b's streak broken; a clean
      {&a, Start, 0, 0}, {&a, Resume, 0, 0},  // a resumed after a restart of the program: same game
      {&a, Win, 30, 0},                      // a: second clean win in a row
  };
  // The order of the steps is part of the test: a finish counts only for the game opened before
  // it, and a start while another game is open settles that one as abandoned.
  for (const Step& s : series) {
    switch (s.kind) {
      case Start: PlayStatistics::GameStarted(*s.level); break;
      case Resume: PlayStatistics::GameResumed(*s.level); break;
      case Win: EXPECT_TRUE(PlayStatistics::GameFinished(*s.level, true, s.seconds, s.tools)); break;
      case Fail: EXPECT_TRUE(PlayStatistics::GameFinished(*s.level, false, s.seconds, s.tools)); break;
    }
  }
  // Four starts and four wins; the Resume adds no game. The mean is (60 + 40 + 50 + 30) / 4 = 45
  // and the best time 30. The streak goes 1, 0 after the win with tools, then 1 and 2.
  Check(PlayStatistics::Level("1", 0), {4, 4, 0, 2, 2, 2, 30, 45}, "level a");
  // The abandoned game raises Played but not Failed, so two games leave one failure and no win.
  Check(PlayStatistics::Level("1", 1), {2, 0, 1, 1, 0, 0, 0, 0}, "level b");
  // Games and tools are the sums of both levels, 4 + 2 and 2 + 1. The times stay those of level a,
  // as b has no win to add.
  Check(PlayStatistics::Total(), {6, 4, 1, 3, 2, 2, 30, 45}, "total");
  // 4 wins of 6 games are 66.7 percent, rounded to the nearest whole number and not cut to 66.
  EXPECT_EQ(PlayStatistics::Total().WinPercent(), 67);
  EXPECT_EQ(PlayStatistics::Total().WinsWithoutTools, 3);
  EXPECT_TRUE(PlayStatistics::OpenGame().empty());

  // A result shown again, or one for a level that is not being played, counts nothing.
  EXPECT_FALSE(PlayStatistics::GameFinished(a, true, 10, 0));
  // With b open, a finish reported for a must be refused and must also leave b open, which the
  // last check of the test confirms.
  PlayStatistics::GameStarted(b);
  EXPECT_FALSE(PlayStatistics::GameFinished(a, true, 10, 0));
  EXPECT_EQ(PlayStatistics::Level("1", 0).Won, 4);
  EXPECT_EQ(PlayStatistics::OpenGame(), PlayStatistics::LevelKey("1", 1));
}

TEST_F(PlayStatisticsTest, AnUnreadableRecordIsKeptAsideAndCountingStartsAgain) {
  // This text cannot be parsed at all: the closing brace is missing. The level's record below is
  // well formed and only holds an impossible count, so the two take different paths.
  engine::Preferences::SetString(PlayStatistics::Key_Total, "{\"Played\": \"many\"");
  engine::Preferences::SetString(PlayStatistics::LevelKey("2", 3), "{\"Played\": -5, \"Won\": 2}");
  const LevelStageData l = MakeLevel("2", 3);
  PlayStatistics::GameStarted(l);
  EXPECT_EQ(engine::Preferences::GetString(PlayStatistics::Key_Total + "_Unreadable"), "{\"Played\": \"many\"");
  // The total starts again from zero, and the game just started makes it 1.
  EXPECT_EQ(PlayStatistics::Total().Played, 1);
  // A readable record with a counter out of range keeps the rest of its values.
  EXPECT_EQ(PlayStatistics::Level("2", 3).Played, 1);
  // The -5 was taken as 0 before the start was added, giving 1 and not -4, while the 2 wins beside
  // it survived.
  EXPECT_EQ(PlayStatistics::Level("2", 3).Won, 2);
}

namespace {

UIManager& Ui() { return *UIManager::ShareInstance; }
TileMapController& Board() { return *TileMapController::ShareInstance; }
// Accepts null, for panels that may not exist yet. A component under a hidden parent counts as not
// shown, even if its own node is active.
bool Shown(const engine::Component* c) { return c && c->GetNode().ActiveInHierarchy(); }

// Polled from the first frames on, when there may be no board yet, so the instance is tested
// before Board() dereferences it.
bool WaitForPlay(Game& game) {
  return game.Until([] { return TileMapController::ShareInstance && Board().GameStarted() && !Ui().IsMaskShown(); });
}

// Clicks matching pairs until the result panel shows, and returns false if it never does. A true
// result says only that the game ended; whether it was won is for the caller to check.
bool PlayToTheEnd(Game& game) {
  for (int pairs = 0; pairs < 200; ++pairs) {
    if (Shown(Ui().GameResultPanel)) return true;
    MahjongElement* a = nullptr;
    MahjongElement* b = nullptr;
    Board().GetPair(a, b);
    // Without a free pair there is nothing left to click, so only the wait for the panel remains.
    if (!a || !b) return game.Until([] { return Shown(Ui().GameResultPanel); }, 300);
    game.ClickWorld(a->GetNode().Position());
    game.ClickWorld(b->GetNode().Position());
    game.Frames(2);
  }
  return game.Until([] { return Shown(Ui().GameResultPanel); }, 600);
}

}  // namespace

TEST_F(GameTest, StatisticsFollowTheGamesAcrossLaunchesAndShowFromTheStartScreen) {
  std::string firstName;
  float time = 0;
  {
    // The inner block ends this Game before the next one opens the same profile, which is how the
    // test restarts the program.
    Game game(profile);
    ASSERT_TRUE(WaitForPlay(game));
    game.Seconds(1.2f);
    ASSERT_TRUE(PlayToTheEnd(game));
    time = GlobalData::SharedInstance().CurGameTime;
    const LevelStageData& level = *Board().m_LevelData;
    const PlayStatisticsRecord r = PlayStatistics::Level(level.StageID, level.LevelNum);
    EXPECT_EQ(r.Played, 1);
    EXPECT_EQ(r.Won, 1);
    EXPECT_FLOAT_EQ(r.BestTime, time);
    EXPECT_EQ(r.CurrentStreak, 1);
    // Retry: a second game of the level, left unfinished when the program ends.
    game.Seconds(3);
    // The retry makes the second game of the level. It is never finished, so it must later show as
    // played but neither won nor failed.
    game.Click(&Ui().GameResultPanel->RestartBtn->GetNode());
    ASSERT_TRUE(WaitForPlay(game));
  }
  Game game(profile);
  // Waits for the mask only, not for play: on a second launch the start screen comes up and no
  // level is running.
  game.Until([] { return !Ui().IsMaskShown(); });
  game.Seconds(2);
  ASSERT_TRUE(Shown(Ui().GameStartPanel));
  // The offer to continue the unfinished game comes first; the player declines it.
  if (engine::Node* offer = game.Scene().Root().FindInDescendants("ResumeOffer"); offer && offer->ActiveInHierarchy())
    game.Click(offer->FindInDescendants("NewGame"));
  game.ClickNamed("Statistics");
  UIStatistics* stats = UIStatistics::ShareInstance;
  ASSERT_NE(stats, nullptr);
  ASSERT_TRUE(Shown(stats));
  // Captions and values are matched by index. An unknown caption gives "?", so a renamed one fails
  // its comparison and does not read a wrong value.
  auto value = [&](const std::string& caption) {
    for (size_t i = 0; i < UIStatistics::TotalCaptions.size(); ++i)
      if (UIStatistics::TotalCaptions[i] == caption) return stats->TotalValues[i]->text;
    return std::string("?");
  };
  EXPECT_EQ(value("Played"), "2");
  // One win in two games, the unfinished retry included. With a single win, the best and the mean
  // time below are the same.
  EXPECT_EQ(value("Won"), "1 (50%)");
  EXPECT_EQ(value("Failed"), "0");
  EXPECT_EQ(value("Best time"), UtilsHelper::PraseTime(time));
  EXPECT_EQ(value("Mean time"), UtilsHelper::PraseTime(time));
  EXPECT_EQ(value("Tools used"), "0");
  EXPECT_EQ(value("Best streak"), "1");
  const std::vector<std::string> listed = stats->ListedLevels();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_NE(listed[0].find("001"), std::string::npos) << listed[0];

  // The back key closes it, and so does its close button.
  game.Key(engine::KeyEscape);
  EXPECT_FALSE(Shown(stats));
  EXPECT_TRUE(Shown(Ui().GameStartPanel));
  game.ClickNamed("Statistics");
  ASSERT_TRUE(Shown(stats));
  game.Click(stats->GetNode().FindInDescendants("Close"));
  EXPECT_FALSE(Shown(stats));

  // The next game settles the one left unfinished: the streak is broken.
  EXPECT_EQ(PlayStatistics::Total().CurrentStreak, 1);
  Ui().PlayGame(DDataManager::GetFirstLevel());
  ASSERT_TRUE(WaitForPlay(game));
  EXPECT_EQ(PlayStatistics::Total().CurrentStreak, 0);
  // The won game, the unfinished retry and this one make three. The best streak keeps its 1
  // although the current one fell to 0.
  EXPECT_EQ(PlayStatistics::Total().Played, 3);
  EXPECT_EQ(PlayStatistics::Total().BestStreak, 1);
}

TEST_F(GameTest, AGameContinuedFromItsSavedPositionIsNotANewGame) {
  std::string key;
  {
    Game game(profile);
    ASSERT_TRUE(WaitForPlay(game));
    MahjongElement* a = nullptr;
    MahjongElement* b = nullptr;
    Board().GetPair(a, b);
    ASSERT_TRUE(a && b);
    // One matched pair makes the position differ from a fresh deal, so the second launch has
    // something to continue.
    game.ClickWorld(a->GetNode().Position());
    game.ClickWorld(b->GetNode().Position());
    game.Seconds(1.5f);
    key = PlayStatistics::LevelKey(Board().m_LevelData->StageID, Board().m_LevelData->LevelNum);
    ASSERT_EQ(PlayStatistics::OpenGame(), key);
  }
  Game game(profile);
  game.Until([] { return !Ui().IsMaskShown(); });
  game.Seconds(1);
  engine::Node* offer = game.Scene().Root().FindInDescendants("ResumeOffer");
  ASSERT_NE(offer, nullptr);
  game.Click(offer->FindInDescendants("Continue"));
  ASSERT_TRUE(WaitForPlay(game));
  // More than one state in the history shows that the earlier move came back with the board;
  // without this check a newly dealt board could pass for a resumed one.
  ASSERT_GT(BoardHistory::ShareInstance->States().size(), 1u) << "the saved board was not resumed";
  EXPECT_EQ(PlayStatistics::OpenGame(), key);
  EXPECT_EQ(PlayStatistics::Total().Played, 1);
  // Won from there, it is the first game won, without tools.
  ASSERT_TRUE(PlayToTheEnd(game));
  EXPECT_EQ(PlayStatistics::Total().Won, 1);
  EXPECT_EQ(PlayStatistics::Total().CurrentStreak, 1);
}

TEST_F(GameTest, TheStatisticsScreenListsPlayedLevelsOfEveryPackageInOrder) {
  Game game(profile);
  game.Until([] { return !Ui().IsMaskShown(); });
  const DLevel* packages = DDataManager::GetData<DLevel*>("LevelData", nullptr);
  ASSERT_NE(packages, nullptr);
  // With a single package the first and the last would be the same, and the order between packages
  // would go untested.
  ASSERT_GE(packages->ListLevels.size(), 2u);
  // The third level of the last package, then the first of the first (listed first).
  const LevelStageData& late = *packages->ListLevels.back()->ListStageLevel.at(2);
  const LevelStageData& early = *packages->ListLevels.front()->ListStageLevel.at(0);
  // The later level is played first, so a list in order of play would come out reversed and fail.
  // Each game is started before it is finished, as a finish without an open game counts nothing.
  for (const LevelStageData* level : {&late, &early}) {
    PlayStatistics::GameStarted(*level);
    PlayStatistics::GameFinished(*level, true, 75, 1);
  }
  UIStatistics::ShareInstance->Show();
  const std::vector<std::string> listed = UIStatistics::ShareInstance->ListedLevels();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], packages->ListLevels.front()->LevelName + " 001");
  // Index 2 in the package is listed as 003: the shown numbers count from one and are padded to
  // three digits.
  EXPECT_EQ(listed[1], packages->ListLevels.back()->LevelName + " 003");
}

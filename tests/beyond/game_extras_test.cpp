// Undo and the level in progress in the real game: the HUD's buttons, quitting in the middle of a
// level and the offer to continue it at the next launch.
#include "board/board_history.h"
#include "board/board_resume.h"
#include "board/mahjong_element.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/level_stage_data.h"
#include "engine/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/u_board_extras.h"
#include "screens/ui_game_start.h"
#include "screens/ui_hud.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_harness.h"

namespace {

UIManager& Ui() { return *UIManager::ShareInstance; }
// Dereferences the shared instance, so it may only be called once a running Game has created the
// board. WaitForPlay tests the pointer first for that reason.
TileMapController& Board() { return *TileMapController::ShareInstance; }
// A null component counts as not shown, and so does one whose parent is switched off.
bool Shown(const engine::Component* c) { return c && c->GetNode().ActiveInHierarchy(); }
bool WaitForPlay(Game& game) {
  return game.Until([] { return TileMapController::ShareInstance && Board().GameStarted() && !Ui().IsMaskShown(); });
}
bool Idle() { return Board().GameStarted() && Board().EliminatingCount == 0 && !BoardHistory::ShareInstance->HasPending(); }

// Plays one match as a player would, by clicking both tiles where they stand, and returns once the
// removal and any pending undo are over.
void MatchAPair(Game& game) {
  MahjongElement *a = nullptr, *b = nullptr;
  Board().GetPair(a, b);
  ASSERT_TRUE(a && b);
  game.ClickWorld(a->GetNode().Position());
  game.ClickWorld(b->GetNode().Position());
  ASSERT_TRUE(game.Until([] { return Idle(); }, 120));
}

class GameExtrasTest : public GameTest {};

TEST_F(GameExtrasTest, TheHudsUndoAndRedoButtonsTakeTheStepBackAndForth) {
  Game game(profile);
  ASSERT_TRUE(WaitForPlay(game));
  engine::Node* undo = game.Scene().Root().FindInDescendants("Undo");
  engine::Node* redo = game.Scene().Root().FindInDescendants("Redo");
  ASSERT_TRUE(undo && redo);
  // A frame is run before the button states are read, so that the HUD has had a chance to update
  // them after the change.
  game.Frames(1);
  EXPECT_FALSE(undo->GetComponent<engine::Button>()->Interactable()) << "nothing to undo yet";
  BoardState dealt = BoardHistory::Capture(Board());
  MatchAPair(game);
  BoardState matched = BoardHistory::Capture(Board());
  game.Frames(1);
  ASSERT_TRUE(undo->GetComponent<engine::Button>()->Interactable());
  game.Click(undo);
  ASSERT_TRUE(game.Until([] { return Idle(); }, 120));
  EXPECT_EQ(BoardHistory::Capture(Board()), dealt);
  game.Frames(1);
  EXPECT_FALSE(undo->GetComponent<engine::Button>()->Interactable());
  ASSERT_TRUE(redo->GetComponent<engine::Button>()->Interactable());
  game.Click(redo);
  ASSERT_TRUE(game.Until([] { return Idle(); }, 120));
  EXPECT_EQ(BoardHistory::Capture(Board()), matched);
  // The undo counted as a tool; the redo added nothing.
  EXPECT_EQ(Board().m_LevelData->useToolCount, 1);
}

// Each block is one launch: its Game is destroyed at the closing brace, and the next one opens the
// same profile, so only what was stored there carries over.
TEST_F(GameExtrasTest, ALevelLeftInTheMiddleIsOfferedAtTheNextLaunchAndContinues) {
  BoardState left;
  int32_t clock = 0;
  {
    Game game(profile);
    ASSERT_TRUE(WaitForPlay(game));
    // Lets the clock pass two seconds, so that a clock starting again from zero after the resume
    // would be noticed.
    game.Seconds(2.2f);
    MatchAPair(game);
    MatchAPair(game);
    left = BoardHistory::Capture(Board());
    clock = static_cast<int32_t>(GlobalData::SharedInstance().CurGameTime);
    EXPECT_GE(clock, 2);
  }
  {
    Game game(profile);
    ASSERT_TRUE(game.Until([] { return UResumeOffer::ShareInstance && UResumeOffer::ShareInstance->IsShown(); }, 300));
    EXPECT_TRUE(Shown(Ui().GameStartPanel));
    EXPECT_EQ(UResumeOffer::ShareInstance->Message->text, UResumeOffer::MessageFor("Spring", 0));
    // The offer can be up while the mask still covers the screen, so the click waits for the mask
    // to go.
    game.Until([] { return !Ui().IsMaskShown(); });
    game.Click(UResumeOffer::ShareInstance->GetNode().FindInDescendants("Continue"));
    ASSERT_TRUE(WaitForPlay(game));
    EXPECT_FALSE(Shown(Ui().GameStartPanel)) << "the start screen made way for the board";
    EXPECT_FALSE(UResumeOffer::ShareInstance->IsShown());
    EXPECT_EQ(BoardHistory::Capture(Board()), left);
    EXPECT_EQ(BoardHistory::ShareInstance->Cursor(), 2u) << "both matches can be undone";
    game.Frames(2);
    EXPECT_GE(static_cast<int32_t>(GlobalData::SharedInstance().CurGameTime), clock);
    // The clock runs on during the frames after the resume, so the whole seconds may have moved on
    // by one: a level left at 2 may read 2 or 3.
    EXPECT_LE(static_cast<int32_t>(GlobalData::SharedInstance().CurGameTime), clock + 1);
  }
  {
    // Not taken: the offer comes again; "New game" forgets the level.
    Game game(profile);
    // The launch before continued the level but did not finish it, so it must be offered once
    // more.
    ASSERT_TRUE(game.Until([] { return UResumeOffer::ShareInstance && UResumeOffer::ShareInstance->IsShown(); }, 300));
    game.Until([] { return !Ui().IsMaskShown(); });
    game.Click(UResumeOffer::ShareInstance->GetNode().FindInDescendants("NewGame"));
    EXPECT_FALSE(UResumeOffer::ShareInstance->IsShown());
    EXPECT_FALSE(BoardResume::HasSaved());
    EXPECT_TRUE(Shown(Ui().GameStartPanel));
  }
  Game game(profile);
  // Gives a wrongly kept offer time to appear before checking that none does.
  game.Seconds(2);
  EXPECT_FALSE(UResumeOffer::ShareInstance->IsShown());
}

}  // namespace

/*
 * Checks that messages posted to the event centre switch the four game screens on and off and stop
 * or restart the HUD clock. The fixture puts the panels under a canvas root, hands them to the
 * logic component and steps one frame, so a message posted before that step would find no handler.
 * The tests then post a message by its tag and read back the active flags, the HUD's run time or
 * the start screen's mode.
 */
#include "flow/game_logic.h"

#include "flow/msg_tag.h"
#include "screens/ui_game_pause.h"
#include "screens/ui_game_result.h"
#include "screens/ui_game_start.h"
#include "screens/ui_hud.h"
#include "screens_fixture.h"

namespace {

class GameLogicTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    engine::Node* root = MakeCanvasRoot();
    auto screen = [&](const char* name) {
      engine::Node* n = root->CreateChild(name);
      n->AddComponent<engine::RectTransform>();
      return n;
    };
    start = screen("Start")->AddComponent<UIGameStart>();
    pause = screen("Pause")->AddComponent<UIGamePause>();
    hud = screen("HUD")->AddComponent<UIHUD>();
    result = screen("Result")->AddComponent<UIGameResult>();
    logic = scene->CreateNode("Flow")->AddComponent<GameLogic>();
    logic->GameStartPanel = start;
    logic->GamePausePanel = pause;
    logic->GameHUDPanel = hud;
    logic->GameResultPanel = result;
    Step();  // registers the handlers
  }

  // The order has to match the arrays in the test table, since the four flags are compared as a
  // whole.
  std::array<bool, 4> Shown() const {
    return {start->GetNode().ActiveSelf(), pause->GetNode().ActiveSelf(), hud->GetNode().ActiveSelf(),
            result->GetNode().ActiveSelf()};
  }
  void Post(const char* name) { center->dispatchEvent(name); }

  UIGameStart* start = nullptr;
  UIGamePause* pause = nullptr;
  UIHUD* hud = nullptr;
  UIGameResult* result = nullptr;
  GameLogic* logic = nullptr;
};

TEST_F(GameLogicTest, MessagesShowAndHideTheScreens) {
  struct Case {
    const char* message;
    std::array<bool, 4> before;  // start, pause, HUD, result
    std::array<bool, 4> after;
  };
  const Case cases[] = {
      {MsgTag::doGamePause, {false, false, true, false}, {false, true, true, false}},
      {MsgTag::doReturnGame, {false, true, true, false}, {false, false, true, false}},
      {MsgTag::doEnterLevelSelect, {true, true, true, true}, {false, false, false, false}},
      {MsgTag::doReturnHomeFromLevelSelect, {false, true, true, true}, {true, false, false, false}},
      {MsgTag::doGameResult, {false, false, true, false}, {false, false, true, true}},
      {MsgTag::doGotoGameScene, {false, true, true, true}, {false, false, true, false}},
  };
  // The starting flags are set straight on the nodes, so no row depends on the one before. The
  // result message, for instance, starts with only the HUD on and must add the result screen
  // without hiding the HUD.
  for (const Case& c : cases) {
    start->GetNode().SetActive(c.before[0]);
    pause->GetNode().SetActive(c.before[1]);
    hud->GetNode().SetActive(c.before[2]);
    result->GetNode().SetActive(c.before[3]);
    Post(c.message);
    EXPECT_EQ(Shown(), c.after) << c.message;
  }
}

TEST_F(GameLogicTest, PauseStopsTheClockAndReturnRestartsIt) {
  hud->InitHUD();
  Post(MsgTag::doGameStart);
  StepSeconds(1.5f);
  // The clock moves in whole seconds, so 1.5 s of play reads 1, and the 3 s after this message add
  // nothing. The last 1.1 s bring it to 2 whether or not the leftover half second is kept.
  Post(MsgTag::doGamePause);
  StepSeconds(3);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 1);
  Post(MsgTag::doReturnGame);
  StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 2);
}

TEST_F(GameLogicTest, HomeResetsTheStartScreenMode) {
  // Set to another mode first, so that GameStart below can only come from the message.
  start->InitMode(UIGameStartMode::GoToNext);
  Post(MsgTag::doReturnHomeFromLevelSelect);
  EXPECT_EQ(start->UIMode, UIGameStartMode::GameStart);
  // The home message has already hidden the pause panel, so a handler left behind in the centre
  // would show itself by turning the panel on.
  logic->GetNode().GetScene().Destroy(&logic->GetNode());
  Step();
  Post(MsgTag::doGamePause);  // no handler any more: nothing changes
  EXPECT_FALSE(pause->GetNode().ActiveSelf());
}

}  // namespace

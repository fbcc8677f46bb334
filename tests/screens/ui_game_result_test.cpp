/*
 * Checks how a finished level is graded, stored and shown. ShowGameResult takes a level record,
 * grades it by completion, tools and time, and updates its best values, while InitGameResult works
 * on the current level in the global data, grades by two time limits and unlocks the next level.
 * Both read the run's time from the global data, so a test has to set CurGameTime before the call.
 * Stars, mask and buttons change over time, and the tests step frames to reach the moment they
 * check.
 */
#include "screens/ui_game_result.h"

#include "catalogue/level_stage_data.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/ui_helper.h"
#include "screens/ui_manager.h"
#include "screens_fixture.h"

namespace {

// The stars are, in order, for clearing the level, for using no tool and for keeping to the time.
// They are judged separately, but a failed level gets none, even with no tool and 20 s on the
// clock.
TEST(StarGradingTest, StarsForClearingNoToolAndTime) {
  struct Case {
    bool completed;
    int32_t tools;
    float time, threeStar;
    std::array<bool, 3> want;
  };
  const Case cases[] = {
      {true, 0, 100, 120, {true, true, true}},
      {true, 1, 120, 120, {true, false, true}},  // at the threshold counts; stars need not be contiguous
      {true, 1, 121, 120, {true, false, false}},
      {true, 0, 121, 120, {true, true, false}},
      {true, 0, 59, 59.99f, {true, true, true}},  // the clock counts whole seconds
      {true, 0, 60, 59.99f, {true, true, false}},
      {false, 0, 20, 120, {false, false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UIGameResult::GradeStars(c.completed, c.tools, c.time, c.threeStar), c.want)
        << c.completed << " tools " << c.tools << " time " << c.time;
}

TEST(StarGradingTest, TimeTexts) {
  EXPECT_EQ(UIHelper::ConventTimeToStringMMSS(150), "02:30");
  EXPECT_EQ(UIHelper::ConventTimeToStringMMSS(59), "00:59");
  // Minutes are not carried into hours: 7507 seconds are 125 full minutes and 7 seconds.
  EXPECT_EQ(UIHelper::ConventTimeToStringMMSS(125 * 60 + 7), "125:07");
}

class UIGameResultTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    root = MakeCanvasRoot();
    manager = root->AddComponent<UIManager>();
    engine::Node* maskNode = root->CreateChild("Mask");
    maskNode->AddComponent<engine::RectTransform>();
    manager->image_MaskPanel = maskNode->AddComponent<engine::Image>();
    engine::Node* node = root->CreateChild("Result");
    node->AddComponent<engine::RectTransform>();
    result = node->AddComponent<UIGameResult>();
    manager->GameResultPanel = result;
    result->RecordTimeText = node->CreateChild("Record")->AddComponent<engine::Text>();
    result->BestTimeText = node->CreateChild("Best")->AddComponent<engine::Text>();
    result->Text_Gold = node->CreateChild("Gold")->AddComponent<engine::Text>();
    result->Text_LevelStarTime = node->CreateChild("StarTime")->AddComponent<engine::Text>();
    // The position in ListStar is the star's index, so the nodes can share one name.
    for (int i = 0; i < 3; ++i) {
      engine::Node* s = node->CreateChild("Star");
      s->AddComponent<engine::RectTransform>();
      result->ListStar.push_back(s->AddComponent<engine::Image>());
    }
    // Starts hidden, so that a visible result screen proves that the manager opened it.
    node->SetActive(false);
    level.StageID = "p";
    level.LevelNum = 0;
    level.MapData = std::make_shared<DMapData>();
    level.MapData->ThreeStar = 120;
    StepSeconds(1);  // the manager's start-up fade
  }

  engine::Node* root = nullptr;
  UIManager* manager = nullptr;
  UIGameResult* result = nullptr;
  LevelStageData level;
};

TEST_F(UIGameResultTest, AWinKeepsTheBestAndPaysOnce) {
  // Without a configuration record the reward amount reads 0; give the coin rule a visible amount
  // by checking the flag and the label instead.
  GlobalData::SharedInstance().CurGameTime = 100;
  // 100 s is under the limit of 120 and no tool was used, so this gives three stars and sets the
  // first record.
  manager->ShowGameResult(&level, true);
  EXPECT_TRUE(result->GetNode().ActiveSelf());
  EXPECT_EQ(level.StarNum, 3);
  EXPECT_FLOAT_EQ(level.LevelTime, 100);
  EXPECT_TRUE(level.Reward);
  EXPECT_EQ(result->RecordTimeText->text, "01:40");
  EXPECT_EQ(result->Text_LevelStarTime->text, "in 02:00");
  // The transparent mask stays over the screen for the 1.2 s of the stars.
  EXPECT_TRUE(manager->IsMaskShown());
  EXPECT_FLOAT_EQ(manager->image_MaskPanel->color.a, 0);
  // At 1.0 s the mask must still be up, and at 1.4 s it must be gone, which brackets the 1.2 s.
  StepSeconds(1.0f);
  EXPECT_TRUE(manager->IsMaskShown());
  StepSeconds(0.4f);
  EXPECT_FALSE(manager->IsMaskShown());

  // A slower second win with a tool: one star, the record stays.
  level.useToolCount = 1;
  GlobalData::SharedInstance().CurGameTime = 150;
  // 150 s is over the limit and a tool was used, yet the record keeps its 3 stars and 100 s,
  // because only better values replace stored ones. Reward is already set from the first result,
  // so nothing is paid again.
  manager->ShowGameResult(&level, true);
  EXPECT_EQ(level.StarNum, 3);
  EXPECT_FLOAT_EQ(level.LevelTime, 100);
  EXPECT_EQ(result->LastReward(), 0);
  EXPECT_EQ(result->Text_Gold->text, "0");
  EXPECT_EQ(result->BestTimeText->text, "01:40");
}

TEST_F(UIGameResultTest, LitStarsComeInOneAfterAnother) {
  level.useToolCount = 1;
  GlobalData::SharedInstance().CurGameTime = 120;
  manager->ShowGameResult(&level, true);  // stars 0 and 2 lit
  // The unlit star stands at full size from the start, while the lit ones wait at scale 0 for
  // their turn.
  EXPECT_EQ(result->ListStar[1]->GetNode().LocalScale().x, 1);
  EXPECT_EQ(result->ListStar[0]->GetNode().LocalScale().x, 0);
  EXPECT_EQ(result->ListStar[2]->GetNode().LocalScale().x, 0);
  // Star 0 has finished by now, while star 2 is only 0.1 s into its zoom; the next half second
  // completes it.
  StepSeconds(0.5f);
  EXPECT_NEAR(result->ListStar[0]->GetNode().LocalScale().x, 1, 1e-3);
  EXPECT_GT(result->ListStar[2]->GetNode().LocalScale().x, 0);  // started at 0.4 s
  StepSeconds(0.5f);
  EXPECT_NEAR(result->ListStar[2]->GetNode().LocalScale().x, 1, 1e-3);
  EXPECT_EQ(level.StarNum, 2);
}

TEST_F(UIGameResultTest, AFailureIsNotABestTime) {
  GlobalData::SharedInstance().CurGameTime = 20;
  manager->ShowGameResult(&level, false);
  EXPECT_EQ(level.StarNum, 0);
  // A time of 0 means that there is no record yet. The failed 20 s must not be stored, or the 90 s
  // of the later win would lose against it.
  EXPECT_FLOAT_EQ(level.LevelTime, 0);
  EXPECT_TRUE(level.Reward);  // the one-time reward is paid on the first result, whatever it is
  EXPECT_FALSE(manager->IsMaskShown());
  GlobalData::SharedInstance().CurGameTime = 90;
  manager->ShowGameResult(&level, true);
  EXPECT_FLOAT_EQ(level.LevelTime, 90);
}

}  // namespace

namespace {

TEST_F(UIGameResultTest, TimeThresholdsGradeTheDifficultyModeAndOpenTheNextLevel) {
  engine::Node* node = &result->GetNode();
  // Turned on by hand, because this test calls InitGameResult itself and does not go through the
  // manager.
  node->SetActive(true);
  result->RestartBtn = node->CreateChild("Restart")->AddComponent<engine::Button>();
  result->NextBtn = node->CreateChild("Next")->AddComponent<engine::Button>();
  result->StarPanel = node->CreateChild("StarPanel");
  struct Case {
    float time;
    int32_t stars;
  };
  const Case cases[] = {{50, 3}, {60, 3}, {61, 2}, {90, 2}, {91, 1}};
  // The levels are built anew for each time, so the second one starts locked again and no stars
  // carry over. Both limits are inclusive: 60 s still gives 3 stars and 61 s gives 2, 90 s still
  // gives 2 and 91 s gives 1.
  for (const Case& c : cases) {
    GlobalData& g = GlobalData::SharedInstance();
    g.DLevelStageData.assign(1, {});
    for (int i = 0; i < 2; ++i) {
      auto l = std::make_shared<LevelStageData>();
      l->LevelNum = i;
      l->IsLock = i > 0;
      l->MapData = std::make_shared<DMapData>();
      l->MapData->ThreeStar = 60;
      l->MapData->SecondStar = 90;
      g.DLevelStageData[0].push_back(l);
    }
    g.DifficultLevel = 0;
    g.LevelIndex = 0;
    g.CurGameTime = c.time;
    result->InitGameResult();
    // Read before any frame is stepped, because CurStarNum changes once the animation runs: it
    // reads 3 below even for the 91 s run that earned one star.
    EXPECT_EQ(g.CurStarNum, c.stars) << c.time;
    EXPECT_EQ(g.DLevelStageData[0][0]->StarNum, c.stars) << c.time;
    EXPECT_FALSE(g.DLevelStageData[0][1]->IsLock);
    EXPECT_FALSE(result->NextBtn->Interactable());
    StepSeconds(1.1f);  // the slide-in ends: every star zooms in, 1.5 s apart
    EXPECT_EQ(g.CurStarNum, 3);
    // With 1.5 s between stars the third starts 3 s after the first, so 3.7 s leaves it time to
    // finish. The next button stays locked until then, although the next level is already open.
    StepSeconds(3.7f);
    EXPECT_TRUE(result->NextBtn->Interactable()) << c.time;
    EXPECT_TRUE(result->ListStar[2]->GetNode().ActiveSelf());
  }
}

}  // namespace

/*
 * Drives a HUD on a small canvas built in code, along with the clock and level formatting, the
 * count badge and the stored-amount labels. The fixture wires the texts and panel lists by hand
 * and runs one frame, so the HUD is subscribed before a test posts through the notification
 * centre. A test then posts a message, steps simulated time or calls a method, and reads back
 * fields, node activity and label text. Star totals, tips counts and stored amounts live in shared
 * state outside the HUD, so writes to them can reach later steps of the same test.
 */
#include "screens/ui_hud.h"

#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/msg_event.h"
#include "flow/msg_tag.h"
#include "screens/e_object_hud.h"
#include "screens/ui_tips.h"
#include "screens_fixture.h"
#include "support/utils_helper.h"

namespace {

class UIHUDTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    root = MakeCanvasRoot();
    hud = root->AddComponent<UIHUD>();
    hud->TimeText = root->CreateChild("Time")->AddComponent<engine::Text>();
    hud->LevelText = root->CreateChild("Level")->AddComponent<engine::Text>();
    hud->Text_Title = root->CreateChild("Title")->AddComponent<engine::Text>();
    hud->Text_Star = root->CreateChild("Star")->AddComponent<engine::Text>();
    hud->Text_Coin = root->CreateChild("Coin")->AddComponent<engine::Text>();
    for (const char* name : {"PlayRoot", "StartRoot", "ResultRoot"}) hud->ListBottomRoot.push_back(root->CreateChild(name));
    for (const char* name : {"PlayRoot", "UIRoot"}) hud->ListTopRoot.push_back(root->CreateChild(std::string("Top") + name));
    // The same name may stand in both lists, and messages pick a panel by its bare name within one
    // list. The nodes are therefore renamed after creation, which leaves a "PlayRoot" at the
    // bottom and another at the top.
    hud->ListTopRoot[0]->SetName("PlayRoot");
    hud->ListTopRoot[1]->SetName("UIRoot");
    Step();  // first frame: subscribes
  }

  void Post(const std::string& name, std::shared_ptr<Hashtable> data = nullptr) { center->dispatchEvent(name, data); }

  // Collects the names of the nodes switched on themselves, in list order. Comparing the whole
  // result with a one-name list catches a second panel left on as well as a missing one.
  std::vector<std::string> Shown(const std::vector<engine::Node*>& list) {
    std::vector<std::string> out;
    for (auto* n : list)
      if (n->ActiveSelf()) out.push_back(n->Name());
    return out;
  }

  engine::Node* root = nullptr;
  UIHUD* hud = nullptr;
};

TEST(HudTextTest, LevelLabelAndClockText) {
  // Level numbers count from zero and are shown from one, padded to three digits. 999 becomes
  // "Level 1000": the padding is a minimum width and cuts nothing off.
  const std::pair<int, const char*> levels[] = {{0, "Level 001"}, {6, "Level 007"}, {98, "Level 099"}, {999, "Level 1000"}};
  for (auto [num, want] : levels) EXPECT_EQ(UIHUD::LevelLabel(num), want);
  // The text holds minutes and seconds only, so whole hours drop out: 3725 s is 1 h 2 min 5 s and
  // reads "02:05".
  const std::pair<float, const char*> clocks[] = {
      {0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"}};
  for (auto [t, want] : clocks) EXPECT_EQ(UtilsHelper::PraseTime(t), want) << t;
}

TEST_F(UIHUDTest, ClockStartsOnGameStartAndCountsWholeSeconds) {
  hud->InitHUD();
  EXPECT_EQ(hud->TimeText->text, "00:00");
  StepSeconds(3);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 0);  // registered, not started
  Post(MsgTag::doGameStart);
  // Time counts in whole-second ticks. 2.5 s makes two of them, and the half second left over
  // shows neither in the field nor in the text.
  StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 2);
  EXPECT_EQ(hud->TimeText->text, "00:02");
  EXPECT_FLOAT_EQ(GlobalData::SharedInstance().CurGameTime, 2);
}

TEST_F(UIHUDTest, GameStartAndResumeDropTheGatheredFraction) {
  hud->InitHUD();
  Post(MsgTag::doGameStart);
  StepSeconds(1.9f);  // one tick, 0.9 s gathered
  ASSERT_FLOAT_EQ(hud->GameRunTime, 1);
  // A second start keeps the count at 1 but throws away the 0.9 s gathered. Had that been kept,
  // the next 0.95 s would reach 1.85 s and tick; instead the tick comes only after a further 0.1
  // s, at 1.05 s.
  Post(MsgTag::doGameStart);
  StepSeconds(0.95f);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 1);
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 2);

  // Pause 0.7 s after a tick: the clock stands still; after the resume a full second is needed.
  StepSeconds(0.7f);
  hud->GamePause();
  StepSeconds(5);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 2);
  hud->GameResume();
  // About 0.75 s had been gathered before the pause. If the resume kept it, this half second would
  // already complete a tick; the count moves to 3 only after 1.05 s of running time.
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 2);
  StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 3);
}

TEST_F(UIHUDTest, HidingTheHudStopsTheClock) {
  hud->InitHUD();
  Post(MsgTag::doGameStart);
  StepSeconds(1.5f);
  // One tick has passed by now. An inactive root gets no more of them, so the 3 s that follow
  // leave the count at 1.
  root->SetActive(false);
  StepSeconds(3);
  EXPECT_FLOAT_EQ(hud->GameRunTime, 1);
}

TEST_F(UIHUDTest, MainPanelMessageSwitchesTheBars) {
  auto msg = std::make_shared<Hashtable>();
  msg->Set("Title", "PACKAGES");
  msg->Set("Root", "PlayRoot");
  // "Root" picks from the bottom list and "TopRoot" from the top list. Each switch turns the named
  // panel on and the others in its list off.
  msg->Set("TopRoot", "UIRoot");
  Post(MsgEvent::Msg_UpdateMainPanel, msg);
  EXPECT_EQ(Shown(hud->ListBottomRoot), std::vector<std::string>{"PlayRoot"});
  EXPECT_EQ(Shown(hud->ListTopRoot), std::vector<std::string>{"UIRoot"});
  EXPECT_EQ(hud->Text_Title->text, "PACKAGES");

  // Only "Root": the top bar and the title stay; an empty package id shows the total stars.
  StoringData::TotalStar = 17;
  auto only = std::make_shared<Hashtable>();
  only->Set("Root", "ResultRoot");
  only->Set("packageID", "");
  Post(MsgEvent::Msg_UpdateMainPanel, only);
  EXPECT_EQ(Shown(hud->ListBottomRoot), std::vector<std::string>{"ResultRoot"});
  EXPECT_EQ(Shown(hud->ListTopRoot), std::vector<std::string>{"UIRoot"});
  EXPECT_EQ(hud->Text_Title->text, "PACKAGES");
  EXPECT_EQ(hud->Text_Star->text, "17");

  // A package that does not exist shows 0; no "Root" hides every bottom content.
  auto unknown = std::make_shared<Hashtable>();
  unknown->Set("packageID", "no such package");
  Post(MsgEvent::Msg_UpdateMainPanel, unknown);
  EXPECT_EQ(hud->Text_Star->text, "0");
  EXPECT_TRUE(Shown(hud->ListBottomRoot).empty());
}

TEST_F(UIHUDTest, CoinLabelFollowsTheBalance) {
  // No HUD method is called here: the label has to follow the change of balance by itself.
  StoringData::ChangeCoin(125, true);
  EXPECT_EQ(hud->Text_Coin->text, "125");
}

TEST_F(UIHUDTest, EmptyBadgeBlocksItsButtonUntilAVideoIsReady) {
  hud->TipsBtn = root->CreateChild("Tips")->AddComponent<engine::Button>();
  GlobalData::SharedInstance().TipsCount = 0;
  // A click with no tips left blocks the button and raises the flag that keeps the HUD looking for
  // a video. The click further down, with two tips in stock, undoes both.
  hud->OnClickTips();
  EXPECT_FALSE(hud->TipsBtn->Interactable());
  EXPECT_TRUE(hud->IsReflashTipsCountBtn);
  Step(3);  // no ad service in this scene: no video ever gets ready
  EXPECT_FALSE(hud->TipsBtn->Interactable());
  GlobalData::SharedInstance().TipsCount = 2;
  hud->OnClickTips();
  EXPECT_TRUE(hud->TipsBtn->Interactable());
  EXPECT_FALSE(hud->IsReflashTipsCountBtn);
}

TEST_F(UIHUDTest, BadgeShowsTheCountOrTheEmptyPicture) {
  engine::Node* node = root->CreateChild("Badge");
  auto* tips = node->AddComponent<UITips>();
  tips->TipsBG = node->CreateChild("BG")->AddComponent<engine::Image>();
  tips->TipsCountText = node->CreateChild("Count")->AddComponent<engine::Text>();
  // The first picture goes behind a number, the second stands for an empty badge. Their sizes
  // differ, so the width check shows that the badge is resized to the picture and not merely given
  // a new one.
  tips->ListTipsBG = {engine::Sprite::Solid(40, 30), engine::Sprite::Solid(20, 24)};
  tips->NotificationName = "doTipsCountInfo";
  Step();
  // Starting with 3 makes the step to 0 a real change of picture and visibility. A negative count
  // is treated like zero.
  for (int count : {3, 0, -1}) {
    auto msg = std::make_shared<Hashtable>();
    msg->Set("count", int32_t{count});
    Post("doTipsCountInfo", msg);
    const bool number = count > 0;
    EXPECT_EQ(tips->TipsCountText->GetNode().ActiveSelf(), number) << count;
    EXPECT_EQ(tips->TipsBG->sprite, tips->ListTipsBG[number ? 0 : 1]) << count;
    auto size = tips->TipsBG->GetComponent<engine::RectTransform>()->SizeDelta();
    EXPECT_FLOAT_EQ(size.x, number ? 40 : 20) << count;
    if (number) {
      EXPECT_EQ(tips->TipsCountText->text, "3");
    }
  }
}

TEST_F(UIHUDTest, ObjectLabelsShowStoredAmounts) {
  struct Case {
    EObjectType type;
    int32_t stored;  // -1: nothing stored
    int32_t defaultValue;
    const char* want;
  };
  // Tools carry an "x" before the amount and gold does not. The default counts only while nothing
  // is stored. Stored values last through the loop, so the gold case without one must run before
  // the case that stores 250.
  const Case cases[] = {{EObjectType::Hint, -1, 3, "x3"},
                        {EObjectType::Bomb, 7, 3, "x7"},
                        {EObjectType::Gold, -1, 5, "5"},
                        {EObjectType::Gold, 250, 3, "250"}};
  for (const Case& c : cases) {
    if (c.stored >= 0) StoringData::SetValue<int32_t>(EObjectTypeName(c.type), c.stored, false);
    engine::Node* node = root->CreateChild("Label");
    auto* label = node->AddComponent<EObjectHUD>();
    label->tool = c.type;
    label->DefaultValue = c.defaultValue;
    label->Text_Value = node->AddComponent<engine::Text>();
    label->Reflash();
    EXPECT_EQ(label->Text_Value->text, c.want) << EObjectTypeName(c.type);
  }
}

}  // namespace

/*
 * Checks a switch whose knob slides between the two sides of its frame. The fixture builds a 100 x
 * 50 frame with a 40 x 40 knob and records the calls of the switch's action, which separates a
 * status set by code from one changed by the user. Clicks and drags are sent by calling the
 * pointer handlers directly, and frames are then stepped to let the slide finish. The last test
 * ties two switches to the pause screen and follows a click into the stored settings.
 */
#include "screens/u_switch_button.h"

#include "screens/ui_game_pause.h"
#include "screens_fixture.h"

namespace {

class USwitchButtonTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    root = MakeCanvasRoot();
    sw = MakeSwitch(root, "Switch");
  }

  USwitchButton* MakeSwitch(engine::Node* parent, const std::string& name) {
    engine::Node* frame = parent->CreateChild(name);
    frame->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 50});
    auto* s = frame->AddComponent<USwitchButton>();
    s->ImageFrame = frame->AddComponent<engine::Image>();
    engine::Node* knob = frame->CreateChild("Knob");
    knob->AddComponent<engine::RectTransform>()->SetSizeDelta({40, 40});
    s->ImageButton = knob->AddComponent<engine::Image>();
    // Switches made here share one list of actions, so a test with several of them cannot tell
    // from the list which one was used.
    s->ActionSwitch = [this](bool on) { actions.push_back(on); };
    return s;
  }

  float KnobX() const { return sw->ImageButton->GetComponent<engine::RectTransform>()->AnchoredPosition().x; }

  // Only the distance between the two positions moves the knob: from 100 to 125 it travels 25,
  // wherever it stood before.
  void Drag(float fromX, float toX) {
    engine::PointerEventData e;
    e.position = {fromX, 0};
    sw->OnBeginDrag(e);
    e.position = {toX, 0};
    sw->OnDrag(e);
    sw->OnEndDrag(e);
  }

  engine::Node* root = nullptr;
  USwitchButton* sw = nullptr;
  std::vector<bool> actions;
};

TEST_F(USwitchButtonTest, KnobSitsAtTheSidesWithoutCallingTheAction) {
  sw->SetStatus(true, true);
  // At 24 the knob's edge lies at 24 + 20 = 44, which leaves 6 to the frame's edge at 50.
  EXPECT_FLOAT_EQ(sw->OffsetPositionX, 24);  // 50 - 6 - 20
  EXPECT_FLOAT_EQ(KnobX(), 24);
  EXPECT_EQ(sw->ImageFrame->color, sw->OnFrameColor);
  sw->SetStatus(false, true);
  EXPECT_FLOAT_EQ(KnobX(), -24);
  EXPECT_EQ(sw->ImageButton->color, sw->OffButtonColor);
  EXPECT_TRUE(actions.empty());
}

TEST_F(USwitchButtonTest, ClickFlipsAndSlides) {
  sw->SetStatus(false, true);
  engine::PointerEventData e;
  sw->OnPointerClick(e);
  EXPECT_TRUE(sw->GetStatus());
  EXPECT_EQ(actions, std::vector<bool>{true});  // at once, before the slide ends
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(KnobX(), 24);
  EXPECT_EQ(sw->ImageFrame->color, sw->OnFrameColor);
}

TEST_F(USwitchButtonTest, ReleasingOnTheRightHalfMeansOn) {
  sw->SetStatus(false, true);
  Drag(100, 125);  // knob from -24 to 1
  EXPECT_TRUE(sw->GetStatus());
  EXPECT_EQ(actions, std::vector<bool>{true});
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(KnobX(), 24);

  // Released at -1 while off: only slides back.
  sw->SetStatus(false, true);
  actions.clear();
  Drag(100, 123);  // -24 + 23 = -1
  EXPECT_FALSE(sw->GetStatus());
  EXPECT_TRUE(actions.empty());
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(KnobX(), -24);

  // Dragging far is clamped to the frame.
  Drag(0, 500);
  EXPECT_TRUE(sw->GetStatus());
}

TEST_F(USwitchButtonTest, PauseScreenShowsAndStoresTheSettings) {
  StoringData::SetSettingValue(false, "Music");
  engine::Node* node = root->CreateChild("Pause");
  node->AddComponent<engine::RectTransform>();
  auto* pause = node->AddComponent<UIGamePause>();
  pause->BtnMusic = MakeSwitch(node, "Music");
  pause->BtnSound = MakeSwitch(node, "Sound");
  // The pause screen takes the stored values over in its first frame; before this step the
  // switches do not show them yet.
  Step();
  EXPECT_FALSE(pause->BtnMusic->GetStatus());
  EXPECT_TRUE(pause->BtnSound->GetStatus());
  EXPECT_TRUE(actions.empty());  // the first frame replaced the test's actions without calling them
  engine::PointerEventData e;
  pause->BtnSound->OnPointerClick(e);
  pause->BtnMusic->OnPointerClick(e);
  // The fallback values are the opposite of what is expected, so a setting that was never stored
  // would fail the check.
  EXPECT_FALSE(StoringData::GetValue<bool>("Sound", true));
  EXPECT_TRUE(StoringData::GetValue<bool>("Music", false));
}

}  // namespace

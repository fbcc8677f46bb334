#include "screens/ui_manager.h"

#include "screens/ui_game_start.h"
#include "screens/ui_hud.h"
#include "screens_fixture.h"

namespace {

class UIManagerTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    root = MakeCanvasRoot();
    manager = root->AddComponent<UIManager>();
    engine::Node* maskNode = root->CreateChild("Mask");
    maskNode->AddComponent<engine::RectTransform>()->StretchToParent();
    mask = maskNode->AddComponent<engine::Image>();
    maskNode->SetActive(false);
    manager->image_MaskPanel = mask;
  }

  // Runs the manager's first frame and lets its start-up fade end.
  void SettleStartUp() { StepSeconds(1); }

  engine::Node* root = nullptr;
  UIManager* manager = nullptr;
  engine::Image* mask = nullptr;
};

TEST_F(UIManagerTest, MaskRunsTheStepBehindTheFadeAndGoesAway) {
  SettleStartUp();
  struct Case {
    float t, hide;
    int stepFrame;    // frame in which the step has run (0: at the call)
    int hiddenFrame;  // frame from which the mask is hidden (-1: it stays)
  };
  // 60 frames a second: a fade of t seconds ends on frame 60 t.
  const Case cases[] = {
      {0.5f, 0.25f, 30, 45},  // a masked screen switch
      {0, 0.5f, 0, 30},       // start-up: black at once, fades over 0.5 s
      {0, 0, 0, -1},          // the bomb's input mask: stays until hidden
      {0.5f, 0, 30, -1},
  };
  for (const Case& c : cases) {
    manager->HideMaskPanel(0);
    int stepAt = -1;
    int frame = 0;
    manager->ShowMaskPanel(engine::Color{0, 0, 0, 1}, c.t, [&] { stepAt = frame; }, c.hide);
    EXPECT_TRUE(manager->IsMaskShown());
    int hiddenAt = -1;
    for (frame = 1; frame <= 120 && hiddenAt < 0; ++frame) {
      Step();
      if (!manager->IsMaskShown()) hiddenAt = frame;
    }
    if (c.stepFrame == 0)
      EXPECT_EQ(stepAt, 0) << "t " << c.t;
    else
      EXPECT_NEAR(stepAt, c.stepFrame, 1) << "t " << c.t;
    if (c.hiddenFrame < 0)
      EXPECT_EQ(hiddenAt, -1) << "t " << c.t << " hide " << c.hide;
    else
      EXPECT_NEAR(hiddenAt, c.hiddenFrame, 1) << "t " << c.t << " hide " << c.hide;
  }
}

TEST_F(UIManagerTest, MaskFadesFromClearToTheColourAndKeepsItsColour) {
  SettleStartUp();
  manager->ShowMaskPanel(engine::Color{0.2f, 0.3f, 0.4f, 0.8f}, 0.5f, nullptr, 0);
  EXPECT_FLOAT_EQ(mask->color.a, 0);
  StepSeconds(0.25f);
  EXPECT_GT(mask->color.a, 0.2f);
  EXPECT_LT(mask->color.a, 0.6f);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(mask->color.a, 0.8f);
  EXPECT_FLOAT_EQ(mask->color.r, 0.2f);
  // Fading out keeps the colour; the next fade-in starts from clear again.
  manager->HideMaskPanel(0.2f);
  StepSeconds(0.5f);
  EXPECT_FALSE(manager->IsMaskShown());
  EXPECT_FLOAT_EQ(mask->color.b, 0.4f);
}

TEST_F(UIManagerTest, ANewMaskCancelsTheFadeOutOfTheLastOne) {
  SettleStartUp();
  manager->ShowMaskPanel(engine::Color{0, 0, 0, 1}, 0, nullptr, 0.5f);
  StepSeconds(0.2f);
  // The bomb raises the input mask while the start-up fade runs: it must stay up.
  manager->ShowMaskPanel(engine::Color{0, 0, 0, 0}, 0, nullptr, -1);
  StepSeconds(1);
  EXPECT_TRUE(manager->IsMaskShown());
  manager->HideMaskPanel(0);
  EXPECT_FALSE(manager->IsMaskShown());
}

TEST_F(UIManagerTest, SafeAreaInsetsInCanvasUnits) {
  // 1000 x 2000 pixels, width matched: the canvas is 750 x 1500 units.
  engine::Screen::SetSize(1000, 2000);
  engine::Screen::SetSafeAreaInsets(0, 34, 0, 44);
  scene->Step(kFrame);
  manager->GetLayoutNode()->LayoutSubtree();
  const float height = manager->GetLayoutNode()->Size().y;
  EXPECT_NEAR(height, 1500, 0.01);
  EXPECT_NEAR(manager->ScreenPiexlToCanvasPiexl(2000), 1500, 0.01);
  EXPECT_NEAR(manager->GetSafeAreaTop(), 44 * height / 2000, 1e-3);
  EXPECT_NEAR(manager->GetSafeAreaBottom(), 34 * height / 2000, 1e-3);
}

TEST_F(UIManagerTest, SafeAreaTopOfTheReferenceCase) {
  // 44-pixel top inset on a 2000-pixel-high screen with a canvas 1334 units high.
  engine::Screen::SetSize(1125, 2000);
  engine::Screen::SetSafeAreaInsets(0, 0, 0, 44);
  auto* scaler = root->Parent()->GetComponent<engine::CanvasScaler>();
  scaler->matchWidthOrHeight = 1;
  scene->Step(kFrame);
  ASSERT_NEAR(manager->GetLayoutNode()->Size().y, 1334, 0.01);
  EXPECT_NEAR(manager->GetSafeAreaTop(), 29.348f, 1e-3);
}

TEST_F(UIManagerTest, StartUpPlacesMainPanelsBetweenTheBarsAndShowsTheStartScreenOnSecondLaunch) {
  engine::Node* hudNode = root->CreateChild("HUD");
  hudNode->AddComponent<engine::RectTransform>()->StretchToParent();
  auto* hud = hudNode->AddComponent<UIHUD>();
  engine::Node* top = hudNode->CreateChild("Top");
  hud->TopFrame = top->AddComponent<engine::RectTransform>();
  hud->TopFrame->SetAnchors({0, 1}, {1, 1});
  hud->TopFrame->SetAnchoredPosition({0, -120});
  engine::Node* bottom = hudNode->CreateChild("Bottom");
  hud->BottomFrame = bottom->AddComponent<engine::RectTransform>();
  hud->BottomFrame->SetAnchors({0, 0}, {1, 0});
  hud->BottomFrame->SetAnchoredPosition({0, 150});
  hud->ButtomFramePos = {0, 150};
  manager->HUD = hud;

  engine::Node* startNode = root->CreateChild("Start");
  auto* startRect = startNode->AddComponent<engine::RectTransform>();
  startRect->StretchToParent();
  startNode->SetTag("MainPanel");
  manager->GameStartPanel = startNode->AddComponent<UIGameStart>();
  engine::Node* other = root->CreateChild("Other");
  auto* otherRect = other->AddComponent<engine::RectTransform>();
  otherRect->StretchToParent();

  StoringData::SetValue<bool>("first", false, false);
  Step();
  EXPECT_FLOAT_EQ(startRect->OffsetMax().y, -120);
  EXPECT_FLOAT_EQ(startRect->OffsetMin().y, 150);
  EXPECT_FLOAT_EQ(otherRect->OffsetMax().y, 0);  // not tagged: untouched
  EXPECT_TRUE(startNode->ActiveSelf());
  EXPECT_TRUE(manager->IsMaskShown());
  EXPECT_GT(mask->color.a, 0.9f);  // black at once, already fading
  StepSeconds(0.6f);
  EXPECT_FALSE(manager->IsMaskShown());
}

TEST_F(UIManagerTest, FirstLaunchSkipsTheStartScreenAndClearsTheFlag) {
  engine::Node* startNode = root->CreateChild("Start");
  startNode->AddComponent<engine::RectTransform>();
  manager->GameStartPanel = startNode->AddComponent<UIGameStart>();
  Step();
  EXPECT_FALSE(startNode->ActiveSelf());
  EXPECT_FALSE(StoringData::GetValue<bool>("first", true));
  // The flag is in the stored document, so the next launch sees it.
  EXPECT_NE(engine::Preferences::GetString("MKey", "").find("first"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(UIManagerTest, AStepThatStartsItsOwnSwitchKeepsThatMask) {
  SettleStartUp();
  bool inner = false;
  manager->ShowMaskPanel(engine::Color{0, 0, 0, 1}, 0, [&] {
    manager->ShowMaskPanel(engine::Color{0, 0, 0, 1}, 0.5f, [&] { inner = true; }, 0.25f);
  }, 0.5f);
  StepSeconds(0.55f);
  EXPECT_TRUE(inner);
  EXPECT_TRUE(manager->IsMaskShown());
  StepSeconds(0.3f);
  EXPECT_FALSE(manager->IsMaskShown());
}

}  // namespace

namespace {

TEST_F(UIManagerTest, TheTopBarGoesBelowTheTopInsetOnce) {
  engine::Screen::SetSize(750, 1334);
  engine::Screen::SetSafeAreaInsets(0, 20, 0, 60);
  engine::Node* hudNode = root->CreateChild("HUD");
  hudNode->AddComponent<engine::RectTransform>()->StretchToParent();
  auto* hud = hudNode->AddComponent<UIHUD>();
  hud->TopFrame = hudNode->CreateChild("Top")->AddComponent<engine::RectTransform>();
  hud->TopFrame->SetAnchors({0, 1}, {1, 1});
  hud->TopFrame->SetAnchoredPosition({0, -128});
  hud->BottomFrame = hudNode->CreateChild("Bottom")->AddComponent<engine::RectTransform>();
  hud->BottomFrame->SetAnchors({0, 0}, {1, 0});
  hud->BottomFrame->SetAnchoredPosition({0, 160});
  hud->ButtomFramePos = {0, 160};
  manager->HUD = hud;
  Step();  // the manager's start-up prepares the HUD
  hud->InitHUD();  // and every level again
  EXPECT_FLOAT_EQ(hud->GetTopOffset(), 128 + 60);
  EXPECT_FLOAT_EQ(manager->GetTopOffset(), 188);
  EXPECT_FLOAT_EQ(hud->GetBottomOffset(), 160 + 20);
}

}  // namespace

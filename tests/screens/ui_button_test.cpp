/*
 * Checks the zoom effect of a button through simulated pointer input instead of direct calls. The
 * helpers change the pointer or the button state on the scene's input and step a frame, so that
 * the change is handled before the test goes on. The tests then read the node's scale, the number
 * of clicks and whether the button is interactable.
 */
#include "screens/ui_button.h"

#include "engine/input.h"
#include "engine/ui/button.h"
#include "screens_fixture.h"

namespace {

class UIButtonTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    engine::Node* root = MakeCanvasRoot();
    engine::Node* node = root->CreateChild("Button");
    auto* rect = node->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 100});
    node->AddComponent<engine::Image>();
    button = node->AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    zoom = node->AddComponent<UIButton>();
    Step();
  }

  void Move(engine::Vec2 p) {
    scene->GetInput().SetPointer(p);
    Step();
  }
  void Press() {
    scene->GetInput().PressButton(0);
    Step();
  }
  void Release() {
    scene->GetInput().ReleaseButton(0);
    Step();
  }
  float Scale() const { return zoom->GetNode().LocalScale().x; }

  engine::Button* button = nullptr;
  UIButton* zoom = nullptr;
  int clicks = 0;
  // The middle of the 750 x 1334 canvas, where the unplaced button lies.
  const engine::Vec2 centre{375, 667};
};

TEST_F(UIButtonTest, PressShrinksAndReleaseClicks) {
  Move(centre);
  Press();
  EXPECT_TRUE(zoom->isPointerDown);
  // Long enough for the zoom to settle at 0.9.
  StepSeconds(0.4f);
  EXPECT_NEAR(Scale(), 0.9f, 1e-3);
  Release();
  StepSeconds(0.4f);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(Scale(), 1, 1e-3);
  EXPECT_TRUE(button->Interactable());
  EXPECT_FALSE(zoom->isPointerDown);
}

TEST_F(UIButtonTest, PressDraggedOutGrowsBackAndDeliversNoClick) {
  Move(centre);
  Press();
  StepSeconds(0.4f);
  // The button is 100 high around y = 667, so it ends at 717 and 1100 is well outside.
  Move({375, 1100});  // out of the button
  StepSeconds(0.4f);
  EXPECT_NEAR(Scale(), 1, 1e-3);
  EXPECT_TRUE(button->Interactable());
  Release();
  EXPECT_EQ(clicks, 0);
  // The next press works as usual.
  Move(centre);
  Press();
  Release();
  EXPECT_EQ(clicks, 1);
}

}  // namespace

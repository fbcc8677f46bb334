/*
 * Drives a vertical scroll view through simulated pointer and wheel input and checks where its
 * content ends up. Input is set on the scene, a frame is stepped so that the components react, and
 * the content's anchored y is read back. That y is 0 at the top of the list and grows as the list
 * is scrolled down.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// A 400 × 400 viewport centred on the screen with a 400 × 1200 content hanging from its top edge:
// the content can move up by 800.
class ScrollRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Screen::Reset();
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    Node* view = canvas->CreateChild("Scroll");
    view->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Node* c = view->CreateChild("Content");
    content = c->AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    scroll->content = content;
  }
  void TearDown() override { Screen::Reset(); }

  void Frame() { scene.Step(1.0f / 60); }
  // One call is one frame of input: a positive press pushes the button down, a negative one
  // releases it, and 0 leaves the button as it was.
  void Pointer(Vec2 p, int press = 0) {
    Input& in = scene.GetInput();
    in.SetPointer(p);
    if (press > 0) in.PressButton(0);
    if (press < 0) in.ReleaseButton(0);
    Frame();
  }
  float Y() const { return content->AnchoredPosition().y; }

  Scene scene;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

// Movement counts from the point where the drag begins, not from the press: 820 - 620 = 200. The
// normalized position runs from 1 at the top to 0 at the bottom, so it reads 0.75.
TEST_F(ScrollRectTest, DragMovesTheContentWithThePointer) {
  Pointer({375, 600}, 1);
  Pointer({375, 620});  // the drag begins here
  Pointer({375, 820});
  EXPECT_NEAR(Y(), 200, 1e-3);
  EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3);  // not a horizontal list
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 200.0f / 800, 1e-3);
}

TEST_F(ScrollRectTest, ElasticEdgeGivesLessThanThePullAndSpringsBack) {
  Pointer({375, 700}, 1);
  Pointer({375, 680});
  Pointer({375, 480});  // pulls the top of the content 200 below the top of the view
  EXPECT_LT(Y(), 0);
  EXPECT_GT(Y(), -200);
  Pointer({375, 480}, -1);
  // Two seconds of frames let the spring finish; the velocity must then be exactly 0, not just
  // small.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(Y(), 0, 1);
  EXPECT_EQ(scroll->Velocity().y, 0);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAfterReleaseAndDecays) {
  Pointer({375, 500}, 1);
  // Seven moves of 20 per frame build up speed before the release.
  for (int y = 520; y <= 640; y += 20) Pointer({375, static_cast<float>(y)});
  Pointer({375, 640}, -1);
  float released = Y();
  EXPECT_GT(scroll->Velocity().y, 100);
  Frame();
  EXPECT_GT(Y(), released);
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(scroll->Velocity().y, 0);
  EXPECT_LE(Y(), 800 + 1);
  float settled = Y();
  Frame();
  // Exact equality proves the content has come to rest instead of creeping on.
  EXPECT_EQ(Y(), settled);
}

TEST_F(ScrollRectTest, PressStopsTheMovementAndWheelScrolls) {
  scroll->SetVelocity({0, 500});
  Frame();
  EXPECT_GT(Y(), 0);
  Pointer({375, 667}, 1);
  EXPECT_EQ(scroll->Velocity().y, 0);
  Pointer({375, 667}, -1);
  // Read after the release, so that the wheel step is the sole difference measured.
  float before = Y();
  scene.GetInput().SetPointer({375, 667});
  scene.GetInput().AddWheel(-1);  // towards the user: further down the list
  Frame();
  EXPECT_NEAR(Y(), before + scroll->scrollSensitivity, 1e-3);
}

TEST_F(ScrollRectTest, NormalizedPositionPlacesTheContent) {
  scroll->SetVerticalNormalizedPosition(0);  // the bottom end
  EXPECT_NEAR(Y(), 800, 1e-3);
  // The content's y is (1 - 0.75) * 800 = 200.
  scroll->SetVerticalNormalizedPosition(0.75f);
  EXPECT_NEAR(Y(), 200, 1e-3);
}

TEST_F(ScrollRectTest, DestroyedContentIsForgotten) {
  Destroy(&content->GetNode());
  Frame();
  EXPECT_FALSE(scroll->content);
  // A whole press, drag and release without content must pass without effect and leave no
  // velocity.
  Pointer({375, 600}, 1);
  Pointer({375, 700});
  Pointer({375, 700}, -1);
  EXPECT_EQ(scroll->Velocity().y, 0);
}

}  // namespace
}  // namespace engine

// Fitting the board between the bars and the level pictures into their frames.
#include <gtest/gtest.h>

#include "board/game_bg_ctrl.h"
#include "board/tile_auto_layout.h"
#include "board/ui_tile_auto_layer.h"
#include "engine/node.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr float kStep = 1.0f / 60;

class TileAutoLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = scene.CreateNode("Root");
    layout = scene.CreateNode("Layout")->AddComponent<TileAutoLayout>();
    layout->TileMapRoot = root;
    // The band is given, not measured.
    layout->flag_init = true;
    // The scales expected below follow from this band: 6 divided by the content's width, 11.5
    // divided by its height.
    layout->CanvasWidth = 6;
    layout->CanvasHeight = 11.5f;
  }
  engine::Scene scene{"Layout"};
  engine::Node* root = nullptr;
  TileAutoLayout* layout = nullptr;
};

TEST_F(TileAutoLayoutTest, AtOnceTheBoardTakesTheSmallestScaleAndIsCentred) {
  // The bounds are x, y, width and height: 6 / 3 = 2 and 11.5 / 4 = 2.875 both exceed the cap of
  // 1.1. Their centre is (2.5, 4), and the root moves by the offset less that centre, times the
  // scale.
  layout->CaculateLayout({1, 2, 3, 4}, {0, -0.5f}, 0);
  EXPECT_FLOAT_EQ(root->LocalScale().x, 1.1f) << "min(2, 2.875, 1.1)";
  EXPECT_FLOAT_EQ(root->LocalPosition().x, (0 - 2.5f) * 1.1f);
  EXPECT_FLOAT_EQ(root->LocalPosition().y, (-0.5f - 4) * 1.1f);
  layout->CaculateLayout({0, 0, 12, 4}, {0, 0}, 0);
  EXPECT_FLOAT_EQ(root->LocalScale().x, 0.5f);
}

TEST_F(TileAutoLayoutTest, AnimatedLayoutsOnlyFollowScalesNearOne) {
  // Starts well away from both targets, so an untouched root can be told from one that is being
  // animated.
  root->SetLocalScale({0.7f, 0.7f, 1});
  layout->CaculateLayout({0, 0, 3, 4}, {0, 0}, 0.3f);  // scale 1.1: outside the band, nothing moves
  scene.Step(kStep);
  EXPECT_FLOAT_EQ(root->LocalScale().x, 0.7f);
  layout->CaculateLayout({0, 0, 6, 4}, {0, 0}, 0.3f);  // scale 1.0: animated over 0.3 s
  scene.Step(kStep);
  EXPECT_GT(root->LocalScale().x, 0.7f);
  EXPECT_LT(root->LocalScale().x, 1.0f);
  // With the step above this makes 21 steps, or 0.35 s, enough to pass the end of the 0.3 s
  // animation.
  for (int i = 0; i < 20; ++i) scene.Step(kStep);
  EXPECT_FLOAT_EQ(root->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(root->LocalPosition().x, -3.0f);
}

TEST_F(TileAutoLayoutTest, TheBandIsMeasuredFromTheCameraOnce) {
  engine::Node* cam = scene.CreateNode("Cam");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 6.67f;
  camera->SetAspect(750.0f / 1334);
  layout->flag_init = false;
  layout->Init();
  // The height is twice the orthographic size, and the width is 13.34 x 750 / 1334 = 7.5. Five
  // percent of that would be 0.375 a side, so the limit of 0.2 applies.
  float h = 13.34f, w = 7.5f;
  EXPECT_NEAR(layout->CanvasHeight, h * 0.8f, 1e-4);
  EXPECT_NEAR(layout->CanvasWidth, w - 0.4f, 1e-4) << "margins never above 0.2";
  EXPECT_NEAR(layout->CanvasOffset.y, 0, 1e-4);
  camera->SetAspect(0.2f);  // narrow: 5 % margins
  // A direct call measures again without flag_init being cleared. The width is now 2.668, and its
  // 5 percent, about 0.133, stays under the limit.
  layout->Init();
  EXPECT_NEAR(layout->CanvasWidth, 0.2f * h * 0.9f, 1e-4);
}

TEST(UITileAutoLayerTest, PicturesNearScaleOneAreLeftAlone) {
  engine::Scene scene("Pictures");
  engine::Node* picture = scene.CreateNode("Picture");
  auto* rect = picture->AddComponent<engine::RectTransform>();
  UITileAutoLayer fit;
  fit.TileMapRoot = picture;
  struct Case {
    float width;  // content width; the height keeps the width's scale out of the way
    bool changes;
    float scale;
  } cases[] = {{6.0f, false, 1}, {6.0f / 0.9f, true, 0.9f}, {6.0f / 1.05f, true, 1.05f}};
  for (const Case& c : cases) {
    // Each case starts from scale 1, so a picture left alone keeps exactly that and no earlier
    // case shows through.
    picture->SetLocalScale({1, 1, 1});
    fit.CaculateLayout({0, 0, c.width, 1}, {0, 0}, 0);
    EXPECT_NEAR(picture->LocalScale().x, c.scale, 1e-4) << c.width;
    // Content width times scale is 6 in both changed cases, so the picture's anchored x is -3 each
    // time.
    if (c.changes) EXPECT_NEAR(rect->AnchoredPosition().x, -c.width / 2 * c.scale, 1e-3);
  }
}

TEST(GameBGCtrlTest, TheBackgroundCoversTheScreen) {
  GameBGCtrl bg;
  // 9:16 picture on a 9:16 screen: height decides; on 9:21 the height too; on a wide screen the width.
  EXPECT_NEAR(bg.FitScale(750, 1334), 13.34f / 19.2f, 1e-4);
  // The larger of the two ratios wins, so no edge stays bare: 14 / 19.2 = 0.73 against 6 / 10.8 =
  // 0.56.
  EXPECT_NEAR(bg.FitScale(600, 1400), 14.0f / 19.2f, 1e-4);
  // Here the width asks for more: 13.34 / 10.8 = 1.24 against 7.5 / 19.2 = 0.39.
  EXPECT_NEAR(bg.FitScale(1334, 750), 13.34f / 10.8f, 1e-4);
}

}  // namespace

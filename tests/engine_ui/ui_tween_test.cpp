/*
 * Checks tweens on a UI node by stepping the scene at 60 frames per second and reading the
 * animated values. Position, size, colour, alpha and scale run side by side on the same node, so
 * the tests also cover tweens that must not disturb each other.
 */
#include "engine/ui/ui_tween.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

class UiTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Screen::Reset();
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    node = canvas->CreateChild("Panel");
    rect = node->AddComponent<RectTransform>();
    image = node->AddComponent<Image>();
  }
  // Adding 0.5 rounds to the nearest whole frame: 0.25 s gives 15 steps and 0.3 s gives 18.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene.Step(1.0f / 60);
  }
  Scene scene;
  Node* node = nullptr;
  RectTransform* rect = nullptr;
  Image* image = nullptr;
};

TEST_F(UiTweenTest, AnchoredPositionColourAlphaAndScaleReachTheirTargets) {
  rect->SetAnchoredPosition({10, 20});
  UiTween::AnchorPos(rect, {110, -80}, 0.5f).SetEase(Ease::Linear);
  Tween::ColorTo(image, Color{0, 0, 1, 1}, 0.5f);
  Tween::ScaleLocal(node, 2.0f, 0.5f);
  // After 15 of 30 frames the linear tween stands at 10 + 100 / 2 = 60. The next 18 frames pass
  // the end, so the values must stop at their targets without overshoot.
  Run(0.25f);
  EXPECT_NEAR(rect->AnchoredPosition().x, 60, 1);  // half way, linear
  Run(0.3f);
  EXPECT_NEAR(rect->AnchoredPosition().x, 110, 1e-3);
  EXPECT_NEAR(rect->AnchoredPosition().y, -80, 1e-3);
  // The node is where the layout puts that anchored position (centre of the canvas + offset).
  EXPECT_NEAR(node->Position().x, 375 + 110, 1e-3);
  EXPECT_NEAR(image->color.r, 0, 1e-3);
  EXPECT_NEAR(image->color.b, 1, 1e-3);
  EXPECT_NEAR(node->LocalScale().x, 2, 1e-3);

  Tween::Fade(image, 0.25f, 0.2f);
  auto* group = node->AddComponent<CanvasGroup>();
  Tween::Fade(group, 0, 0.2f);
  UiTween::SizeDelta(rect, {300, 40}, 0.2f);
  // Animates y alone; x has to keep the 110 left by the first tween.
  UiTween::AnchorPosY(rect, 5, 0.2f);
  Run(0.3f);
  EXPECT_NEAR(image->color.a, 0.25f, 1e-3);
  EXPECT_NEAR(group->alpha, 0, 1e-3);
  EXPECT_NEAR(rect->Size().x, 300, 1e-3);
  EXPECT_NEAR(rect->AnchoredPosition().y, 5, 1e-3);
  EXPECT_NEAR(rect->AnchoredPosition().x, 110, 1e-3);
}

TEST_F(UiTweenTest, TweenDiesWithItsNode) {
  TweenHandle h = UiTween::AnchorPos(rect, {500, 0}, 1);
  Run(0.1f);
  EXPECT_TRUE(h.IsActive());
  Destroy(node);
  // The tween lasts 1 s and about 0.2 s have passed, so it can be inactive only because its node
  // is gone.
  Run(0.1f);
  EXPECT_FALSE(h.IsActive());
}

}  // namespace
}  // namespace engine

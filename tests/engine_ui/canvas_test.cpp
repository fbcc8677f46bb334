#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

void ExpectRect(const Rect& r, const Rect& want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 1e-3) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightInLogSpace) {
  struct Case {
    float screenW, screenH, match, want;
  };
  const Case cases[] = {
      {750, 1334, 0, 1},         {750, 1334, 1, 1},       {375, 667, 0.5f, 0.5f},
      {1500, 1334, 0, 2},        {1500, 1334, 1, 1},      {1500, 1334, 0.5f, 1.41421f},
      {750, 1000, 1, 1000 / 1334.0f}, {1125, 2436, 0, 1.5f}, {1125, 2436, 1, 2436 / 1334.0f},
  };
  CanvasScaler scaler;
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFor(c.screenW, c.screenH), c.want, 1e-4) << c.screenW << "x" << c.screenH << " match " << c.match;
  }
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 3;
  EXPECT_FLOAT_EQ(scaler.ScaleFor(100, 100), 3);
}

TEST(CanvasTest, CanvasCoversTheScreenInReferenceUnits) {
  Log::SetStderr(false);
  Screen::Reset();
  Screen::SetSize(1500, 2000);
  Scene scene;
  Node* node = scene.CreateNode("Canvas");
  auto* canvas = node->AddComponent<Canvas>();
  auto* scaler = node->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0;  // fit the width: 2 screen pixels per unit
  canvas->Refresh();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
  EXPECT_NEAR(canvas->GetRectTransform().Size().x, 750, 1e-3);
  EXPECT_NEAR(canvas->GetRectTransform().Size().y, 1000, 1e-3);
  // A bottom-right corner element lands at the screen's bottom-right corner, in pixels.
  auto* corner = node->CreateChild("Corner")->AddComponent<RectTransform>();
  corner->SetAnchors({1, 0}, {1, 0});
  corner->SetPivot({1, 0});
  corner->SetSizeDelta({100, 50});
  ExpectRect(corner->WorldRect(), {1300, 0, 200, 100}, "corner");
  Screen::Reset();
}

}  // namespace
}  // namespace engine

/*
 * Checks how a canvas turns the screen size into a scale, and how rect transforms are laid out
 * under it. The scaler is first tested alone on pairs of screen size and match value, then
 * together with a canvas whose corner element must land on exact pixels. The last test changes one
 * layout input after another and compares the cheap Refresh with a forced full layout. The screen
 * size is static, so the canvas tests reset it before and after use.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Compares with a small tolerance, as scaling and anchoring round in float arithmetic.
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
  // The scaler's reference size is 750 by 1334. For 1500 by 1334 the width ratio is 2 and the
  // height ratio 1. Halfway between their logarithms lies the square root of 2, 1.41421, where a
  // linear blend would give 1.5.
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
  // In this mode the screen size plays no part, and scaleFactor is returned as set.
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
  // The height follows from the scale set by the width: 2000 pixels at 2 per unit make 1000 units,
  // not the reference 1334.
  EXPECT_NEAR(canvas->GetRectTransform().Size().y, 1000, 1e-3);
  // A bottom-right corner element lands at the screen's bottom-right corner, in pixels.
  auto* corner = node->CreateChild("Corner")->AddComponent<RectTransform>();
  corner->SetAnchors({1, 0}, {1, 0});
  corner->SetPivot({1, 0});
  corner->SetSizeDelta({100, 50});
  // 100 by 50 units become 200 by 100 pixels. The right edge sits at 1500, so x is 1300, and y is
  // 0 because the origin is at the bottom.
  ExpectRect(corner->WorldRect(), {1300, 0, 200, 100}, "corner");
  Screen::Reset();
}

// Refresh lays a canvas out again only when something a layout reads changed. After every change
// below, what the canvases show must be what a full layout gives, and a still screen must settle:
// refreshing twice in a row changes nothing, with two canvases refreshing in turn.
TEST(CanvasTest, RefreshFollowsEveryChangeALayoutReadsAndSettlesWhenNothingChanges) {
  Log::SetStderr(false);
  Screen::Reset();
  Screen::SetSize(750, 1334);
  Scene scene;
  Node* hudNode = scene.CreateNode("Hud");
  auto* hud = hudNode->AddComponent<Canvas>();
  auto* scaler = hudNode->AddComponent<CanvasScaler>();
  Node* popupNode = scene.CreateNode("Popup");
  auto* popup = popupNode->AddComponent<Canvas>();
  popup->sortingOrder = 1;
  // On a stretched element the size delta is added to the parent's size, so negative values leave
  // a centred margin.
  auto stretched = [](Node* under, const char* name, Vec2 sizeDelta) {
    auto* rt = under->CreateChild(name)->AddComponent<RectTransform>();
    rt->StretchToParent();
    rt->SetSizeDelta(sizeDelta);
    return rt;
  };
  RectTransform* bar = stretched(hudNode, "Bar", {-100, -900});
  RectTransform* panel = stretched(popupNode, "Panel", {-300, -300});
  auto* badge = bar->GetNode().CreateChild("Badge")->AddComponent<RectTransform>();
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({40, 20});
  RectTransform* all[] = {&hud->GetRectTransform(), &popup->GetRectTransform(), bar, panel, badge};

  auto refresh = [&] {
    hud->Refresh();
    popup->Refresh();
  };
  // Records what Refresh shows, checks through the layout serial that a second round changes
  // nothing, then lays out both trees in full and compares positions. A change that Refresh
  // overlooked shows up as a difference in the last loop.
  auto expectLikeAFullLayout = [&](const char* step) {
    refresh();
    std::vector<Vec3> shown;
    for (RectTransform* rt : all) shown.push_back(rt->GetNode().Position());
    uint64_t serial = Node::LayoutSerial();
    refresh();
    EXPECT_EQ(Node::LayoutSerial(), serial) << step << ": refreshing a still screen changed something";
    hud->GetRectTransform().LayoutSubtree();
    popup->GetRectTransform().LayoutSubtree();
    for (size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(shown[i], all[i]->GetNode().Position()) << step << ": " << all[i]->GetNode().Name();
  };

  expectLikeAFullLayout("start");
  // The bar is 650 by 434 and centred, so its top-right corner is at (700, 884). Taking off the
  // badge's 40 by 20 gives (660, 864).
  ExpectRect(badge->WorldRect(), {660, 864, 40, 20}, "badge in the bar's top-right corner");

  Screen::SetSize(1500, 2000);
  expectLikeAFullLayout("resize");
  // At scale 2 the canvas is 750 by 1000 units and the bar 650 by 100, with its corner at (700,
  // 550). The badge starts at (660, 530) units, which is (1320, 1060) in pixels.
  ExpectRect(badge->WorldRect(), {1320, 1060, 80, 40}, "badge after the resize");

  scaler->matchWidthOrHeight = 1;
  expectLikeAFullLayout("scaler");

  badge->GetNode().SetParent(&panel->GetNode(), false);
  expectLikeAFullLayout("moved to another canvas");
  Rect p = panel->WorldRect();
  // The popup canvas has no scaler, so the badge is back to 40 by 20 pixels after the move.
  ExpectRect(badge->WorldRect(), {p.xMax() - 40, p.yMax() - 20, 40, 20}, "badge in the panel's corner");

  Node& b = badge->GetNode();
  // Moves the node itself, past the rect transform's setters. The layout must take this in as a
  // new offset, not undo it: 40 + 7 and 20 + 3 give the 47 and 23 below.
  b.SetLocalPosition(b.LocalPosition() + Vec3{-7, -3, 0});
  expectLikeAFullLayout("moved directly");
  ExpectRect(badge->WorldRect(), {p.xMax() - 47, p.yMax() - 23, 40, 20}, "moved badge stays moved");

  panel->SetSizeDelta({-200, -200});
  expectLikeAFullLayout("parent resized");
  // The panel grew from 1200 by 1700 to 1300 by 1800, so its corner has to be read again before
  // the badge is compared.
  p = panel->WorldRect();
  ExpectRect(badge->WorldRect(), {p.xMax() - 47, p.yMax() - 23, 40, 20}, "badge follows the panel");
  Screen::Reset();
}

}  // namespace
}  // namespace engine

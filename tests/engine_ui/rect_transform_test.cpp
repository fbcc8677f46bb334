/*
 * Checks how a UI rectangle is derived from anchors, pivot, anchored position and size delta. The
 * fixture builds a parent node of known size, the tests hang children under it, set layout values
 * and compare the world rectangle and the derived offsets with figures worked out by hand. World
 * coordinates have y pointing up, and a rectangle is given by its lower left corner plus width and
 * height.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene.h"

namespace engine {
namespace {

// The four values are checked separately with EXPECT, so one failure still reports the others; the
// text in what tells which table row or step failed.
void ExpectRect(const Rect& r, const Rect& want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 1e-3) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

void ExpectVec(Vec2 v, Vec2 want, const char* what) {
  EXPECT_NEAR(v.x, want.x, 1e-3) << what;
  EXPECT_NEAR(v.y, want.y, 1e-3) << what;
}

// A 400 × 300 parent centred on the world origin: its rectangle spans (-200, -150) to (200, 150).
class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    parentNode = scene.CreateNode("Parent");
    parent = parentNode->AddComponent<RectTransform>();
    parent->SetSizeDelta({400, 300});
  }
  // Without an argument the child goes under the fixture's parent; passing a node builds deeper
  // nesting.
  RectTransform* Child(Node* under = nullptr) {
    Node* n = (under ? under : parentNode)->CreateChild("Child");
    return n->AddComponent<RectTransform>();
  }
  Scene scene;
  Node* parentNode = nullptr;
  RectTransform* parent = nullptr;
};

TEST_F(RectTransformTest, DerivedRectanglesFollowAnchorsPivotAndOffsets) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect world;
    Vec2 offsetMin, offsetMax;
  };
  // Take the row "stretched, smaller by the size delta, moved": the anchors span the parent's 400
  // × 300, so the size is 400 - 40 = 360 by 300 - 60 = 240. The pivot sits at (10, 0), which puts
  // the corner at 10 - 180 = -170 and 0 - 120 = -120. The offsets are anchored - pivot * delta =
  // (30, 30) and anchored + (1 - pivot) * delta = (-10, -30).
  const Case cases[] = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
       {-40, -5, 100, 50}, {-40, -5}, {60, 45}},
      {"bottom-left point, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50},
       {-195, -145, 100, 50}, {5, 5}, {105, 55}},
      {"top-right point, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50},
       {140, 90, 50, 50}, {-60, -60}, {-10, -10}},
      {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
       {-200, -150, 400, 300}, {0, 0}, {0, 0}},
      {"stretched, smaller by the size delta, moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-40, -60},
       {-170, -120, 360, 240}, {30, 30}, {-10, -30}},
      {"top bar stretched sideways, pivot on its top edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80},
       {-200, 70, 400, 80}, {0, -80}, {0, 0}},
      {"left column stretched upwards", {0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {60, -20},
       {-180, -140, 60, 280}, {20, 10}, {80, -10}},
      {"anchors spanning the middle half", {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0},
       {-100, -75, 200, 150}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = Child();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    ExpectRect(rt->WorldRect(), c.world, c.name);
    ExpectVec(rt->OffsetMin(), c.offsetMin, c.name);
    ExpectVec(rt->OffsetMax(), c.offsetMax, c.name);
    scene.DestroyImmediate(&rt->GetNode());
  }
}

// Each offset is the distance of a corner from its anchor. The size delta is max - min = (-30 -
// 10, -40 - 20) = (-40, -60), and the anchored position is min + pivot * delta = (10 - 20, 20 -
// 30).
TEST_F(RectTransformTest, SettingOffsetsKeepsTheOtherCornerAndAnchors) {
  RectTransform* rt = Child();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectRect(rt->WorldRect(), {-190, -130, 360, 240}, "offsets");
  ExpectVec(rt->SizeDelta(), {-40, -60}, "size delta");
  ExpectVec(rt->AnchoredPosition(), {-10, -10}, "anchored position");
  // Only the lower left corner may move: the upper right stays at (170, 110), so the width becomes
  // 370 and the height 260.
  rt->SetOffsetMin({0, 0});
  ExpectRect(rt->WorldRect(), {-200, -150, 370, 260}, "min moved back, max kept");
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParentsSize) {
  RectTransform* panel = Child();
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetSizeDelta({-100, -100});  // 300 × 200 inside the 400 × 300 parent
  RectTransform* inner = Child(&panel->GetNode());
  inner->SetAnchors({0, 1}, {1, 1});
  inner->SetPivot({0.5f, 1});
  inner->SetSizeDelta({-20, 40});
  // The panel's top edge is at y = 100 and the bar hangs from it, 40 high, hence y = 60; its width
  // is 300 - 20 = 280.
  ExpectRect(inner->WorldRect(), {-140, 60, 280, 40}, "inner before");
  parent->SetSizeDelta({600, 300});  // the panel stretches, and with it the inner bar
  ExpectRect(panel->WorldRect(), {-250, -100, 500, 200}, "panel after");
  ExpectRect(inner->WorldRect(), {-240, 60, 480, 40}, "inner after");
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndScaledParents) {
  RectTransform* rt = Child();
  rt->SetAnchors({0, 0}, {0.5f, 1});
  // The anchors span 200 × 300 here, so a wanted size of 150 × 100 has to be stored as a size
  // delta of (-50, -200).
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
  ExpectVec(rt->Size(), {150, 100}, "size");
  ExpectVec(rt->SizeDelta(), {-50, -200}, "size delta");
  parentNode->SetLocalScale({2, 2, 1});
  Rect r = rt->WorldRect();
  EXPECT_NEAR(r.width, 300, 1e-3);
  EXPECT_NEAR(r.height, 200, 1e-3);
}

TEST_F(RectTransformTest, MovingTheNodeDirectlyMovesTheAnchoredPosition) {
  RectTransform* rt = Child();
  rt->SetAnchoredPosition({10, 10});
  Node& n = rt->GetNode();
  // With point anchors in the parent's centre and a centred pivot, local and anchored position
  // coincide, so the move gives 10 + 5 = 15 and 10 - 15 = -5.
  n.SetLocalPosition({n.LocalPosition().x + 5, n.LocalPosition().y - 15, 0});
  ExpectVec(rt->AnchoredPosition(), {15, -5}, "after the move");
  parent->SetSizeDelta({500, 500});  // a new layout keeps the moved position
  ExpectVec(rt->AnchoredPosition(), {15, -5}, "after the layout");
  ExpectVec(n.LocalPosition().xy(), {15, -5}, "local position");
}

}  // namespace
}  // namespace engine

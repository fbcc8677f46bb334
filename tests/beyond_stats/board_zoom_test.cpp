// Zoom and pan of the play board in the real game: wheel, pinch, drag, double tap, keys; the tile
// under the pointer stays under it and stays touchable.
#include <cmath>

#include "board/board_zoom.h"
#include "board/collider_helper.h"
#include "board/mahjong_element.h"
#include "board/tile_map_controller.h"
#include "board/model/layer_data.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/d_level.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/render/box_collider2d.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_harness.h"

namespace {

TileMapController& Board() { return *TileMapController::ShareInstance; }
BoardZoom& Zoom() { return *BoardZoom::ShareInstance; }

bool WaitForPlay(Game& game) {
  return game.Until([] {
    return TileMapController::ShareInstance && Board().GameStarted() && UIManager::ShareInstance &&
           !UIManager::ShareInstance->IsMaskShown();
  });
}

// Screen point of the middle of a tile's face (what a player touches).
engine::Vec2 ScreenOf(const MahjongElement& tile) {
  auto* collider = tile._Collider->GetComponent<engine::BoxCollider2D>();
  const engine::Vec3 world = tile._Collider->TransformPoint({collider->offset.x, collider->offset.y, 0});
  const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// The tile the board's hit test finds under a screen point.
MahjongElement* TileAt(engine::Vec2 screen) {
  MahjongElement* found = nullptr;
  ColliderHelper::TouchCollider(engine::Camera::Main(), {0, 0, -20}, screen,
                                1 << ColliderHelper::NameToLayer("MahjongElement"),
                                [&](bool hit, const ColliderHit& h) {
                                  if (hit && h.collider) found = h.collider->GetNode().Parent()->GetComponent<MahjongElement>();
                                });
  return found;
}

// A free tile away from the middle of the board (so that zooming moves it if anything is wrong).
MahjongElement* OffCentreFreeTile() {
  MahjongElement* best = nullptr;
  float bestDistance = -1;
  const engine::Vec2 centre{375, 667};
  for (MahjongElement* t : Board().CurFreeTileList) {
    if (TileAt(ScreenOf(*t)) != t) continue;  // only tiles drawn on top where they are touched
    const engine::Vec2 s = ScreenOf(*t);
    const float d = std::hypot(s.x - centre.x, s.y - centre.y);
    if (d > bestDistance && d < 300) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

void Wheel(Game& game, engine::Vec2 at, float notches) {
  engine::Input& in = game.Scene().GetInput();
  in.SetPointer(at);
  in.AddWheel(notches);
  game.Frames(1);
}

float Gap(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// The first level of the catalogue with at least `tiles` tiles.
LevelStageData* LevelWith(size_t tiles) {
  const DLevel* packages = DDataManager::GetData<DLevel*>("LevelData", nullptr);
  if (!packages) return nullptr;
  for (const auto& package : packages->ListLevels)
    for (const auto& level : package->ListStageLevel) {
      if (!level || (!level->MapData && !level->LoadMapData())) continue;
      size_t n = 0;
      for (const LayerData& layer : level->MapData->ListLayerData) n += layer.ListRowCell.size();
      if (n >= tiles) return level.get();
    }
  return nullptr;
}

class ZoomTest : public GameTest, public ::testing::WithParamInterface<size_t> {};

// On the first level and on a full board of stacked layers.
INSTANTIATE_TEST_SUITE_P(Boards, ZoomTest, ::testing::Values(size_t{0}, size_t{144}));

TEST_P(ZoomTest, ZoomKeepsTheTileUnderThePointerUnderThePointer) {
  Game game(profile);
  ASSERT_TRUE(WaitForPlay(game));
  if (GetParam() > 0) {
    LevelStageData* big = LevelWith(GetParam());
    ASSERT_NE(big, nullptr);
    UIManager::ShareInstance->PlayGame(big);
    ASSERT_TRUE(game.Until([] { return !Board().GameStarted(); }));
    ASSERT_TRUE(WaitForPlay(game));
    ASSERT_GE(Board().TileUsedList.size(), GetParam());
  }
  ASSERT_NE(BoardZoom::ShareInstance, nullptr);
  EXPECT_FLOAT_EQ(Zoom().Zoom(), 1);
  MahjongElement* tile = OffCentreFreeTile();
  ASSERT_NE(tile, nullptr);
  const engine::Vec2 pointer = ScreenOf(*tile);

  // Steps in, up to and past the largest zoom: the tile stays put on screen and under the hit test.
  for (float notches : {1.0f, 2.0f, 0.5f, 10.0f}) {
    const float before = Zoom().Zoom();
    Wheel(game, pointer, notches);
    EXPECT_GT(Zoom().Zoom(), before - 1e-4f) << notches;
    EXPECT_LE(Zoom().Zoom(), Zoom().MaxZoom + 1e-4f);
    EXPECT_LT(Gap(ScreenOf(*tile), pointer), 0.5f) << "after " << notches << " notches, zoom " << Zoom().Zoom();
    EXPECT_EQ(TileAt(pointer), tile) << notches;
  }
  EXPECT_FLOAT_EQ(Zoom().Zoom(), Zoom().MaxZoom);

  // A pinch about the same point, fingers spreading and closing again.
  game.Key('0');
  game.Seconds(0.5f);
  EXPECT_FLOAT_EQ(Zoom().Zoom(), 1);
  engine::Input& in = game.Scene().GetInput();
  for (float spread : {40.0f, 60.0f, 90.0f, 110.0f, 100.0f}) {
    in.SetTouches({{1, {pointer.x - spread, pointer.y}, engine::TouchPhase::Moved},
                   {2, {pointer.x + spread, pointer.y}, engine::TouchPhase::Moved}});
    game.Frames(1);
    EXPECT_LT(Gap(ScreenOf(*tile), pointer), 0.5f) << "spread " << spread;
  }
  EXPECT_NEAR(Zoom().Zoom(), 100.0f / 40.0f, 1e-3f);
  in.SetTouches({});
  game.Frames(1);
}

TEST_F(GameTest, TilesStayTouchableWhenZoomedAndADragPansOnlyWhileZoomed) {
  Game game(profile);
  ASSERT_TRUE(WaitForPlay(game));
  engine::Input& in = game.Scene().GetInput();
  auto drag = [&](engine::Vec2 from, engine::Vec2 to) {
    in.SetPointer(from);
    in.PressButton(1);  // the right button: a pan that selects nothing
    game.Frames(1);
    for (int i = 1; i <= 8; ++i) {
      in.SetPointer(from + (to - from) * (i / 8.0f));
      game.Frames(1);
    }
    in.ReleaseButton(1);
    game.Frames(1);
  };

  // At the fitted zoom a drag moves nothing.
  drag({375, 600}, {475, 700});
  EXPECT_EQ(Zoom().Pan(), (engine::Vec2{0, 0}));

  Wheel(game, {375, 667}, 4);
  ASSERT_TRUE(Zoom().IsZoomed());
  const engine::Vec2 panBefore = Zoom().Pan();
  drag({375, 667}, {415, 637});
  const engine::Vec2 moved = Zoom().Pan() - panBefore;
  // 40 x -30 screen pixels are 0.4 x -0.3 board units at 100 pixels a unit.
  EXPECT_NEAR(moved.x, 0.4f, 0.02f);
  EXPECT_NEAR(moved.y, -0.3f, 0.02f);

  // However far it is dragged, the zoomed board still covers the whole view.
  drag({375, 667}, {740, 1200});
  drag({375, 667}, {740, 1200});
  const engine::Rect view = engine::Camera::Main()->ViewRect();
  const float z = Zoom().Zoom();
  const engine::Vec2 pan = Zoom().Pan();
  EXPECT_LE(pan.x + z * view.x, view.x + 1e-4f);
  EXPECT_LE(pan.y + z * view.y, view.y + 1e-4f);
  EXPECT_GE(pan.x + z * view.xMax(), view.xMax() - 1e-4f);
  EXPECT_GE(pan.y + z * view.yMax(), view.yMax() - 1e-4f);

  // A free tile seen on screen is selected by a press where it is drawn.
  MahjongElement* target = nullptr;
  for (MahjongElement* t : Board().CurFreeTileList) {
    const engine::Vec2 s = ScreenOf(*t);
    if (s.x > 40 && s.x < 710 && s.y > 220 && s.y < 1150 && TileAt(s) == t) {
      target = t;
      break;
    }
  }
  ASSERT_NE(target, nullptr) << "no free tile in view";
  game.ClickAt(ScreenOf(*target));
  ASSERT_EQ(Board().SelectedList.size(), 1u);
  EXPECT_EQ(Board().SelectedList[0], target);
  EXPECT_TRUE(Zoom().IsZoomed()) << "a single tap keeps the zoom";

  // A double tap goes back to the fitted board.
  game.Seconds(0.6f);
  in.SetPointer({375, 667});
  for (int tap = 0; tap < 2; ++tap) {
    in.PressButton(0);
    game.Frames(1);
    in.ReleaseButton(0);
    game.Frames(3);
  }
  game.Seconds(0.5f);
  EXPECT_FLOAT_EQ(Zoom().Zoom(), 1);
  EXPECT_EQ(Zoom().Pan(), (engine::Vec2{0, 0}));
}

TEST_F(GameTest, ZoomWaitsForPlayAndANewBoardStartsFitted) {
  Game game(profile);
  // During the fly-in the wheel does nothing.
  ASSERT_TRUE(game.Until([] { return TileMapController::ShareInstance && !Board().TileUsedList.empty(); }));
  ASSERT_FALSE(Board().GameStarted());
  Wheel(game, {375, 667}, 3);
  EXPECT_FLOAT_EQ(Zoom().Zoom(), 1);

  ASSERT_TRUE(WaitForPlay(game));
  Wheel(game, {375, 667}, 3);
  ASSERT_TRUE(Zoom().IsZoomed());
  // The wheel over the HUD's bars belongs to the interface.
  const float z = Zoom().Zoom();
  Wheel(game, {375, 1300}, 3);
  EXPECT_FLOAT_EQ(Zoom().Zoom(), z);

  // Playing the level again deals a new board, seen whole.
  UIManager::ShareInstance->PlayGame(Board().m_LevelData);
  ASSERT_TRUE(game.Until([] { return !Board().GameStarted(); }));
  game.Frames(2);
  EXPECT_FLOAT_EQ(Zoom().Zoom(), 1);
  EXPECT_EQ(Zoom().Pan(), (engine::Vec2{0, 0}));
}

// The renderer skips frames that did not change and starts frames from a cached layer of what did
// not change. Whatever it skips or reuses, every frame must be the picture a full redraw of the same
// scene gives, pixel for pixel. A scripted sequence of changes is drawn both ways and compared.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/render/ui_box.h"

namespace engine {
namespace {

constexpr int kW = 240, kH = 400;

// Pixels made in code: a lit square, opaque or with a soft see-through edge.
std::shared_ptr<Sprite> Tile(const char* name, uint8_t r, uint8_t g, uint8_t b, bool softEdge) {
  const int w = 56, h = 70;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      int shade = (x * 3 + y * 2) % 40;
      p[0] = static_cast<uint8_t>(std::min(255, r + shade));
      p[1] = static_cast<uint8_t>(std::min(255, g + shade));
      p[2] = static_cast<uint8_t>(std::min(255, b + shade));
      bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
      p[3] = softEdge && edge ? 120 : 255;
    }
  return Sprite::FromPixels(name, w, h, std::move(px));
}

using render_test::Box;

struct World {
  Scene scene;
  Camera* camera = nullptr;
  std::vector<SpriteRenderer*> tiles;  // in draw order, the last on top
  Text* label = nullptr;
  Image* panel = nullptr;
  ParticleEmitter* sparks = nullptr;

  World() {
    Node* camNode = scene.CreateNode("Camera");
    camNode->SetLocalPosition({0, 0, -10});
    camera = camNode->AddComponent<Camera>();
    camera->orthographicSize = 2.0f;  // 100 pixels a unit at 400 pixels high
    camera->backgroundColor = Color::Rgb(12, 34, 56);

    Node* bg = scene.CreateNode("Background");
    auto* bgr = bg->AddComponent<SpriteRenderer>();
    bgr->sprite = Tile("bg", 30, 60, 40, false);
    bgr->sortingOrder = -10;
    bg->SetLocalScale({4.5f, 6.0f, 1});  // scaled up past the edges

    auto opaque = Tile("opaque", 180, 160, 120, false);
    auto soft = Tile("soft", 90, 120, 200, true);
    for (int i = 0; i < 12; ++i) {
      Node* n = scene.CreateNode("Tile");
      n->SetLocalPosition({-0.8f + (i % 4) * 0.45f, 1.2f - (i / 4) * 0.6f + (i % 2) * 0.03f, 0});
      n->SetLocalScale({0.9f, 0.9f, 1});
      auto* r = n->AddComponent<SpriteRenderer>();
      r->sprite = i % 3 == 2 ? soft : opaque;
      r->sortingOrder = i;
      tiles.push_back(r);
    }

    Node* fx = scene.CreateNode("Sparks");
    fx->SetLocalPosition({0, -1.2f, 0});
    sparks = fx->AddComponent<ParticleEmitter>();
    sparks->sortingOrder = 50;
    sparks->lifetimeMin = sparks->lifetimeMax = 0.1f;
    sparks->startSize = 0.3f;

    Node* canvasNode = scene.CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();
    panel = Box(canvasNode, "Panel", {10, 10}, {100, 40})->GetNode().AddComponent<Image>();
    panel->color = Color{0.9f, 0.8f, 0.2f, 0.8f};
    RectTransform* mask = Box(canvasNode, "Mask", {130, 10}, {60, 40});
    mask->GetNode().AddComponent<RectMask2D>();
    Box(&mask->GetNode(), "Wide", {0, 0}, {200, 40})->GetNode().AddComponent<Image>()->color = Color::Rgb(200, 0, 200);
    label = Box(canvasNode, "Label", {10, 340}, {220, 50})->GetNode().AddComponent<Text>();
    label->text = "00:01";
    label->fontSize = 30;
  }
};

std::vector<uint8_t> ReadPixels(SDL_Renderer* renderer, int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), w * 4), 0) << SDL_GetError();
  return px;
}

// Where the first differing pixel is, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i])
      return "pixel (" + std::to_string(i / 4 % w) + ", " + std::to_string(i / 4 / w) + ") channel " +
             std::to_string(i % 4) + ": " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
  return a.size() == b.size() ? "none" : "sizes differ";
}

struct Step {
  const char* what;
  std::function<void(World&)> change;
  bool drawsSomething;  // false: the frame must be skipped
};

// The cached way draws onto the surface itself (as the off-screen backend does) or onto a frame
// texture (as a window does); only the texture can be resized here. Pictures are scaled smoothly (as
// in the game: the cached way then draws scaled pictures from copies at their drawn size) or to the
// nearest pixel.
struct Target {
  bool onTexture;
  bool smooth;
};

class CachedDrawingTest : public ::testing::TestWithParam<Target> {};

TEST_P(CachedDrawingTest, EveryFrameMatchesAFullRedraw) {
  const bool onTexture = GetParam().onTexture;
  const bool smooth = GetParam().smooth;
  Log::SetStderr(false);
  Random::Seed(7);
  // Textures take their filter from the hint when they are made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth ? "linear" : "nearest");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(surface);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(renderer) << SDL_GetError();
  int w = kW, h = kH;
  SDL_Texture* screen = nullptr;
  auto makeScreen = [&] {
    if (screen) SDL_DestroyTexture(screen);
    screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    ASSERT_TRUE(screen);
  };
  if (onTexture) makeScreen();
  {
    World world;
    SdlSceneRenderer drawer(renderer, std::string(MAHJONG_DEFAULT_DATA_DIR) + "/fonts");
    auto nudge = [](SpriteRenderer* r, float dx, float dy) {
      Vec3 p = r->GetNode().LocalPosition();
      r->GetNode().SetLocalPosition({p.x + dx, p.y + dy, p.z});
    };
    const std::vector<Step> steps = {
        {"first frame", [](World&) {}, true},
        {"nothing changed", [](World&) {}, false},
        {"still nothing", [](World&) {}, false},
        {"top tile moves", [&](World& s) { nudge(s.tiles.back(), 0.13f, -0.07f); }, true},
        {"top tile moves again", [&](World& s) { nudge(s.tiles.back(), 0.11f, -0.05f); }, true},
        {"two top tiles move", [&](World& s) { nudge(s.tiles.back(), -0.2f, 0.1f); nudge(s.tiles[10], 0.05f, 0.3f); }, true},
        {"they stop", [](World&) {}, false},
        {"a tile under them moves", [&](World& s) { nudge(s.tiles[1], 0.02f, 0.01f); }, true},
        {"a tile is tinted", [](World& s) { s.tiles[4]->color = Color{1, 0.5f, 0.5f, 1}; }, true},
        {"an opaque tile fades", [](World& s) { s.tiles[3]->color = Color{1, 1, 1, 0.4f}; }, true},
        {"a tile is hidden", [](World& s) { s.tiles[5]->GetNode().SetActive(false); }, true},
        {"and shown again", [](World& s) { s.tiles[5]->GetNode().SetActive(true); }, true},
        {"order changes", [](World& s) { s.tiles[0]->sortingOrder = 30; }, true},
        {"flipped", [](World& s) { s.tiles[2]->flipX = true; }, true},
        {"the label's text", [](World& s) { s.label->text = "00:02"; }, true},
        {"the panel fades", [](World& s) { s.panel->color.a = 0.3f; }, true},
        {"sparks burst", [](World& s) { s.sparks->Emit(20); }, true},
        {"sparks fly", [](World&) {}, true},
        {"sparks gone", [](World& s) { s.sparks->Clear(); }, true},
        {"a tile is removed", [](World& s) {
           s.scene.DestroyImmediate(&s.tiles[7]->GetNode());
           s.tiles.erase(s.tiles.begin() + 7);
         }, true},
        {"background colour", [](World& s) { s.camera->backgroundColor = Color::Rgb(60, 10, 10); }, true},
        {"top tile moves after all that", [&](World& s) { nudge(s.tiles.back(), 0.05f, 0.05f); }, true},
        {"and again", [&](World& s) { nudge(s.tiles.back(), 0.05f, 0.05f); }, true},
    };
    SDL_Texture* reference = nullptr;
    int frame = 0;
    int fromCopies = 0;
    int framesInBoxes = 0;
    std::vector<uint8_t> before;  // what the target held before the frame
    auto check = [&](const Step& step) {
      SCOPED_TRACE(std::string(step.what) + (onTexture ? " (frame texture)" : " (surface)"));
      step.change(world);
      world.scene.Step(1.0f / 60);
      SDL_SetRenderTarget(renderer, screen);
      bool drawn = drawer.Draw(world.scene, w, h);
      EXPECT_EQ(drawn, step.drawsSomething);
      const SdlSceneRenderer::Stats& stats = drawer.LastStats();
      fromCopies += stats.fromCopies;
      std::vector<uint8_t> cached = ReadPixels(renderer, w, h);
      // A window is shown again only where the renderer says it drew: no pixel outside its boxes
      // may have changed, and nothing at all when it says it drew nothing.
      if (before.size() == cached.size() && (!stats.drawn || stats.boxCount > 0)) {
        EXPECT_TRUE(stats.boxCount <= SdlSceneRenderer::Stats::kMostBoxes);
        if (stats.boxCount > 0) ++framesInBoxes;
        int outside = 0;
        std::string where;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            size_t i = (static_cast<size_t>(y) * w + x) * 4;
            if (std::equal(&cached[i], &cached[i] + 4, &before[i])) continue;
            bool inside = false;
            for (int k = 0; k < stats.boxCount; ++k) {
              const auto& b = stats.boxes[k];
              inside = inside || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
            }
            if (inside) continue;
            if (outside++ == 0) where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
          }
        EXPECT_EQ(outside, 0) << "pixels changed outside the reported boxes, the first at " << where;
      }
      if (stats.drawn && stats.boxCount == 0) {
        EXPECT_EQ(stats.damaged, 0) << "drawn in parts but no box reported";
      }
      before = cached;
      if (!reference) reference = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
      SDL_SetRenderTarget(renderer, reference);
      drawer.Draw(world.scene, w, h, SdlSceneRenderer::Mode::Full);
      std::vector<uint8_t> full = ReadPixels(renderer, w, h);
      EXPECT_TRUE(cached == full) << "first difference at " << FirstDifference(cached, full, w);
      ++frame;
    };
    for (const Step& step : steps) check(step);
    check({"a tile slides under the half-clear panel", [](World& s) {
             s.tiles[s.tiles.size() - 2]->GetNode().SetLocalPosition({-0.9f, -1.5f, 0});
           }, true});
    // Two tiles gliding over a board at rest start from the cached layer and draw little. The lower
    // one glides under the panel: what lies over it is drawn again whole.
    for (int i = 0; i < 3; ++i)
      check({"glide", [&](World& s) { nudge(s.tiles.back(), 0.02f, 0); nudge(s.tiles[s.tiles.size() - 2], 0, 0.02f); }, true});
    EXPECT_TRUE(drawer.LastStats().layerUsed);
    EXPECT_LE(drawer.LastStats().callsPlayed, drawer.LastStats().calls / 2);
    // Only the part of the target that changed is drawn again, and it is reported.
    EXPECT_GT(drawer.LastStats().damaged, 0);
    EXPECT_LT(drawer.LastStats().damaged, kW * kH / 4);
    EXPECT_GT(drawer.LastStats().boxCount, 0);
    // When every tile moves, the background they move over is still a layer of its own.
    for (int i = 0; i < 2; ++i)
      check({"every tile moves", [&](World& s) { for (SpriteRenderer* t : s.tiles) nudge(t, 0.01f, -0.015f); }, true});
    EXPECT_TRUE(drawer.LastStats().layerUsed);
    EXPECT_FALSE(drawer.LastStats().layerMade);

    if (onTexture) {
      // A resize makes a new frame texture: the backend says so and the next frame is whole.
      w = 200;
      h = 330;
      makeScreen();
      if (reference) SDL_DestroyTexture(reference);
      reference = nullptr;
      drawer.Invalidate();
      check({"resized", [](World&) {}, true});
      check({"resized, still", [](World&) {}, false});
      check({"resized, top tile moves", [&](World& s) { nudge(s.tiles.back(), -0.1f, 0); }, true});
    }
    if (reference) SDL_DestroyTexture(reference);
    // Most changes of the sequence are drawn in parts.
    EXPECT_GE(framesInBoxes, 6);
    // The tiles share two pictures and the background is scaled up: smooth ones come from copies.
    if (smooth) EXPECT_GT(fromCopies, frame);
    else EXPECT_EQ(fromCopies, 0);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
  if (screen) SDL_DestroyTexture(screen);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Targets, CachedDrawingTest,
                         ::testing::Values(Target{false, false}, Target{true, false}, Target{false, true}, Target{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.onTexture ? "FrameTexture" : "Surface") +
                                  (info.param.smooth ? "Smooth" : "Nearest");
                         });

}  // namespace
}  // namespace engine

// Showing a window only the parts of a frame that changed: which window pixels a changed box of the
// frame can reach through the scaling filter, when a frame is shown in parts, whole or not at all,
// the option that turns it off, and (in a real window) that a clipped copy gives the whole copy's
// pixels and that a window shown in parts ends with the pixels of one shown whole.
#include "engine/sdl/sdl_present.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app_options.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"

namespace engine {
namespace {

struct Scale {
  int frameW, frameH, outW, outH;
};

// Window sizes of the frame's own shape and of others, smaller and larger, at whole and broken
// ratios (750 × 1334 shown at 720 × 1280, 600 × 1400, 500 × 889, 1125 × 2001 ...).
const Scale kScales[] = {
    {750, 1334, 750, 1334}, {750, 1334, 720, 1280}, {750, 1280, 720, 1229}, {750, 1750, 600, 1400},
    {750, 1334, 500, 889},  {750, 1334, 1125, 2001}, {750, 1334, 751, 1333}, {750, 1334, 64, 114},
    {750, 1334, 2000, 3557}, {7, 5, 3, 11},
};

// For one axis: the frame pixels a window pixel reads with linear filtering (the two nearest to its
// sampling point, which is its centre mapped into the frame), clamped at the frame's edges.
void Footprint(int i, int frame, int out, int& lo, int& hi) {
  double u = (i + 0.5) * frame / out - 0.5;
  lo = std::clamp(static_cast<int>(std::floor(u)), 0, frame - 1);
  hi = std::clamp(static_cast<int>(std::floor(u)) + 1, 0, frame - 1);
}

TEST(PresentTest, WindowBoxHoldsEveryWindowPixelThatReadsTheChangedPixels) {
  for (const Scale& s : kScales) {
    std::vector<PresentBox> boxes = {
        {0, 0, 1, 1},
        {s.frameW - 1, s.frameH - 1, s.frameW, s.frameH},
        {0, 0, s.frameW, s.frameH},
        {s.frameW / 3, s.frameH / 4, s.frameW / 3 + 1, s.frameH / 4 + 1},
        {s.frameW / 5, s.frameH / 7, s.frameW / 2 + 3, s.frameH / 3 + 5},
        {1, s.frameH / 2, s.frameW - 1, s.frameH / 2 + 2},
    };
    for (const PresentBox& f : boxes) {
      if (f.Empty() || f.x1 > s.frameW || f.y1 > s.frameH) continue;
      SCOPED_TRACE(std::to_string(s.frameW) + "x" + std::to_string(s.frameH) + " at " + std::to_string(s.outW) + "x" +
                   std::to_string(s.outH) + ", box " + std::to_string(f.x0) + "," + std::to_string(f.y0) + " to " +
                   std::to_string(f.x1) + "," + std::to_string(f.y1));
      PresentBox w = WindowBoxOf(f, s.frameW, s.frameH, s.outW, s.outH);
      ASSERT_FALSE(w.Empty());
      EXPECT_GE(w.x0, 0);
      EXPECT_GE(w.y0, 0);
      EXPECT_LE(w.x1, s.outW);
      EXPECT_LE(w.y1, s.outH);
      // Every window column (row) that reads a changed column (row) lies inside.
      for (int x = 0; x < s.outW; ++x) {
        int lo, hi;
        Footprint(x, s.frameW, s.outW, lo, hi);
        if (hi >= f.x0 && lo < f.x1) {
          EXPECT_TRUE(x >= w.x0 && x < w.x1) << "column " << x;
        }
      }
      for (int y = 0; y < s.outH; ++y) {
        int lo, hi;
        Footprint(y, s.frameH, s.outH, lo, hi);
        if (hi >= f.y0 && lo < f.y1) {
          EXPECT_TRUE(y >= w.y0 && y < w.y1) << "row " << y;
        }
      }
      // And it is not much more: the box mapped, with the filter's reach and a pixel of rounding.
      double sx = static_cast<double>(s.outW) / s.frameW, sy = static_cast<double>(s.outH) / s.frameH;
      EXPECT_LE(w.x1 - w.x0, (f.x1 - f.x0 + 2 * kPresentFilterReach) * sx + 2);
      EXPECT_LE(w.y1 - w.y0, (f.y1 - f.y0 + 2 * kPresentFilterReach) * sy + 2);
    }
  }
  EXPECT_TRUE(WindowBoxOf({5, 5, 5, 9}, 750, 1334, 720, 1280).Empty());
  EXPECT_TRUE(WindowBoxOf({0, 0, 10, 10}, 750, 1334, 0, 0).Empty());
}

TEST(PresentTest, OnlyAProvenWindowIsShownInPartsAndADisturbedOneIsShownWhole) {
  struct Case {
    const char* what;
    PresentState state;
    PresentKind want;
  };
  // allowed, kept, showWhole, changed, inBoxes, small
  const Case cases[] = {
      {"a clock ticks on a proven window", {true, true, false, true, true, true}, PresentKind::Boxes},
      {"nothing changed", {true, true, false, false, false, false}, PresentKind::Nothing},
      {"nothing changed, window exposed", {true, true, true, false, false, false}, PresentKind::Whole},
      {"changed in boxes, window exposed or resized", {true, true, true, true, true, true}, PresentKind::Whole},
      {"changed in boxes, not proven kept", {true, false, false, true, true, true}, PresentKind::Whole},
      {"changed in boxes, turned off or renderer unknown", {false, true, false, true, true, true}, PresentKind::Whole},
      {"drawn whole", {true, true, false, true, false, false}, PresentKind::Whole},
      {"boxes cover most of the window", {true, true, false, true, true, false}, PresentKind::Whole},
      {"nothing changed, turned off", {false, false, false, false, false, false}, PresentKind::Nothing},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(ChoosePresent(c.state)), static_cast<int>(c.want)) << c.what;
}

TEST(PresentTest, OnlyRenderersWhoseClippedCopyIsExactAreShownInParts) {
  struct Case {
    const char* renderer;
    int outW, outH;
    bool want;
  };
  const Case cases[] = {
      {"opengl", 750, 1334, true},    {"opengl", 720, 1280, true},      {"opengles2", 600, 1400, true},
      {"software", 750, 1334, true},  {"software", 720, 1280, false},   {"direct3d", 750, 1334, false},
      {"metal", 720, 1280, false},    {"opengl", 0, 1334, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartialAllowedFor(ClipExactFor(c.renderer), 750, 1334, c.outW, c.outH), c.want)
        << c.renderer << " " << c.outW << "x" << c.outH;
}

TEST(PresentTest, PresentOptionTakesChangedOrWhole) {
  EXPECT_EQ(ParseAppOptions(std::vector<std::string>{}, "m").options.present, PresentMode::Changed);
  ParseResult whole = ParseAppOptions({"--present", "whole"}, "m");
  EXPECT_TRUE(whole.error.empty());
  EXPECT_EQ(whole.options.present, PresentMode::Whole);
  EXPECT_EQ(ParseAppOptions({"--present", "changed"}, "m").options.present, PresentMode::Changed);
  for (std::vector<std::string> bad : {std::vector<std::string>{"--present"}, {"--present", ""}, {"--present", "boxes"}})
    EXPECT_FALSE(ParseAppOptions(bad, "m").error.empty()) << (bad.size() > 1 ? bad[1] : "no value");
}

// A picture of noise, so that every pixel the filter mixes differs from its neighbours.
SDL_Texture* Noise(SDL_Renderer* r, int w, int h, uint32_t seed) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (uint32_t& p : px) {
    seed = seed * 1664525u + 1013904223u;
    p = 0xff000000u | (seed >> 8);
  }
  SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  return t;
}

// Needs a real window (run with DISPLAY set and SDL_VIDEODRIVER unset, e.g. under xvfb-run); the
// suite's usual off-screen run skips it.
TEST(PresentTest, ClippedCopyInAWindowGivesTheWholeCopysPixels) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if ((driver && *driver) || !std::getenv("DISPLAY")) GTEST_SKIP() << "needs a window";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const int sizes[][2] = {{720, 1280}, {600, 1400}, {750, 1334}, {500, 889}, {640, 1100}};
  int tried = 0;
  for (const auto& size : sizes) {
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, size[0], size[1], 0);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_TRUE(r) << SDL_GetError();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    const int fw = 750, fh = static_cast<int>(std::lround(750.0 * outH / outW));
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(r, &info), 0) << SDL_GetError();
    SCOPED_TRACE(std::string(SDL_GetCurrentVideoDriver()) + ", " + info.name + ", " + std::to_string(outW) + "x" +
                 std::to_string(outH));
    // Only where the window would be shown in parts (SDL_RENDER_DRIVER=software tries the
    // software renderer).
    if (!PartialAllowedFor(ClipExactFor(info.name), fw, fh, outW, outH)) {
      SDL_DestroyRenderer(r);
      SDL_DestroyWindow(window);
      continue;
    }
    ++tried;
    SDL_Texture* frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fw, fh);
    SDL_Texture* a = Noise(r, fw, fh, 1);
    SDL_Texture* b = Noise(r, fw, fh, 2);
    ASSERT_TRUE(frame && a && b);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame, outW == fw && outH == fh ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    std::vector<uint32_t> clipped(static_cast<size_t>(outW) * outH), whole(clipped.size());
    auto show = [&](const PresentBox* box) {
      SDL_SetRenderTarget(r, nullptr);
      if (box) {
        SDL_Rect clip{box->x0, box->y0, box->x1 - box->x0, box->y1 - box->y0};
        SDL_RenderSetClipRect(r, &clip);
      }
      SDL_RenderCopy(r, frame, nullptr, nullptr);
      SDL_RenderSetClipRect(r, nullptr);
    };
    SDL_SetRenderTarget(r, frame);
    SDL_RenderCopy(r, a, nullptr, nullptr);
    show(nullptr);
    const PresentBox changes[] = {{0, 0, 1, 1}, {fw - 3, fh - 2, fw, fh}, {101, 203, 131, 241}, {333, 17, 334, 900},
                                  {7, 600, 743, 611}};
    for (const PresentBox& f : changes) {
      SCOPED_TRACE("box " + std::to_string(f.x0) + "," + std::to_string(f.y0));
      SDL_SetRenderTarget(r, frame);
      SDL_Rect part{f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0};
      SDL_RenderCopy(r, b, &part, &part);
      PresentBox w = WindowBoxOf(f, fw, fh, outW, outH);
      show(&w);
      ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, clipped.data(), outW * 4), 0) << SDL_GetError();
      show(nullptr);
      ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, whole.data(), outW * 4), 0) << SDL_GetError();
      size_t differ = 0, first = 0;
      for (size_t i = 0; i < whole.size(); ++i)
        if (clipped[i] != whole[i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "first at (" << first % outW << ", " << first / outW << ")";
    }
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
    SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (tried == 0) GTEST_SKIP() << "this renderer is never shown in parts";
}

// The window's pixels as last presented: read back from the window of the only renderer (the
// window keeps what was presented, which the backend proves before it shows frames in parts).
std::vector<uint32_t> WindowPixels(int& w, int& h) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
  SDL_Renderer* r = window ? SDL_GetRenderer(window) : nullptr;
  if (!r) return {};
  SDL_Texture* target = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, nullptr);
  SDL_GetRendererOutputSize(r, &w, &h);
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
  SDL_SetRenderTarget(r, target);
  return px;
}

// Needs a real window, as the test above. The same scene, a tile gliding over a picture of noise,
// shown through the real backend in parts and whole: after every stretch of frames the windows
// hold the same pixels, at window sizes that scale the frame, and after the window is resized (it is
// then shown whole until it is proven again).
TEST(PresentTest, AWindowShownInPartsEqualsOneShownWhole) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if ((driver && *driver) || !std::getenv("DISPLAY")) GTEST_SKIP() << "needs a window";
  Log::SetStderr(false);
  std::vector<uint8_t> noise(static_cast<size_t>(200) * 200 * 4);
  uint32_t seed = 7;
  for (size_t i = 0; i < noise.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    noise[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(seed >> 24);
  }
  auto picture = Sprite::FromPixels("noise", 200, 200, noise);
  // Window sizes, the second taken partway through.
  const int runs[][4] = {{720, 1280, 600, 1400}, {600, 1400, 750, 1334}};
  constexpr int kFrames = 100, kResizeAt = 50;
  for (const auto& run : runs) {
    SCOPED_TRACE(std::to_string(run[0]) + "x" + std::to_string(run[1]) + " then " + std::to_string(run[2]) + "x" +
                 std::to_string(run[3]));
    // Window pixels every 15 frames from frame 30, of each way of showing.
    struct Shot {
      int frame, w, h;
      std::vector<uint32_t> px;
    };
    std::vector<Shot> shown[2];
    for (PresentMode mode : {PresentMode::Changed, PresentMode::Whole}) {
      AppOptions options;
      options.program = "present-test";
      options.dataDir = MAHJONG_DEFAULT_DATA_DIR;
      options.windowWidth = run[0];
      options.windowHeight = run[1];
      options.vsync = false;
      options.present = mode;
      std::string error;
      auto backend = CreateSdlBackend(options, &error);
      ASSERT_TRUE(backend) << error;
      Scene scene;
      Node* camNode = scene.CreateNode("Camera");
      camNode->SetLocalPosition({0, 0, -10});
      auto* cam = camNode->AddComponent<Camera>();
      cam->orthographicSize = 6.67f;
      cam->backgroundColor = Color::Rgb(20, 40, 60);
      Node* ground = scene.CreateNode("Ground");
      ground->SetLocalScale({3.75f, 6.67f, 1});
      ground->AddComponent<SpriteRenderer>()->sprite = picture;
      Node* tile = scene.CreateNode("Tile");
      auto* face = tile->AddComponent<SpriteRenderer>();
      face->sprite = picture;
      face->sortingOrder = 1;
      tile->SetLocalScale({0.6f, 0.75f, 1});
      AppEvents events;
      for (int frame = 1; frame <= kFrames; ++frame) {
        if (frame == kResizeAt) {
          SDL_Window* window = nullptr;
          for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
          ASSERT_TRUE(window);
          SDL_SetWindowSize(window, run[2], run[3]);
          for (int wait = 0; wait < 50; ++wait) {
            SDL_Delay(10);
            backend->PumpEvents(scene.GetInput(), events);
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if (w == run[2] && h == run[3]) break;
          }
        }
        backend->PumpEvents(scene.GetInput(), events);
        // Still for the first frames, as a window is before it is shown in parts; then gliding
        // down and across by fractions of a pixel and by several.
        if (frame > 20) tile->SetLocalPosition({-2 + 0.037f * frame, 4 - 0.09f * frame, 0});
        scene.Step(1.0f / 60);
        backend->Draw(scene);
        if (frame % 15 == 0 && frame >= 30) {
          Shot shot{frame, 0, 0, {}};
          shot.px = WindowPixels(shot.w, shot.h);
          ASSERT_FALSE(shot.px.empty()) << SDL_GetError();
          shown[mode == PresentMode::Whole].push_back(std::move(shot));
        }
      }
    }
    ASSERT_EQ(shown[0].size(), shown[1].size());
    for (size_t k = 0; k < shown[0].size(); ++k) {
      const Shot& a = shown[0][k];
      const Shot& b = shown[1][k];
      SCOPED_TRACE("after frame " + std::to_string(a.frame) + ", " + std::to_string(a.w) + "x" + std::to_string(a.h));
      ASSERT_EQ(a.w, b.w);
      ASSERT_EQ(a.h, b.h);
      if (a.frame > kResizeAt) {
        EXPECT_EQ(a.w, run[2]);
      }
      size_t differ = 0, first = 0;
      for (size_t i = 0; i < a.px.size(); ++i)
        if (a.px[i] != b.px[i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "first at (" << first % a.w << ", " << first / a.w << ")";
    }
  }
}

}  // namespace
}  // namespace engine

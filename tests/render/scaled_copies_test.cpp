// A picture drawn from a copy kept at its drawn size must give the very bytes drawing it directly
// gives. Each case draws one call onto a patterned target both ways, with SDL's software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/sdl_scaled_copies.h"

namespace engine {
namespace {

constexpr int kW = 300, kH = 260;

// A picture with detail in every channel; `alpha` 0 is opaque, 1 a soft see-through edge, 2 a
// see-through picture of varying alpha throughout.
SDL_Surface* Picture(int w, int h, int alpha, uint32_t format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<uint8_t>(x * 7 + y * 3);
      p[1] = static_cast<uint8_t>((x ^ y) * 5);
      p[2] = static_cast<uint8_t>(200 - x - 2 * y);
      bool edge = x < 5 || y < 5 || x >= w - 5 || y >= h - 5;
      p[3] = alpha == 0 ? 255 : alpha == 1 ? (edge ? static_cast<uint8_t>(40 + x % 5 * 30) : 255)
                                           : static_cast<uint8_t>((x * 11 + y * 13) % 256);
    }
  if (format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, format, 0);
  SDL_FreeSurface(s);
  return c;
}

struct Case {
  const char* what;
  int pw, ph;          // picture size
  int alpha;           // see Picture
  uint32_t format;     // the picture's pixel format
  bool linear;         // else nearest: never copied
  const int* src;      // part of the picture, or null
  SDL_FRect dst;
  SDL_BlendMode blend;
  uint8_t rgba[4];
  int flip;
};

constexpr int kCorner[4] = {0, 0, 12, 12};
constexpr int kEdge[4] = {12, 0, 116, 12};
constexpr int kCentre[4] = {12, 12, 116, 152};
constexpr int kOdd[4] = {3, 5, 17, 9};

const Case kCases[] = {
    {"tile scaled down", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20, 30, 60, 75}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"tile at a fractional place and size", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20.7f, 30.2f, 60.9f, 75.5f}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"opaque tile without blending", 140, 176, 0, SDL_PIXELFORMAT_RGBA32, true, nullptr, {5.5f, 9.9f, 61, 77}, SDL_BLENDMODE_NONE, {255, 255, 255, 255}, 0},
    {"opaque tile tinted, no blending", 140, 176, 0, SDL_PIXELFORMAT_RGBA32, true, nullptr, {5, 9, 61, 77}, SDL_BLENDMODE_NONE, {200, 120, 90, 255}, 0},
    {"tile tinted darker", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {40, 50, 60, 75}, SDL_BLENDMODE_BLEND, {150, 150, 150, 255}, 0},
    {"tile fading", 140, 176, 0, SDL_PIXELFORMAT_RGBA32, true, nullptr, {40, 50, 60, 75}, SDL_BLENDMODE_BLEND, {255, 255, 255, 100}, 0},
    {"tinted and fading", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {40, 50, 60, 75}, SDL_BLENDMODE_BLEND, {90, 200, 255, 170}, 0},
    {"see-through throughout", 56, 70, 2, SDL_PIXELFORMAT_RGBA32, true, nullptr, {100, 20, 90, 111}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"scaled up", 56, 70, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {10, 10, 200.4f, 231}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"scaled in one direction only", 56, 70, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {10, 10, 56, 140}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"odd small picture", 33, 17, 2, SDL_PIXELFORMAT_RGBA32, true, nullptr, {1, 2, 97, 41}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"opaque background, no alpha channel", 108, 192, 0, SDL_PIXELFORMAT_RGB888, true, nullptr, {0, 0, 300, 260}, SDL_BLENDMODE_NONE, {255, 255, 255, 255}, 0},
    {"opaque background fading", 108, 192, 0, SDL_PIXELFORMAT_RGB888, true, nullptr, {0, 0, 300, 260}, SDL_BLENDMODE_BLEND, {255, 255, 255, 128}, 0},
    {"picture in ARGB", 140, 176, 1, SDL_PIXELFORMAT_ARGB8888, true, nullptr, {20, 30, 60, 75}, SDL_BLENDMODE_BLEND, {255, 200, 255, 255}, 0},
    {"corner of a nine-slice", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, kCorner, {30, 30, 21, 21}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"edge of a nine-slice", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, kEdge, {51, 30, 150, 21}, SDL_BLENDMODE_BLEND, {255, 255, 255, 200}, 0},
    {"centre of a nine-slice", 140, 176, 0, SDL_PIXELFORMAT_RGBA32, true, kCentre, {51, 51, 150, 120}, SDL_BLENDMODE_NONE, {255, 255, 255, 255}, 0},
    {"odd part of a picture", 56, 70, 2, SDL_PIXELFORMAT_RGBA32, true, kOdd, {7.3f, 8.8f, 50.2f, 19.9f}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"flipped across", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20, 30, 60, 75}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, SDL_FLIP_HORIZONTAL},
    {"flipped upside down, tinted", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20.5f, 30.5f, 60.5f, 75.5f}, SDL_BLENDMODE_BLEND, {180, 255, 100, 200}, SDL_FLIP_VERTICAL},
    {"flipped both ways, opaque", 140, 176, 0, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20, 30, 60, 75}, SDL_BLENDMODE_NONE, {255, 255, 255, 255}, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
    {"flipped opaque, tinted", 140, 176, 0, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20, 30, 60, 75}, SDL_BLENDMODE_NONE, {100, 160, 220, 255}, SDL_FLIP_HORIZONTAL},
    {"flipped background without alpha", 108, 192, 0, SDL_PIXELFORMAT_RGB888, true, nullptr, {0, 0, 300, 260}, SDL_BLENDMODE_NONE, {255, 255, 255, 255}, SDL_FLIP_HORIZONTAL},
    {"flipped part of a picture", 140, 176, 2, SDL_PIXELFORMAT_RGBA32, true, kEdge, {51, 30, 150, 21}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, SDL_FLIP_VERTICAL},
};

// Calls that are not copied: drawn directly by the caller, so Draw must say no.
const Case kDirect[] = {
    {"nearest scaling", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, false, nullptr, {20, 30, 60, 75}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"not scaled", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20.5f, 30, 140.9f, 176}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"cut by the left edge", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {-3, 30, 60, 75}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"cut by the bottom edge", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20, 200, 60, 75}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"nothing wide", 140, 176, 1, SDL_PIXELFORMAT_RGBA32, true, nullptr, {20, 30, 0.7f, 75}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
    {"part outside the picture", 56, 70, 1, SDL_PIXELFORMAT_RGBA32, true, kCentre, {20, 30, 20, 20}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0},
};

// Drawn straight onto a surface (as off screen) or onto a frame texture (as in a window), of the
// format the game uses or one with alpha.
struct Target {
  bool onTexture;
  uint32_t format;
};

class ScaledCopiesTest : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override {
    const uint32_t format = GetParam().format;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    ASSERT_TRUE(surface_);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(renderer_) << SDL_GetError();
    if (GetParam().onTexture) {
      screen_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, kW, kH);
      ASSERT_TRUE(screen_);
    }
    target_ = {kW, kH};
    // Something to blend over: every pixel different, the byte beside the colours too (a target
    // without alpha keeps whatever is written there).
    ground_.resize(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ground_[static_cast<size_t>(y) * kW + x] = (static_cast<uint32_t>(x + 3 * y) << 24) | ((x * 0x10305u + y * 0x3070bu) & 0xffffffu);
  }
  void TearDown() override {
    if (screen_) SDL_DestroyTexture(screen_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  void Ground() {
    SDL_SetRenderTarget(renderer_, screen_);
    SDL_RenderFlush(renderer_);
    if (screen_) {
      SDL_UpdateTexture(screen_, nullptr, ground_.data(), kW * 4);
    } else {
      for (int y = 0; y < kH; ++y)
        std::memcpy(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch, &ground_[static_cast<size_t>(y) * kW], kW * 4);
    }
  }
  std::vector<uint8_t> Read() {
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, GetParam().format, px.data(), kW * 4), 0) << SDL_GetError();
    return px;
  }

  SDL_Texture* Texture(const Case& c) {
    SDL_Surface* s = Picture(c.pw, c.ph, c.alpha, c.format);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    SDL_SetTextureScaleMode(t, c.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
  }
  // The way the scene renderer draws a sprite when it has no copy.
  void Direct(SDL_Texture* t, const Case& c) {
    SDL_SetTextureBlendMode(t, c.blend);
    SDL_SetTextureColorMod(t, c.rgba[0], c.rgba[1], c.rgba[2]);
    SDL_SetTextureAlphaMod(t, c.rgba[3]);
    SDL_Rect src = c.src ? SDL_Rect{c.src[0], c.src[1], c.src[2], c.src[3]} : SDL_Rect{};
    SDL_RenderCopyExF(renderer_, t, c.src ? &src : nullptr, &c.dst, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
  }
  static SdlScaledCopies::Request RequestOf(SDL_Texture* t, const Case& c) {
    SdlScaledCopies::Request r;
    r.texture = t;
    r.src = c.src;
    r.dst[0] = c.dst.x;
    r.dst[1] = c.dst.y;
    r.dst[2] = c.dst.w;
    r.dst[3] = c.dst.h;
    r.blend = static_cast<uint8_t>(c.blend);
    r.flip = static_cast<uint8_t>(c.flip);
    std::copy(c.rgba, c.rgba + 4, r.rgba);
    return r;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;
  SdlScaledCopies::Target target_;
  std::vector<uint32_t> ground_;
};

std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i])
      return "pixel (" + std::to_string(i / 4 % kW) + ", " + std::to_string(i / 4 / kW) + ") channel " +
             std::to_string(i % 4) + ": " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
  return "none";
}

TEST_P(ScaledCopiesTest, ACallDrawnFromACopyGivesTheBytesOfTheDirectCall) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    auto owner = std::make_shared<int>(0);
    SdlScaledCopies copies(renderer_);
    SDL_Texture* t = Texture(c);
    ASSERT_TRUE(t);
    Ground();
    Direct(t, c);
    std::vector<uint8_t> direct = Read();
    // The first sight is remembered only; the second makes the copy and draws from it.
    copies.BeginFrame();
    Ground();
    EXPECT_FALSE(copies.Draw(RequestOf(t, c), target_, [&] { return std::weak_ptr<void>(owner); }));
    Ground();
    EXPECT_TRUE(copies.Draw(RequestOf(t, c), target_, [&] { return std::weak_ptr<void>(owner); }));
    EXPECT_EQ(copies.Copies(), 1u);
    std::vector<uint8_t> fromCopy = Read();
    EXPECT_TRUE(direct == fromCopy) << "first difference at " << FirstDifference(fromCopy, direct);
    // And again from the same copy, after the picture was drawn directly in between (which
    // changes the picture's own blend and tint).
    Direct(t, kCases[0]);
    Ground();
    EXPECT_TRUE(copies.Draw(RequestOf(t, c), target_, [&] { return std::weak_ptr<void>(owner); }));
    EXPECT_TRUE(Read() == direct);
    copies.Clear();
    SDL_DestroyTexture(t);
  }
}

TEST_P(ScaledCopiesTest, CallsACopyWouldDrawDifferentlyAreLeftToTheCaller) {
  auto owner = std::make_shared<int>(0);
  SdlScaledCopies copies(renderer_);
  for (const Case& c : kDirect) {
    SCOPED_TRACE(c.what);
    SDL_Texture* t = Texture(c);
    Ground();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(copies.Draw(RequestOf(t, c), target_, [&] { return std::weak_ptr<void>(owner); }));
    SDL_DestroyTexture(t);
  }
  EXPECT_EQ(copies.Copies(), 0u);
}

TEST_P(ScaledCopiesTest, CopiesStayWithinTheBudgetAndNeverOutliveTheirPicture) {
  const Case& tile = kCases[0];
  const size_t one = 60 * 75 * 4;  // bytes of a copy at the tile's drawn size
  SdlScaledCopies copies(renderer_, 3 * one);
  SDL_Texture* t = Texture(tile);
  auto owner = std::make_shared<int>(0);
  auto ownerOf = [&] { return std::weak_ptr<void>(owner); };
  // Part i of the picture (0 is the whole of it), drawn at the tile's size at x.
  int parts[6][4];
  for (int i = 0; i < 6; ++i) {
    int part[4] = {i, 0, 140 - i, 176};
    std::copy(part, part + 4, parts[i]);
  }
  auto part = [&](int i, float x = 20) {
    SdlScaledCopies::Request r = RequestOf(t, tile);
    r.src = parts[i];
    r.dst[0] = x;
    return r;
  };
  Ground();
  copies.BeginFrame();
  // One size, many places (and fractions of a pixel): one copy, used from the second call on.
  EXPECT_FALSE(copies.Draw(part(0, 0), target_, ownerOf));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(copies.Draw(part(0, i * 61.5f), target_, ownerOf));
  EXPECT_EQ(copies.Copies(), 1u);
  EXPECT_EQ(copies.DrawnFromCopies(), 3);
  // Four copies in one frame: the budget holds three, and what this frame uses is not dropped for
  // the fourth, which is drawn directly.
  for (int i = 1; i <= 3; ++i)
    for (int k = 0; k < 2; ++k) EXPECT_EQ(copies.Draw(part(i), target_, ownerOf), k == 1 && i < 3) << i;
  EXPECT_EQ(copies.Copies(), 3u);
  EXPECT_EQ(copies.Bytes(), 3 * one);
  // The next frame makes room by dropping the least recently used.
  copies.BeginFrame();
  EXPECT_TRUE(copies.Draw(part(3), target_, ownerOf));
  EXPECT_EQ(copies.Copies(), 3u);
  EXPECT_EQ(copies.DrawnFromCopies(), 1);
  EXPECT_TRUE(copies.Draw(part(1), target_, ownerOf));
  EXPECT_FALSE(copies.Draw(part(0), target_, ownerOf)) << "the oldest copy was the one dropped";

  // A picture that is gone is never drawn from its copy, even when a texture at the same address
  // stands for another picture now.
  copies.BeginFrame();
  EXPECT_TRUE(copies.Draw(part(3), target_, ownerOf));
  owner = std::make_shared<int>(1);
  EXPECT_FALSE(copies.Draw(part(3), target_, ownerOf));
  EXPECT_TRUE(copies.Draw(part(3), target_, ownerOf));
  // Sweeping drops the copies of pictures that are gone; Clear drops the rest.
  EXPECT_GE(copies.Copies(), 2u);
  owner.reset();
  copies.Sweep();
  EXPECT_EQ(copies.Copies(), 0u);
  EXPECT_EQ(copies.Bytes(), 0u);
  owner = std::make_shared<int>(2);
  copies.Draw(part(5), target_, ownerOf);
  copies.Draw(part(5), target_, ownerOf);
  EXPECT_EQ(copies.Copies(), 1u);
  copies.Clear();
  EXPECT_EQ(copies.Copies(), 0u);
  EXPECT_EQ(copies.Bytes(), 0u);
  SDL_DestroyTexture(t);
}

INSTANTIATE_TEST_SUITE_P(Targets, ScaledCopiesTest,
                         ::testing::Values(Target{false, SDL_PIXELFORMAT_RGB888}, Target{true, SDL_PIXELFORMAT_RGB888},
                                           Target{false, SDL_PIXELFORMAT_ARGB8888}, Target{true, SDL_PIXELFORMAT_ARGB8888}),
                         [](const auto& info) {
                           return std::string(info.param.onTexture ? "FrameTexture" : "Surface") +
                                  (info.param.format == SDL_PIXELFORMAT_RGB888 ? "RGB" : "ARGB");
                         });

}  // namespace
}  // namespace engine

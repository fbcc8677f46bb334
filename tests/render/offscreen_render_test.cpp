// Draws a small known scene through the real SDL backend with the off-screen video driver and checks
// colours of the written PNG at chosen points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/app_options.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/raster/image.h"
#include "engine/raster/png_file.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/render/ui_box.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb At(const raster::Image& img, int x, int y) {
  Color c = img.Pixel(x, y);
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// Sprite with pixels at world (x, y), one unit square.
SpriteRenderer* Square(Node* parent, Scene& scene, const char* name, Vec2 at, Color color, int order) {
  Node* n = parent ? parent->CreateChild(name) : scene.CreateNode(name);
  n->SetLocalPosition({at.x, at.y, 0});
  auto* r = n->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Solid(100, 100);
  r->color = color;
  r->sortingOrder = order;
  return r;
}

using render_test::Box;

TEST(OffscreenRenderTest, KnownSceneLandsAtTheExpectedPixels) {
  Log::SetStderr(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AppOptions options;
  options.program = "render-test";
  options.dataDir = MAHJONG_DEFAULT_DATA_DIR;
  std::string error;
  auto backend = CreateSdlBackend(options, &error);
  ASSERT_TRUE(backend) << error;
  ASSERT_EQ(backend->ScreenWidth(), 750);
  ASSERT_EQ(backend->ScreenHeight(), 1334);

  Scene scene;
  Node* camNode = scene.CreateNode("Camera");
  camNode->SetLocalPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = 6.67f;  // 100 pixels a unit; world (x, y) is pixel (375 + 100x, 667 - 100y)
  cam->backgroundColor = Color::Rgb(20, 40, 60);

  // Red at x 125..225, green over its right half (higher order), blue under its left half: the
  // blue one has a far higher order but sits in a sorting group below.
  Square(nullptr, scene, "Red", {-2, 3}, Color::Rgb(255, 0, 0), 0);
  Square(nullptr, scene, "Green", {-1.5f, 3}, Color::Rgb(0, 255, 0), 1);
  Node* low = scene.CreateNode("LowGroup");
  low->AddComponent<SortingGroup>(-1);
  Square(low, scene, "Blue", {-2.5f, 3}, Color::Rgb(0, 0, 255), 99);
  // A sprite from a PNG file, loaded once and cached by path.
  fs::path picture = fs::temp_directory_path() / ("offscreen_sprite_" + std::to_string(::getpid()) + ".png");
  raster::Image pic(50, 50, Color::Rgb(0, 200, 200));
  ASSERT_TRUE(raster::SavePng(pic, picture.string()));
  auto fromFile = Sprite::Load(picture.string());
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(Sprite::Load(picture.string()), fromFile);
  EXPECT_EQ(fromFile->Width(), 50);
  Node* fileNode = scene.CreateNode("FromFile");
  fileNode->SetLocalPosition({0, -3, 0});
  fileNode->SetLocalScale({2, 2, 1});  // 0.5 units scaled to 1: pixels 325..425, rows 917..1017
  fileNode->AddComponent<SpriteRenderer>()->sprite = fromFile;
  // Half-transparent white over the background: the tint's alpha blends.
  Square(nullptr, scene, "Veil", {2, 3}, Color{1, 1, 1, 0.5f}, 0);

  Node* canvasNode = scene.CreateNode("Canvas");
  canvasNode->AddComponent<Canvas>();
  canvasNode->AddComponent<CanvasScaler>();
  Box(canvasNode, "Yellow", {0, 0}, {100, 100})->GetNode().AddComponent<Image>()->color = Color::Rgb(255, 255, 0);
  RectTransform* mask = Box(canvasNode, "Mask", {600, 0}, {100, 100});
  mask->GetNode().AddComponent<RectMask2D>();
  Box(&mask->GetNode(), "Wide", {0, 0}, {300, 100})->GetNode().AddComponent<Image>()->color = Color::Rgb(255, 0, 255);
  RectTransform* label = Box(canvasNode, "Label", {225, 400}, {300, 300});
  auto* text = label->GetNode().AddComponent<Text>();
  text->text = "\xE4\xB8\xAD";  // a CJK glyph: the subset font must draw it
  text->fontSize = 200;
  // A label naming a font that is not there falls back to the text's own font, with one warning.
  RectTransform* fallback = Box(canvasNode, "Fallback", {0, 1100}, {300, 200});
  auto* fallbackText = fallback->GetNode().AddComponent<Text>();
  fallbackText->text = "HH";
  fallbackText->fontSize = 150;
  fallbackText->font = "no-such-font.ttf";
  LogCapture capture;

  scene.Step(1.0f / 60);
  backend->Draw(scene);
  fs::path png = fs::temp_directory_path() / ("offscreen_render_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(backend->SaveScreenshot(png.string()));
  raster::Image img = raster::LoadPng(png.string());
  // The same frame drawn again gives the same bytes (golden pictures rely on it).
  backend->Draw(scene);
  fs::path again = png;
  again += ".again.png";
  ASSERT_TRUE(backend->SaveScreenshot(again.string()));
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(bytes(png), bytes(again));
  fs::remove(again);
  fs::remove(png);
  fs::remove(picture);
  ASSERT_EQ(img.Width(), 750);
  ASSERT_EQ(img.Height(), 1334);

  struct Probe {
    const char* what;
    int x, y;
    Rgb want;
  };
  const Probe probes[] = {
      {"background", 20, 20, {20, 40, 60}},
      {"red over blue", 150, 367, {255, 0, 0}},
      {"green over red", 200, 367, {0, 255, 0}},
      {"green alone", 250, 367, {0, 255, 0}},
      {"blue alone", 100, 367, {0, 0, 255}},
      {"veil", 575, 367, {138, 148, 158}},
      {"sprite from a PNG file, scaled", 330, 1010, {0, 200, 200}},
      {"beside it", 320, 1010, {20, 40, 60}},
      {"yellow image, lower-left corner", 50, 1284, {255, 255, 0}},
      {"masked image inside its mask", 650, 1284, {255, 0, 255}},
      {"masked image clipped", 720, 1284, {20, 40, 60}},
  };
  for (const Probe& p : probes) {
    Rgb got = At(img, p.x, p.y);
    EXPECT_NEAR(got.r, p.want.r, 2) << p.what;
    EXPECT_NEAR(got.g, p.want.g, 2) << p.what;
    EXPECT_NEAR(got.b, p.want.b, 2) << p.what;
  }

  // The glyph: white ink inside the label's box (x 225..525, rows 634..934), a fair share of it but
  // far from all, and nothing white outside.
  int ink = 0;
  for (int y = 634; y < 934; ++y)
    for (int x = 225; x < 525; ++x)
      if (At(img, x, y).r > 200) ++ink;
  EXPECT_GT(ink, 3000);
  EXPECT_LT(ink, 45000);
  EXPECT_LT(At(img, 600, 780).r, 100);

  // The fallback label's box: x 0..300, rows 34..234; drawn twice, warned once.
  int fallbackInk = 0;
  for (int y = 34; y < 234; ++y)
    for (int x = 0; x < 300; ++x)
      if (At(img, x, y).r > 200) ++fallbackInk;
  EXPECT_GT(fallbackInk, 1000);
  EXPECT_EQ(capture.Count("no-such-font.ttf", 'W'), 1);
}

TEST(OffscreenRenderTest, MissingPictureIsNullWithAWarning) {
  Log::SetStderr(false);
  LogCapture capture;
  EXPECT_EQ(Sprite::Load("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(capture.Count("/nonexistent/picture.png", 'W'), 1);
}

TEST(OffscreenRenderTest, NoDisplayGivesAPlainMessage) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  std::string keep = saved ? saved : "";
  const char* display = std::getenv("DISPLAY");
  std::string keepDisplay = display ? display : "";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::string error;
  EXPECT_EQ(CreateSdlBackend(AppOptions{}, &error), nullptr);
  EXPECT_NE(error.find("no display available (DISPLAY is not set)"), std::string::npos) << error;
  if (!keep.empty()) setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
  if (!keepDisplay.empty()) setenv("DISPLAY", keepDisplay.c_str(), 1);
}

}  // namespace
}  // namespace engine

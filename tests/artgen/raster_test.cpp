/*
 * Checks the software rasteriser on small images whose pixel values can be worked out by hand. The
 * tests set pixels, or fill a Shape with a colour, then read back single pixels, ink boxes or the
 * bytes of a PNG round trip; paints are sampled directly, without an image. No fixture is shared,
 * so each test builds its own input. The PNG and font tests also cover failing input: they capture
 * the log and count one error for each refused call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <unistd.h>

#include "engine/log.h"
#include "engine/raster/draw.h"
#include "engine/raster/font_raster.h"
#include "engine/raster/image.h"
#include "engine/raster/paint.h"
#include "engine/raster/png_file.h"
#include "engine/raster/shape.h"

using engine::Color;
using engine::Vec2;
using namespace engine::raster;

namespace {

float AlphaAt(const Image& img, int x, int y) { return img.Pixel(x, y).a; }

// (10.5, 10.5) is the middle of pixel (10, 10) in a 21 by 21 image, so the circle sits
// symmetrically and both far corners lie well outside its radius of 7.
TEST(RasterShapeTest, FilledCircleCoversItsCentreNotItsCorner) {
  Image img(21, 21);
  Fill(img, Shape::Circle({10.5f, 10.5f}, 7), Color::White());
  EXPECT_FLOAT_EQ(AlphaAt(img, 10, 10), 1.0f);
  EXPECT_FLOAT_EQ(AlphaAt(img, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(AlphaAt(img, 20, 20), 0.0f);
  // The rim is anti-aliased: a pixel straddling the edge is partly covered.
  float rim = AlphaAt(img, 10, 3);  // centre 3.5, exactly on the radius
  // The middle of pixel (10, 3) is 10.5 - 3.5 = 7 from the centre, so about half the pixel is
  // covered. The wide band leaves the sampling method open but rejects a hard edge, which would
  // give 0 or 1.
  EXPECT_GT(rim, 0.2f);
  EXPECT_LT(rim, 0.8f);
}

TEST(RasterShapeTest, InsideAndOutsidePointsOfEveryShape) {
  struct Case {
    const char* name;
    Shape shape;
    Vec2 inside, outside;
  };
  // Each point is chosen close enough to the edge to catch a wrong size. The line is 6 wide, so
  // 2.5 off its axis is inside and 4 off is outside; the circle of 5 grown by 5 holds a point 8
  // away but not one 12 away. The arc case also fixes the direction of angles: 0 to pi is the
  // upper half, although y grows downwards.
  const Case cases[] = {
      {"round rect keeps its corner out", Shape::RoundRect(0, 0, 40, 20, 8), {20, 10}, {0.8f, 0.8f}},
      {"ellipse", Shape::Ellipse({20, 10}, 18, 6), {35, 10}, {20, 17.5f}},
      {"triangle", Shape::Polygon({{0, 0}, {40, 0}, {0, 40}}), {5, 5}, {30, 30}},
      {"wide line", Shape::Line({0, 10}, {40, 10}, 6), {20, 12.5f}, {20, 14}},
      {"upper half arc", Shape::Arc({20, 20}, 10, 4, 0.0f, std::numbers::pi_v<float>), {20, 10}, {20, 30}},
      {"star misses between its points", Shape::Star({20, 20}, 18, 6, 5), {20, 4}, {30, 10}},
      {"ring subtracts its hole", Shape::Circle({20, 20}, 15).Subtract(Shape::Circle({20, 20}, 6)), {20, 8}, {20, 20}},
      {"outline is hollow", Shape::Circle({20, 20}, 15).Stroked(2), {35, 20}, {20, 20}},
      {"quarter turn makes a tall bar", Shape::Rect(0, 18, 40, 4).Rotated(std::numbers::pi_v<float> / 2, {20, 20}),
       {20, 35}, {35, 20}},
      {"moved", Shape::Circle({0, 0}, 5).Moved({30, 30}), {30, 30}, {0, 0}},
      {"grown", Shape::Circle({20, 20}, 5).Grown(5), {28, 20}, {32, 20}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.shape.Contains(c.inside)) << c.name;
    EXPECT_FALSE(c.shape.Contains(c.outside)) << c.name;
  }
}

TEST(RasterImageTest, BlendsSourceOverInStraightAlpha) {
  Image img(2, 1);
  img.SetPixel(0, 0, {0, 0, 1, 1});
  img.Blend(0, 0, {1, 0, 0, 0.5f});
  img.Blend(1, 0, {1, 0, 0, 0.5f});
  Color over = img.Pixel(0, 0);
  EXPECT_NEAR(over.r, 0.5f, 1e-5);
  EXPECT_NEAR(over.b, 0.5f, 1e-5);
  EXPECT_NEAR(over.a, 1.0f, 1e-5);
  // Over nothing, the colour stays pure red and only the alpha drops.
  Color alone = img.Pixel(1, 0);
  EXPECT_NEAR(alone.r, 1.0f, 1e-5);
  EXPECT_NEAR(alone.a, 0.5f, 1e-5);
  // Coverage weights the blend.
  Image weak(1, 1, Color::White());
  // Coverage scales the source alpha: a quarter of opaque black over white leaves 1 - 0.25 = 0.75.
  weak.Blend(0, 0, Color::Black(), 0.25f);
  EXPECT_NEAR(weak.Pixel(0, 0).r, 0.75f, 1e-5);
}

TEST(RasterImageTest, ShrinkingAveragesAndTransparentEdgesStayClean) {
  Image checker(2, 2);
  checker.SetPixel(0, 0, Color::White());
  checker.SetPixel(1, 1, Color::White());
  checker.SetPixel(1, 0, Color::Black());
  checker.SetPixel(0, 1, Color::Black());
  Color grey = checker.Scaled(1, 1).Pixel(0, 0);
  EXPECT_NEAR(grey.r, 0.5f, 1e-5);
  EXPECT_NEAR(grey.a, 1.0f, 1e-5);
  // A red pixel beside transparent ones must not pick up a dark fringe when shrunk (premultiplied).
  Image half(2, 1);
  half.SetPixel(0, 0, {1, 0, 0, 1});
  // Premultiplied, red and alpha both average to 0.5, and dividing red by alpha gives 1 again.
  // Averaging straight colours would give a red of 0.5.
  Color c = half.Scaled(1, 1).Pixel(0, 0);
  EXPECT_NEAR(c.r, 1.0f, 1e-5);
  EXPECT_NEAR(c.a, 0.5f, 1e-5);
}

TEST(RasterImageTest, BlurSpreadsAndKeepsTheAmount) {
  Image img(41, 41);
  img.SetPixel(20, 20, Color::White());
  img.Blur(3);
  // Blurring may move alpha but not create or lose it, so the sum stays near the single opaque
  // pixel's 1. The 20 pixels on each side of the centre leave the blur room to spread.
  float total = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) total += img.Pixel(x, y).a;
  EXPECT_NEAR(total, 1.0f, 0.02f);
  EXPECT_LT(AlphaAt(img, 20, 20), 0.1f);
  EXPECT_GT(AlphaAt(img, 23, 20), 0.0f);
  EXPECT_GT(AlphaAt(img, 20, 20), AlphaAt(img, 24, 20));
}

TEST(RasterImageTest, InkBoundsAndCrop) {
  Image img(30, 20);
  // The edges fall on whole pixels, so no partly covered pixel can widen the ink box.
  Fill(img, Shape::Rect(5, 4, 10, 6), Color::White());
  PixelBox box = img.InkBounds();
  EXPECT_EQ(box.x, 5);
  EXPECT_EQ(box.y, 4);
  EXPECT_EQ(box.width, 10);
  EXPECT_EQ(box.height, 6);
  EXPECT_TRUE(Image(4, 4).InkBounds().Empty());
  EXPECT_EQ(img.Cropped(box).Width(), 10);
}

TEST(RasterPaintTest, GradientsRunThroughTheirStops) {
  Paint linear = Paint::Vertical(0, 10, Color::Black(), Color::White());
  EXPECT_NEAR(linear.At(3, 0).r, 0.0f, 1e-5);
  EXPECT_NEAR(linear.At(3, 5).r, 0.5f, 1e-5);
  EXPECT_NEAR(linear.At(3, 20).r, 1.0f, 1e-5);  // clamped past the end
  // The position along a radial gradient is distance over radius: (6, 8) is 10 away and reaches
  // the last stop, (3, 4) is 5 away and lands halfway.
  Paint radial = Paint::Radial({0, 0}, 10, {{0.0f, Color::White()}, {1.0f, Color::Black()}});
  EXPECT_NEAR(radial.At(6, 8).r, 0.0f, 1e-5);
  EXPECT_NEAR(radial.At(3, 4).r, 0.5f, 1e-5);
}

TEST(RasterPngTest, SavesAndLoadsTheSamePixels) {
  engine::Log::SetStderr(false);
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  auto dir = std::filesystem::temp_directory_path() / ("artgen_png_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Image img(3, 2);
  img.SetPixel(0, 0, Color::Rgb(255, 0, 0));
  img.SetPixel(1, 0, Color::Rgb(0, 255, 0, 128));
  img.SetPixel(2, 1, Color::Rgb(10, 20, 30));
  std::string path = (dir / "p.png").string();
  ASSERT_TRUE(SavePng(img, path));
  Image back = LoadPng(path);
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  // Compared as 8-bit values, because colours are floats in memory. The pixels never set are
  // compared too.
  EXPECT_EQ(back.ToRgba8(), img.ToRgba8());

  // Capturing starts after the good round trip, so the two errors counted belong to the missing
  // file and the empty image.
  engine::LogCapture capture;
  EXPECT_TRUE(LoadPng((dir / "missing.png").string()).Empty());
  EXPECT_FALSE(SavePng(Image(), (dir / "empty.png").string()));
  EXPECT_EQ(capture.Texts('E').size(), 2u);
  std::filesystem::remove_all(dir);
}

TEST(RasterFontTest, RendersCjkGlyphsAndRefusesMissingFonts) {
  engine::Log::SetStderr(false);
  auto font = FontRaster::Open("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 64, 3);
  ASSERT_NE(font, nullptr) << "the set-up script installs fonts-noto-cjk";
  Image glyph = font->Render("中", Color::White());
  // The threshold of 0.5 keeps faint anti-aliased pixels out of the box.
  PixelBox ink = glyph.InkBounds(0.5f);
  ASSERT_FALSE(ink.Empty());
  // 中 is a tall glyph with a vertical stroke through its middle.
  EXPECT_GT(ink.height, 40);
  // Two pixels below the top of the ink only the vertical stroke is expected, so this fails if the
  // glyph is a blank or a hollow placeholder box.
  EXPECT_GT(glyph.Pixel(ink.x + ink.width / 2, ink.y + 2).a, 0.5f);
  EXPECT_TRUE(font->Render("", Color::White()).Empty());

  engine::LogCapture capture;
  EXPECT_EQ(FontRaster::Open("/nonexistent/font.ttf", 20), nullptr);
  EXPECT_EQ(capture.Texts('E').size(), 1u);
}

}  // namespace

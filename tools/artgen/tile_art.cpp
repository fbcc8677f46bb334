/*
 * Draws the playing tiles: a blank body with a face design on top, plus overlays for selecting and
 * shading. Faces() starts each picture from a fresh Blank() and passes it to a drawer for dots,
 * bamboo or glyphs; Extras() returns the bare body and two overlays of the same size. Body, frame
 * and shade take their outlines from FaceShape() and Sweep(), so they line up when laid over one
 * another. Later fills cover earlier ones, so the order of the calls is part of each design.
 */
#include "tools/artgen/tile_art.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/raster/draw.h"
#include "engine/raster/paint.h"
#include "engine/raster/shape.h"
#include "tools/artgen/art_fonts.h"

using engine::Color;
using engine::Vec2;
using engine::raster::Fill;
using engine::raster::Image;
using engine::raster::Paint;
using engine::raster::Shape;

namespace {

const Color kInk = Hex(0x1B2440);
const Color kRed = Hex(0xB8302C);
const Color kGreen = Hex(0x23803A);
const Color kBlue = Hex(0x1E5AA8);

Shape FaceShape() {
  return Shape::RoundRect(TileArt::kFaceX, TileArt::kFaceY, TileArt::kFaceW, TileArt::kFaceH, TileArt::kFaceRadius);
}

// The face swept along the depth direction from t0 to t1 (0 = the face, 1 = the back): the core
// rectangle's hull grown back by the corner radius, which is exact for a rounded rectangle.
Shape Sweep(float t0, float t1) {
  const float r = TileArt::kFaceRadius;
  // These are the centres of the rounded corners; growing the polygon by r at the end restores the
  // full size and the rounding.
  float x0 = TileArt::kFaceX + r, y0 = TileArt::kFaceY + r;
  float x1 = TileArt::kFaceX + TileArt::kFaceW - r, y1 = TileArt::kFaceY + TileArt::kFaceH - r;
  Vec2 a{TileArt::kDepthX * t0, TileArt::kDepthY * t0};
  Vec2 b{TileArt::kDepthX * t1, TileArt::kDepthY * t1};
  // Six corners outline a rectangle dragged from a to b. The two left out, (x1, y1) + a and (x0,
  // y0) + b, lie inside the hull as long as the depth points right and down and t0 does not exceed
  // t1.
  return Shape::Polygon({Vec2(x0, y0) + a, Vec2(x1, y0) + a, Vec2(x1, y0) + b, Vec2(x1, y1) + b, Vec2(x0, y1) + b,
                         Vec2(x0, y1) + a})
      .Grown(r);
}

// Dot: a coloured coin with an ivory ring and a coloured centre.
void Dot(Image& img, Vec2 c, float r, Color color) {
  // Discs drawn from large to small leave rings: r = 20 gives radii 20, 14.8, 11.2 and 4.8. The
  // highlight, at 17.4, falls on the outer ring.
  Fill(img, Shape::Circle(c, r), color);
  Fill(img, Shape::Circle(c, r * 0.74f), Hex(0xFBF6E6));
  Fill(img, Shape::Circle(c, r * 0.56f), color);
  Fill(img, Shape::Circle(c, r * 0.24f), Hex(0xFBF6E6));
  // A thin highlight keeps the coin round-looking.
  Fill(img, Shape::Arc(c, r * 0.87f, r * 0.1f, 2.0f, 2.9f), WithAlpha(Color::White(), 0.7f));
}

void BigDot(Image& img) {
  Vec2 c{64, 80};
  Fill(img, Shape::Circle(c, 46), kGreen);
  Fill(img, Shape::Circle(c, 41), Hex(0xFBF6E6));
  // Twelve beads, 30 degrees apart. At distance 34 with radius 5.5 they reach from 28.5 to 39.5,
  // inside the ivory ring between 26 and 41.
  for (int i = 0; i < 12; ++i) {
    float a = i * std::numbers::pi_v<float> / 6;
    Fill(img, Shape::Circle(c + Vec2(std::cos(a), std::sin(a)) * 34, 5.5f), kRed);
  }
  Fill(img, Shape::Circle(c, 26), kBlue);
  Fill(img, Shape::Circle(c, 20), Hex(0xFBF6E6));
  Fill(img, Shape::Circle(c, 14), kRed);
  Fill(img, Shape::Circle(c, 6), Hex(0xFBF6E6));
}

// Bamboo stick: two segments with swollen nodes at the ends and in the middle, turned by `angle`.
void Stick(Image& img, Vec2 c, float length, Color color, float angle = 0.0f, float width = 13.0f) {
  float h = length * 0.5f;
  Shape body = Shape::RoundRect(c.x - width * 0.5f, c.y - h, width, length, width * 0.4f);
  // The nodes stick out past the body, 8.06 against 6.5 on each side at the default width, which
  // makes the joints look swollen.
  Shape nodes = Shape::Ellipse({c.x, c.y - h + 2}, width * 0.62f, 2.6f)
                    .Union(Shape::Ellipse({c.x, c.y}, width * 0.62f, 2.6f))
                    .Union(Shape::Ellipse({c.x, c.y + h - 2}, width * 0.62f, 2.6f));
  Shape stick = body.Union(nodes);
  // Reaches past the stick on both sides so that it cuts right through; the Intersect below trims
  // it to the outline.
  Shape gaps = Shape::Rect(c.x - width, c.y - 0.7f, width * 2, 1.4f);
  Shape light = Shape::Line({c.x - width * 0.18f, c.y - h + 5}, {c.x - width * 0.18f, c.y - 4}, width * 0.22f)
                    .Union(Shape::Line({c.x - width * 0.18f, c.y + 4}, {c.x - width * 0.18f, c.y + h - 5},
                                       width * 0.22f));
  // All three shapes turn about the same centre, so the slit and the highlight keep their place on
  // the stick.
  if (angle != 0.0f) {
    stick = stick.Rotated(angle, c);
    gaps = gaps.Rotated(angle, c);
    light = light.Rotated(angle, c);
  }
  Fill(img, stick, color);
  Fill(img, gaps.Intersect(stick), Hex(0xFBF6E6));
  Fill(img, light, WithAlpha(Color::White(), 0.45f));
}

void BigBamboo(Image& img) {
  // One tall stalk with leaves: clearly a single stick, unlike the two-stick face.
  Shape leaf1 = Shape::Ellipse({90, 50}, 24, 7).Rotated(-0.6f, {90, 50});
  Shape leaf2 = Shape::Ellipse({38, 92}, 24, 7).Rotated(0.6f, {38, 92});
  Shape leaf3 = Shape::Ellipse({88, 112}, 20, 6).Rotated(-0.45f, {88, 112});
  // Leaves and twigs go first, so the stalk covers their inner ends.
  Fill(img, leaf1.Union(leaf2).Union(leaf3), Hex(0x3E9B4F));
  Fill(img, Shape::Line({72, 56}, {104, 36}, 1.5f), Hex(0x1F6B30));
  Fill(img, Shape::Line({56, 98}, {22, 84}, 1.5f), Hex(0x1F6B30));
  Stick(img, {64, 56}, 56, kGreen, 0.0f, 17);
  Stick(img, {64, 110}, 50, kRed, 0.0f, 17);
}

// Collects centres and one shared radius, then draws them in a single loop; the one-dot face has
// its own design and returns early. A number outside 1 to 8 gets the nine-dot layout.
void DrawDots(Image& img, int n) {
  struct D { float x, y; Color c; };
  std::vector<D> d;
  float r = 14;
  switch (n) {
    case 1: BigDot(img); return;
    case 2: d = {{64, 48, kGreen}, {64, 112, kBlue}}; r = 22; break;
    case 3: d = {{34, 36, kBlue}, {64, 80, kRed}, {94, 124, kGreen}}; r = 17; break;
    case 4: d = {{40, 50, kBlue}, {88, 50, kGreen}, {40, 110, kGreen}, {88, 110, kBlue}}; r = 20; break;
    case 5: d = {{36, 42, kBlue}, {92, 42, kGreen}, {64, 80, kRed}, {36, 118, kGreen}, {92, 118, kBlue}}; r = 18; break;
    case 6: d = {{42, 36, kGreen}, {86, 36, kGreen}, {42, 84, kRed}, {86, 84, kRed}, {42, 126, kRed}, {86, 126, kRed}};
      r = 17; break;
    case 7: d = {{32, 30, kGreen}, {64, 46, kGreen}, {96, 62, kGreen}, {44, 98, kRed}, {84, 98, kRed}, {44, 132, kRed},
                 {84, 132, kRed}};
      r = 14; break;
    case 8:
      // Rows at y 30, 63, 96 and 129: the step of 33 leaves 5 between discs of diameter 28.
      for (int i = 0; i < 4; ++i) {
        d.push_back({44, 30 + 33.0f * i, kBlue});
        d.push_back({84, 30 + 33.0f * i, kBlue});
      }
      r = 14; break;
    default:
      // Columns 30 apart leave 2 between discs of diameter 28, so a radius of 15 would make
      // neighbours touch.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) d.push_back({34 + 30.0f * col, 36 + 44.0f * row, row == 0 ? kBlue : row == 1 ? kRed : kGreen});
      r = 14; break;
  }
  for (const D& p : d) Dot(img, {p.x, p.y}, r, p.c);
}

// Layouts of two rows put sticks of length 54 at y 50 and 112, covering 23 to 77 and 85 to 139
// with 8 between them. Layouts of three rows need shorter sticks. A number outside 1 to 8 gets the
// nine-stick layout.
void DrawBamboo(Image& img, int n) {
  switch (n) {
    case 1: BigBamboo(img); return;
    case 2: Stick(img, {64, 50}, 54, kGreen); Stick(img, {64, 112}, 54, kBlue); return;
    case 3: Stick(img, {64, 50}, 54, kBlue); Stick(img, {42, 112}, 54, kGreen); Stick(img, {86, 112}, 54, kGreen); return;
    case 4:
      Stick(img, {44, 50}, 54, kGreen); Stick(img, {84, 50}, 54, kBlue);
      Stick(img, {44, 112}, 54, kBlue); Stick(img, {84, 112}, 54, kGreen);
      return;
    case 5:
      // The red stick spans y 54 to 108 and so overlaps both rows in height, but it stands 30 away
      // from its neighbours, more than the 16 or so that a node is wide.
      Stick(img, {34, 50}, 54, kGreen); Stick(img, {94, 50}, 54, kBlue); Stick(img, {64, 81}, 54, kRed);
      Stick(img, {34, 112}, 54, kBlue); Stick(img, {94, 112}, 54, kGreen);
      return;
    case 6:
      for (int i = 0; i < 3; ++i) {
        Stick(img, {34 + 30.0f * i, 50}, 54, kGreen);
        Stick(img, {34 + 30.0f * i, 112}, 54, kBlue);
      }
      return;
    case 7:
      // Spans y 13 to 51, clear of the rows below at 60 to 100 and 106 to 146.
      Stick(img, {64, 32}, 38, kRed);
      for (int i = 0; i < 3; ++i) {
        Stick(img, {34 + 30.0f * i, 80}, 40, kGreen);
        Stick(img, {34 + 30.0f * i, 126}, 40, kGreen);
      }
      return;
    case 8: {
      const float xs[4] = {26, 52, 76, 102};
      const float tilt = 0.38f;
      // The outer sticks stay upright and the inner two lean opposite ways by 0.38 radians, about
      // 22 degrees. The lower row negates the tilt, so it mirrors the upper one.
      const float top[4] = {0, tilt, -tilt, 0};
      for (int i = 0; i < 4; ++i) {
        Stick(img, {xs[i], 50}, 54, kGreen, top[i]);
        Stick(img, {xs[i], 112}, 54, kGreen, -top[i]);
      }
      return;
    }
    default:
      // The column is tested before the row, so the whole middle column is red and blue is left
      // for the two outer sticks of the middle row.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          Stick(img, {34 + 30.0f * col, 34 + 46.0f * row}, 40, col == 1 ? kRed : row == 1 ? kBlue : kGreen);
      return;
  }
}

const std::array<const char*, 9> kNumerals = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// The inner outline is the badge's own shape shrunk by 2.5, so it follows circle and square alike.
// The digit's box of 16 by 18 is centred on c.
void Badge(Image& img, const ArtFonts& fonts, Vec2 c, int number, Color color, bool round) {
  Shape s = round ? Shape::Circle(c, 15) : Shape::RoundRect(c.x - 14, c.y - 14, 28, 28, 3);
  Fill(img, s, color);
  Fill(img, s.Grown(-2.5f).Stroked(1.2f), WithAlpha(Color::White(), 0.8f));
  fonts.DrawFitted(img, FontFace::Latin, std::to_string(number), Color::White(), c.x - 8, c.y - 9, 16, 18);
}

}  // namespace

Image TileArt::Blank() {
  Image img(kWidth, kHeight);
  Shape face = FaceShape();
  // Jade fills the full depth first; the ivory then hides the 42% nearest the face, so jade shows
  // only towards the back.
  Shape whole = Sweep(0, 1);
  // Jade back, then a band of ivory body, then the face.
  Fill(img, whole, Paint::Linear({kFaceX, kFaceY}, {kWidth, kHeight}, {{0.0f, Hex(0x3F9A73)}, {1.0f, Hex(0x1F5E45)}}));
  Fill(img, Sweep(0, 0.42f), Paint::Linear({kFaceX, kFaceY}, {kWidth, kHeight}, {{0.0f, Hex(0xE9DDBD)}, {1.0f, Hex(0xC9B890)}}));
  Fill(img, face, Paint::Linear({kFaceX, kFaceY}, {kFaceX + kFaceW, kFaceY + kFaceH},
                                {{0.0f, Hex(0xFFFDF5)}, {1.0f, Hex(0xF0E7CE)}}));
  // Bevel: light along the upper left, soft shade along the lower right of the face.
  Fill(img, face.Grown(-1.5f).Stroked(2.0f),
       Paint::Linear({kFaceX, kFaceY}, {kFaceX + kFaceW, kFaceY + kFaceH},
                     {{0.0f, WithAlpha(Color::White(), 0.9f)}, {0.5f, WithAlpha(Color::White(), 0.0f)},
                      {1.0f, Hex(0xB8A780, 0.55f)}}));
  // Outlines go last, or the gradient fills could paint over them.
  Fill(img, whole.Stroked(1.4f), Hex(0x3A3428, 0.55f));
  Fill(img, face.Stroked(1.0f), Hex(0x8C7B58, 0.6f));
  return img;
}

// The order matches the first 42 entries of Names(): 27 suit tiles, 4 winds, 3 dragons, 4 flowers
// and 4 seasons.
std::vector<ArtPicture> TileArt::Faces() const {
  std::vector<ArtPicture> out;
  // Runs the drawer before returning, so the lambdas below may capture loop variables by
  // reference.
  auto add = [&](const std::string& name, auto&& draw) {
    Image img = Blank();
    draw(img);
    out.push_back({"Tiles/" + name + ".png", std::move(img)});
  };
  for (int n = 1; n <= 9; ++n) add("Bamboo_Tile" + std::to_string(n), [&](Image& img) { DrawBamboo(img, n); });
  for (int n = 1; n <= 9; ++n)
    add("Character_Tile" + std::to_string(n), [&](Image& img) {
      fonts_.DrawEm(img, FontFace::CjkSerif, kNumerals[n - 1], kInk, 64, 44, 70);
      fonts_.DrawEm(img, FontFace::CjkSerif, "萬", kRed, 64, 114, 62);
    });
  for (int n = 1; n <= 9; ++n) add("Dot_Tile" + std::to_string(n), [&](Image& img) { DrawDots(img, n); });

  struct Glyph { const char* name; const char* text; const char* letter; };
  const Glyph winds[] = {{"TileEast", "東", "E"}, {"TileSouth", "南", "S"}, {"TileWest", "西", "W"}, {"TileNorth", "北", "N"}};
  for (const Glyph& w : winds)
    add(std::string("Wind_") + w.name, [&](Image& img) {
      // Sits slightly right of and below the dragons' (64, 80), leaving the top left corner to the
      // letter.
      fonts_.DrawEm(img, FontFace::CjkSerif, w.text, kInk, 66, 88, 96);
      fonts_.DrawFitted(img, FontFace::Latin, w.letter, kRed, 12, 10, 20, 20);
    });

  add("Dragon_TileRed", [&](Image& img) { fonts_.DrawEm(img, FontFace::CjkSerif, "中", kRed, 64, 80, 104); });
  add("Dragon_TileGreen", [&](Image& img) { fonts_.DrawEm(img, FontFace::CjkSerif, "發", kGreen, 64, 80, 100); });
  // Two nested frames, 11 apart on each side and both centred on (64, 80), set this face apart
  // from the plain tile_blank.
  add("Dragon_TileWhite", [&](Image& img) {
    Fill(img, Shape::RoundRect(20, 22, 88, 116, 6).Stroked(7), kBlue);
    Fill(img, Shape::RoundRect(31, 33, 66, 94, 3).Stroked(2.5f), kBlue);
  });

  // The number is the digit on the badge, not a position: TileBamboo carries 4 but stands third.
  // The array order has to follow Names().
  struct Honour { const char* name; const char* text; int number; std::uint32_t color; };
  const Honour flowers[] = {{"TilePlum", "梅", 1, 0xB0305E},
                            {"TileOrchid", "蘭", 2, 0x7A3FA0},
                            {"TileBamboo", "竹", 4, 0x23803A},
                            {"TileChrysanthemum", "菊", 3, 0xB86A0C}};
  for (const Honour& f : flowers)
    add(std::string("Flower_") + f.name, [&](Image& img) {
      // Raised to y 68 to make room for the badge at y 128.
      fonts_.DrawEm(img, FontFace::CjkSerif, f.text, Hex(f.color), 64, 68, 80);
      // Flowers carry round badges, seasons square ones.
      Badge(img, fonts_, {64, 128}, f.number, Hex(f.color), true);
      // Five petals, 72 degrees apart; starting at -90 degrees points the first one up.
      for (int i = 0; i < 5; ++i) {
        float a = i * 2 * std::numbers::pi_v<float> / 5 - std::numbers::pi_v<float> / 2;
        Fill(img, Shape::Circle(Vec2(24, 22) + Vec2(std::cos(a), std::sin(a)) * 5, 3.6f), Hex(f.color, 0.8f));
      }
      Fill(img, Shape::Circle({24, 22}, 2.4f), Hex(0xE0B030));
    });
  // The digits 1 to 4 repeat those of the flowers, so the badge shape and the corner mark tell the
  // two groups apart.
  const Honour seasons[] = {{"TileSpring", "春", 1, 0x2E7D32},
                            {"TileSummer", "夏", 2, 0xC0392B},
                            {"TileAutumn", "秋", 3, 0xB5651D},
                            {"TileWinter", "冬", 4, 0x1F5F99}};
  for (const Honour& s : seasons)
    add(std::string("Season_") + s.name, [&](Image& img) {
      fonts_.DrawEm(img, FontFace::CjkSerif, s.text, Hex(s.color), 64, 68, 80);
      Badge(img, fonts_, {64, 128}, s.number, Hex(s.color), false);
      Fill(img, Shape::Star({24, 22}, 8, 3.5f, 4), Hex(s.color, 0.8f));
    });
  return out;
}

std::vector<ArtPicture> TileArt::Extras() const {
  std::vector<ArtPicture> out;
  out.push_back({"Tiles/tile_blank.png", Blank()});

  Image frame(kWidth, kHeight);
  Shape ring = FaceShape().Grown(-1.0f).Stroked(6.0f);
  // Without an offset the shadow spreads evenly and acts as a glow. It is drawn before the ring so
  // that the ring stays crisp on top.
  engine::raster::DropShadow(frame, ring, Hex(0xFFB000, 0.9f), {0, 0}, 3.0f);
  Fill(frame, ring, Paint::Linear({0, 0}, {kWidth, kHeight}, {{0.0f, Hex(0xFFE27A)}, {1.0f, Hex(0xF2A516)}}));
  Fill(frame, FaceShape().Grown(-4.0f), Hex(0xFFD54F, 0.12f));
  out.push_back({"Tiles/select_frame.png", std::move(frame)});

  Image shade(kWidth, kHeight);
  // The full sweep takes in the sides of the tile, so the shade darkens the body as well as the
  // face.
  Fill(shade, Sweep(0, 1), Hex(0x000000, 0.4f));
  out.push_back({"Tiles/tile_shade.png", std::move(shade)});
  return out;
}

// A hand-kept list that has to match Faces() followed by Extras() in names and order, 45 in all.
// It lets callers learn the names without drawing anything, but a new picture must be added in
// both places.
std::vector<std::string> TileArt::Names() {
  std::vector<std::string> out;
  for (const char* suit : {"Bamboo", "Character", "Dot"})
    for (int n = 1; n <= 9; ++n) out.push_back(std::string("Tiles/") + suit + "_Tile" + std::to_string(n) + ".png");
  for (const char* name : {"Wind_TileEast", "Wind_TileSouth", "Wind_TileWest", "Wind_TileNorth", "Dragon_TileRed",
                           "Dragon_TileGreen", "Dragon_TileWhite", "Flower_TilePlum", "Flower_TileOrchid",
                           "Flower_TileBamboo", "Flower_TileChrysanthemum", "Season_TileSpring", "Season_TileSummer",
                           "Season_TileAutumn", "Season_TileWinter", "tile_blank", "select_frame", "tile_shade"})
    out.push_back(std::string("Tiles/") + name + ".png");
  return out;
}

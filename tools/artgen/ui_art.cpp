/*
 * Paints the interface pictures from code, driven by a single table. Each row holds a file name, a
 * README text and a function that returns the image; Pictures(), Names() and Readme() walk the
 * rows in the same order, so a new row reaches all three. The helpers return either a bare Shape,
 * for WhiteIcon() to paint, or a finished Image built from ColourShape() and plain fills. Painting
 * goes back to front, later fills covering earlier ones, so the order of calls is part of each
 * drawing. Coordinates are pixels with y growing downwards.
 */
#include "tools/artgen/ui_art.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/raster/draw.h"
#include "engine/raster/paint.h"
#include "engine/raster/shape.h"
#include "tools/artgen/art_fonts.h"

using engine::Color;
using engine::Vec2;
using engine::raster::DropShadow;
using engine::raster::Fill;
using engine::raster::Image;
using engine::raster::Paint;
using engine::raster::Shape;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The icon helpers use fixed coordinates laid out for this size, such as the centre {64, 64}.
// Changing it alone resizes the canvas but not the drawings.
constexpr int kIcon = 128;

struct Entry {
  const char* name;
  // Goes into the README as it stands. Readme() says icons are 128 x 128 unless noted, so a row of
  // another size has to give its size here.
  const char* description;
  // Gets the fonts on every call, though only the mode_* rows use them; the others ignore the
  // argument.
  std::function<Image(const ArtFonts&)> draw;
};

// A white control icon with a soft shadow under it.
Image WhiteIcon(const Shape& shape) {
  Image img(kIcon, kIcon);
  // The shadow has to come before the white fill, which then leaves only the part shifted 3 px
  // down and the soft edge in view.
  DropShadow(img, shape, Hex(0x000000, 0.35f), {0, 3}, 2.5f);
  Fill(img, shape, Color::White());
  return img;
}

// A coloured icon: dark outline, gradient body, soft shadow.
void ColourShape(Image& img, const Shape& shape, Color top, Color bottom, Color outline, float outlineWidth = 4.0f) {
  // The gradient spans the box of the shape as passed in, so its two ends lie under the outline
  // and not at the edge of the visible body.
  const auto& b = shape.Box();
  DropShadow(img, shape.Grown(outlineWidth * 0.5f), Hex(0x000000, 0.3f), {0, 3}, 2.5f);
  // The outline is what remains between two fills: the shape grown by half the width, then the
  // body shrunk by half. With width 4 the dark colour reaches 2 px outside the given shape and 2
  // px inside, so a shape needs that much room to the picture's edge.
  Fill(img, shape.Grown(outlineWidth * 0.5f), outline);
  Fill(img, shape.Grown(-outlineWidth * 0.5f), Paint::Vertical(b.y0, b.y1, top, bottom));
}

Image Button(std::uint32_t light, std::uint32_t base, std::uint32_t dark) {
  // 44 px corners; the middle is uniform across, so the picture stretches sideways as a nine-slice.
  Image img(280, 112);
  // The 44 px corner is the 4 px margin plus the radius of 40. A change to either alters the
  // nine-slice size quoted in the table.
  Shape body = Shape::RoundRect(4, 4, 272, 96, 40);
  DropShadow(img, body.Moved({0, 6}), Hex(0x000000, 0.3f), {0, 2}, 2.0f);
  // The same body 6 px lower in the dark colour. The face drawn next covers all but a strip along
  // the bottom, which reads as the button's thickness.
  Fill(img, body.Moved({0, 6}), Hex(dark));
  Fill(img, body, Paint::Vertical(4, 100, Hex(light), Hex(base)));
  // The gloss is a pill, its radius 18 being half its height. Its round ends lie at x 16 to 34 and
  // 246 to 264, inside the 44 px corners, so the stretched middle from 44 to 236 stays uniform.
  Fill(img, Shape::RoundRect(16, 10, 248, 36, 18), Hex(0xFFFFFF, 0.28f));
  Fill(img, body.Grown(-1.0f).Stroked(2.0f), Hex(dark, 0.8f));
  return img;
}

Image RoundButton(std::uint32_t light, std::uint32_t base, std::uint32_t dark) {
  Image img(kIcon, kIcon);
  // The centre sits 4 px above the middle of the picture to leave room for the thickness: the face
  // covers y 4 to 116 and the dark copy reaches 122 of 128.
  Shape body = Shape::Circle({64, 60}, 56);
  Fill(img, body.Moved({0, 6}), Hex(dark));
  Fill(img, body, Paint::Vertical(4, 116, Hex(light), Hex(base)));
  Fill(img, Shape::Ellipse({64, 30}, 38, 18), Hex(0xFFFFFF, 0.25f));
  Fill(img, body.Grown(-1.0f).Stroked(2.0f), Hex(dark, 0.8f));
  return img;
}

Image Star(bool lit) {
  Image img(kIcon, kIcon);
  // Both states share this geometry, so one can replace the other without a jump. Shrinking by 3
  // makes room for the outline of width 5, which grows the shape by 2.5 again.
  Shape star = Shape::Star({64, 68}, 58, 26, 5).Grown(-3);
  if (lit) {
    ColourShape(img, star, Hex(0xFFE873), Hex(0xF5A300), Hex(0xB86200), 5);
    Fill(img, Shape::Star({64, 62}, 30, 13, 5), Hex(0xFFFFFF, 0.3f));
  } else {
    ColourShape(img, star, Hex(0xB9BEC6), Hex(0x8A9099), Hex(0x5C626B), 5);
  }
  return img;
}

Image Coin() {
  Image img(kIcon, kIcon);
  Vec2 c{64, 64};
  DropShadow(img, Shape::Circle(c, 56), Hex(0x000000, 0.3f), {0, 3}, 2.5f);
  Fill(img, Shape::Circle(c, 56), Hex(0xA8650A));
  // The light sits up and to the left, 20 px from the coin's centre. The farthest point of the
  // face is therefore 20 + 52 = 72 px away, just past the radius of 70, so the darkest stop is
  // reached only at the lower right rim.
  Fill(img, Shape::Circle(c, 52), Paint::Radial({52, 48}, 70, {{0.0f, Hex(0xFFF09A)}, {0.6f, Hex(0xF7C325)}, {1.0f, Hex(0xD98E0B)}}));
  Fill(img, Shape::Circle(c, 40).Stroked(4), Hex(0xC27A0C));
  // A square hole, as on old copper coins.
  Shape hole = Shape::RoundRect(50, 50, 28, 28, 3);
  // The hole is painted in dark brown, not cut out, so the background does not show through it.
  Fill(img, hole.Grown(3).Stroked(3), Hex(0xC27A0C));
  Fill(img, hole, Hex(0x8A5208));
  // Arc angles run anticlockwise on screen from the right, so 1.9 to 2.9 is the upper left, on the
  // side of the light. The bulb and the bomb place their highlights the same way.
  Fill(img, Shape::Arc(c, 46, 5, 1.9f, 2.9f), Hex(0xFFFFFF, 0.6f));
  return img;
}

Image Hint() {
  Image img(kIcon, kIcon);
  for (int i = 0; i < 7; ++i) {
    // Plain cosine and sine with y downwards, unlike the angles of Arc: pi points left, i = 3
    // gives 3 pi / 2, straight up, and i = 6 points right. The rays thus fan over the upper half.
    float a = kPi + i * kPi / 6;
    Vec2 d{std::cos(a), std::sin(a)};
    Fill(img, Shape::Line(Vec2(64, 54) + d * 48, Vec2(64, 54) + d * 58, 6), Hex(0xFFC400));
  }
  // Glass and neck are united before painting, so one outline follows the whole silhouette and
  // none crosses the joint.
  Shape bulb = Shape::Circle({64, 54}, 32).Union(Shape::Polygon({{44, 70}, {84, 70}, {78, 94}, {50, 94}}));
  ColourShape(img, bulb, Hex(0xFFF59D), Hex(0xFFC107), Hex(0xA86A00), 4);
  Shape base = Shape::RoundRect(48, 96, 32, 10, 4).Union(Shape::RoundRect(51, 107, 26, 9, 4));
  ColourShape(img, base, Hex(0xB0BEC5), Hex(0x78909C), Hex(0x455A64), 3);
  Fill(img, Shape::Arc({64, 54}, 22, 5, 1.9f, 2.8f), Hex(0xFFFFFF, 0.7f));
  return img;
}

Image Bomb() {
  Image img(kIcon, kIcon);
  // The cap turns about {80, 34}, its own centre, so the angle can change without moving it off
  // the body.
  Shape body = Shape::Circle({58, 74}, 42).Union(Shape::RoundRect(68, 24, 24, 20, 4).Rotated(0.7f, {80, 34}));
  ColourShape(img, body, Hex(0x5A6470), Hex(0x1E232A), Hex(0x0B0D10), 4);
  Fill(img, Shape::Arc({58, 74}, 28, 7, 1.9f, 2.7f), Hex(0xFFFFFF, 0.5f));
  Fill(img, Shape::Polyline({{86, 28}, {96, 18}, {106, 16}}, 5), Hex(0x8D6E63));
  // The spark comes after the fuse to cover its end.
  Fill(img, Shape::Star({108, 14}, 14, 5, 8), Hex(0xFF9800));
  Fill(img, Shape::Star({108, 14}, 7, 3, 8), Hex(0xFFF176));
  return img;
}

// Straight arrow whose point lies exactly at `to`; head is the length of the tip, and its base is
// 1.5 times that wide. The two points must differ, since the direction is divided by their
// distance. From {76, 92} to {116, 92} with head 22 the neck is at x 94 and the base runs from y
// 75.5 to 108.5.
Shape Arrow(Vec2 from, Vec2 to, float width, float head) {
  Vec2 d = to - from;
  float len = d.Length();
  Vec2 u = d / len, n{-u.y, u.x};
  Vec2 neck = to - u * head;
  // The shaft runs 2 px into the tip, so no seam shows where the two meet.
  Shape shaft = Shape::Line(from, neck + u * 2, width);
  Shape tip = Shape::Polygon({to, neck + n * head * 0.75f, neck - n * head * 0.75f});
  return shaft.Union(tip);
}

Image Shuffle() {
  Image img(kIcon, kIcon);
  // The arrow starts at x 76, 2 px before the polyline ends, so the pieces overlap and the union
  // is one stroke.
  Shape a = Shape::Polyline({{14, 34}, {42, 34}, {78, 92}}, 12).Union(Arrow({76, 92}, {116, 92}, 12, 22));
  Shape b = Shape::Polyline({{14, 92}, {42, 92}, {78, 34}}, 12).Union(Arrow({76, 34}, {116, 34}, 12, 22));
  ColourShape(img, b, Hex(0x81D4FA), Hex(0x0288D1), Hex(0x01497A), 4);
  // Painted second, so the green arrow with its outline passes over the blue one at the crossing.
  ColourShape(img, a, Hex(0xA5D6A7), Hex(0x2E7D32), Hex(0x174A1B), 4);
  return img;
}

Image Lock() {
  Image img(kIcon, kIcon);
  Shape shackle = Shape::Arc({64, 52}, 26, 12, 0.0f, kPi).Union(Shape::Line({38, 52}, {38, 64}, 12)).Union(
      Shape::Line({90, 52}, {90, 64}, 12));
  // The shackle goes first: its legs end at y 64, and the body, which starts at y 58, hides the
  // ends.
  ColourShape(img, shackle, Hex(0xCFD8DC), Hex(0x90A4AE), Hex(0x37474F), 4);
  Shape body = Shape::RoundRect(24, 58, 80, 60, 12);
  ColourShape(img, body, Hex(0xFFD54F), Hex(0xF29E00), Hex(0x8A5600), 4);
  Fill(img, Shape::Circle({64, 82}, 9).Union(Shape::RoundRect(60, 84, 8, 20, 3)), Hex(0x5D3A00));
  return img;
}

Image Video() {
  // A screen with a play mark: "watch a video".
  Image img(kIcon, kIcon);
  Shape screen = Shape::RoundRect(12, 26, 104, 76, 14);
  // The corners average to {64, 64}, the middle of the screen, so the triangle looks centred
  // although its box lies to the right.
  Shape play = Shape::Polygon({{54, 46}, {84, 64}, {54, 82}});
  ColourShape(img, screen, Hex(0xCE93D8), Hex(0x8E24AA), Hex(0x4A148C), 4);
  Fill(img, play, Color::White());
  return img;
}

Shape Gear() {
  // Each tooth reaches from y 8 to 32 before it is turned, while the disc's top is at y 24; the
  // overlap roots it in the disc.
  Shape teeth = Shape::Circle({64, 64}, 40);
  for (int i = 0; i < 8; ++i)
    teeth = teeth.Union(Shape::RoundRect(55, 8, 18, 24, 4).Rotated(i * kPi / 4, {64, 64}));
  // The hub hole is cut after the last tooth is added, and being part of the shape it is really
  // transparent.
  return teeth.Subtract(Shape::Circle({64, 64}, 17));
}

Shape Speaker() {
  // Ends at x 62. The sound icons add their waves or cross to the right of that.
  return Shape::RoundRect(14, 48, 24, 32, 4).Union(Shape::Polygon({{30, 50}, {62, 22}, {62, 106}, {30, 78}}));
}

Shape Note() {
  Shape heads = Shape::Ellipse({38, 96}, 16, 12).Rotated(-0.4f, {38, 96}).Union(
      Shape::Ellipse({92, 84}, 16, 12).Rotated(-0.4f, {92, 84}));
  // Each stem ends at the height of its head's centre, 28 + 68 = 96 and 16 + 68 = 84, and starts
  // inside the slanted beam, so moving a head means moving its stem.
  Shape stems = Shape::Rect(48, 28, 9, 68).Union(Shape::Rect(102, 16, 9, 68));
  Shape beam = Shape::Polygon({{48, 26}, {111, 12}, {111, 32}, {48, 46}});
  return heads.Union(stems).Union(beam);
}

// icon_music_off first subtracts this line grown by 6 and then adds the plain line, which leaves a
// clear gap on both sides. In the reverse order the line would be cut away too.
Shape Slash() { return Shape::Line({18, 18}, {110, 110}, 11); }

Shape House() {
  // The roof is an open chevron whose underside stays above the body's top, so a thin gap
  // separates them.
  Shape roof = Shape::Polygon({{64, 12}, {120, 62}, {106, 62}, {64, 26}, {22, 62}, {8, 62}}).Grown(2);
  Shape body = Shape::Polygon({{64, 32}, {100, 64}, {100, 114}, {28, 114}, {28, 64}});
  Shape door = Shape::RoundRect(54, 80, 20, 34, 4);
  return roof.Union(body.Subtract(door));
}

Shape Restart() {
  // Clockwise on screen: the arc is travelled towards decreasing angles and ends at the lower right.
  const float end = -1.0f;
  Vec2 c{64, 66};
  Shape ring = Shape::Arc(c, 38, 14, end, 3.6f);
  // Arc angles grow upwards while y grows downwards, hence the minus sign. For end = -1 the tip
  // lands near {84.5, 98}.
  Vec2 tip = c + Vec2(std::cos(end), -std::sin(end)) * 38;
  // The direction of travel at the tip, for decreasing angles: about {-0.84, 0.54}, left and down.
  // It must agree with the sign used for the tip, or the head would point off the ring.
  Vec2 dir{std::sin(end), std::cos(end)};
  Vec2 n{-dir.y, dir.x};
  Shape head = Shape::Polygon({tip + dir * 20, tip + n * 20 - dir * 4, tip - n * 20 - dir * 4});
  return ring.Union(head);
}

Shape Bag() {
  Shape bag = Shape::Polygon({{26, 46}, {102, 46}, {110, 116}, {18, 116}}).Grown(2);
  Shape handle = Shape::Arc({64, 46}, 20, 9, 0.0f, kPi);
  return bag.Union(handle).Subtract(Shape::Circle({46, 62}, 4)).Subtract(Shape::Circle({82, 62}, 4));
}

Shape Clock() {
  // The hands are added after the inner disc is cut out; before that, the cut would remove them.
  return Shape::Circle({64, 64}, 50).Subtract(Shape::Circle({64, 64}, 39)).Union(Shape::Line({64, 64}, {64, 34}, 9)).Union(
      Shape::Line({64, 64}, {86, 76}, 9));
}

// Ribbon with the difficulty's name, for the older level selection screen.
Image Mode(const ArtFonts& fonts, const char* label, std::uint32_t light, std::uint32_t base, std::uint32_t dark) {
  Image img(360, 100);
  Shape tails = Shape::Polygon({{4, 30}, {60, 30}, {60, 92}, {4, 92}, {24, 61}})
                    .Union(Shape::Polygon({{356, 30}, {300, 30}, {300, 92}, {356, 92}, {336, 61}}));
  // The tails go under the band, which covers their inner ends: they reach in to x 60 and 300, and
  // the band spans 36 to 324.
  Fill(img, tails, Hex(dark));
  Shape band = Shape::RoundRect(36, 8, 288, 72, 10);
  DropShadow(img, band, Hex(0x000000, 0.3f), {0, 3}, 2.5f);
  Fill(img, band, Paint::Vertical(8, 80, Hex(light), Hex(base)));
  Fill(img, band.Grown(-5).Stroked(2), Hex(0xFFFFFF, 0.6f));
  // The label gets a transparent picture of its own so that a copy can be turned into its shadow.
  // The 180 and 44 passed along are the middle of the band.
  Image text(360, 100);
  fonts.DrawEm(text, FontFace::Latin, label, Color::White(), 180, 44, 50);
  Image shadow = text;
  // Multiplying white by black leaves black letters at 35 % opacity; the shadow is drawn 2 px
  // lower, before the label.
  shadow.Multiply({0, 0, 0, 0.35f});
  img.Draw(shadow, 0, 2);
  img.Draw(text, 0, 0);
  return img;
}

// The table is built on the first call and shared afterwards. Names become file names, so they
// must be unique.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"button_green", "green push button, 280 x 112, 44 px nine-slice corners (confirm, next, play)",
       [](const ArtFonts&) { return Button(0x8BE07A, 0x3BA935, 0x23731F); }},
      {"button_blue", "blue push button, same geometry (neutral actions)",
       [](const ArtFonts&) { return Button(0x7CC6F7, 0x2A83D6, 0x185695); }},
      {"button_orange", "orange push button, same geometry (buy, watch a video)",
       [](const ArtFonts&) { return Button(0xFFC870, 0xF08A12, 0xA85A05); }},
      {"button_grey", "grey push button, same geometry (disabled, cancel)",
       [](const ArtFonts&) { return Button(0xD5D9DE, 0x9AA1AA, 0x646B74); }},
      {"button_round_blue", "round blue button, 128 x 128, for icon buttons (HUD, tools)",
       [](const ArtFonts&) { return RoundButton(0x7CC6F7, 0x2A83D6, 0x185695); }},
      {"button_round_orange", "round orange button, 128 x 128",
       [](const ArtFonts&) { return RoundButton(0xFFC870, 0xF08A12, 0xA85A05); }},
      {"panel", "cream popup panel with a brown rim, 400 x 400, 48 px nine-slice corners",
       [](const ArtFonts&) {
         Image img(400, 400);
         Shape s = Shape::RoundRect(6, 6, 388, 388, 36);
         DropShadow(img, s, Hex(0x000000, 0.35f), {0, 4}, 4.0f);
         Fill(img, s, Hex(0x8B5A2B));
         // Shrinking by 7 leaves a brown rim of that width, and the gradient runs from 6 + 7 to
         // 394 - 7 to fit the cream area. The corner is 6 + 36 = 42 px, within the 48 promised for
         // slicing.
         Fill(img, s.Grown(-7), Paint::Vertical(13, 387, Hex(0xFFF9EA), Hex(0xF6E7C6)));
         Fill(img, s.Grown(-13).Stroked(2), Hex(0xD9B98A));
         return img;
       }},
      {"panel_dark", "translucent dark rounded panel, 256 x 256, 32 px nine-slice corners (notices, banners)",
       [](const ArtFonts&) {
         Image img(256, 256);
         Fill(img, Shape::RoundRect(2, 2, 252, 252, 28), Hex(0x101820, 0.72f));
         return img;
       }},
      {"header_bar", "top bar of the play screen and lists, 750 x 128, stretches sideways",
       [](const ArtFonts&) {
         Image img(750, 128);
         Fill(img, Shape::Rect(0, 0, 750, 116), Paint::Vertical(0, 116, Hex(0x2F7F6F), Hex(0x1D5A4E)));
         Fill(img, Shape::Rect(0, 112, 750, 6), Hex(0xD9B45A));
         // The shadow fades to nothing at the picture's lower edge. The bottom bar mirrors this at
         // its top.
         Fill(img, Shape::Rect(0, 118, 750, 10), Paint::Vertical(118, 128, Hex(0x000000, 0.3f), Hex(0x000000, 0.0f)));
         return img;
       }},
      {"bottom_bar", "bottom bar of the play screen (tool buttons sit on it), 750 x 160",
       [](const ArtFonts&) {
         Image img(750, 160);
         Fill(img, Shape::Rect(0, 0, 750, 10), Paint::Vertical(0, 10, Hex(0x000000, 0.0f), Hex(0x000000, 0.3f)));
         Fill(img, Shape::Rect(0, 10, 750, 6), Hex(0xD9B45A));
         Fill(img, Shape::Rect(0, 16, 750, 144), Paint::Vertical(16, 160, Hex(0x1D5A4E), Hex(0x123D35)));
         return img;
       }},
      {"dot_choose", "page dot of the current page, 28 x 28",
       [](const ArtFonts&) {
         Image img(28, 28);
         Fill(img, Shape::Circle({14, 14}, 12), Hex(0xFFFFFF));
         Fill(img, Shape::Circle({14, 14}, 12).Stroked(2), Hex(0x2A83D6));
         return img;
       }},
      {"dot_unchoose", "page dot of the other pages, 28 x 28",
       [](const ArtFonts&) {
         Image img(28, 28);
         // Smaller than the current page's dot but on the same 28 x 28 canvas, so dots keep their
         // places when the page changes.
         Fill(img, Shape::Circle({14, 14}, 9), Hex(0xFFFFFF, 0.45f));
         return img;
       }},
      {"white", "plain white square, 16 x 16, for tinted fills and the fading mask",
       [](const ArtFonts&) { return Image(16, 16, Color::White()); }},
      {"icon_coin", "coin, the currency (colour)", [](const ArtFonts&) { return Coin(); }},
      {"star_lit", "earned star (gold)", [](const ArtFonts&) { return Star(true); }},
      {"star_unlit", "star not earned (grey)", [](const ArtFonts&) { return Star(false); }},
      {"icon_hint", "hint tool, a light bulb (colour)", [](const ArtFonts&) { return Hint(); }},
      {"icon_bomb", "bomb tool (colour)", [](const ArtFonts&) { return Bomb(); }},
      {"icon_shuffle", "shuffle tool, two crossing arrows (colour)", [](const ArtFonts&) { return Shuffle(); }},
      {"icon_lock", "padlock of locked packages and levels (colour)", [](const ArtFonts&) { return Lock(); }},
      {"icon_video", "watch a rewarded video (colour)", [](const ArtFonts&) { return Video(); }},
      {"red_dot", "red notice dot, 40 x 40",
       [](const ArtFonts&) {
         Image img(40, 40);
         Fill(img, Shape::Circle({20, 20}, 18), Color::White());
         Fill(img, Shape::Circle({20, 20}, 14), Paint::Vertical(6, 34, Hex(0xFF6B5E), Hex(0xD32F2F)));
         return img;
       }},
      {"icon_pause", "pause (white)",
       [](const ArtFonts&) { return WhiteIcon(Shape::RoundRect(30, 22, 24, 84, 7).Union(Shape::RoundRect(74, 22, 24, 84, 7))); }},
      {"icon_play", "play (white)",
       [](const ArtFonts&) { return WhiteIcon(Shape::Polygon({{38, 20}, {106, 64}, {38, 108}}).Grown(3)); }},
      {"icon_close", "close, a cross (white)",
       [](const ArtFonts&) { return WhiteIcon(Shape::Line({28, 28}, {100, 100}, 18).Union(Shape::Line({100, 28}, {28, 100}, 18))); }},
      {"icon_home", "home, a house (white)", [](const ArtFonts&) { return WhiteIcon(House()); }},
      {"icon_restart", "restart, a circular arrow (white)", [](const ArtFonts&) { return WhiteIcon(Restart()); }},
      {"icon_back", "back, an arrow to the left (white)",
       [](const ArtFonts&) { return WhiteIcon(Arrow({108, 64}, {16, 64}, 18, 40)); }},
      {"icon_music_on", "music on, a double note (white)", [](const ArtFonts&) { return WhiteIcon(Note()); }},
      {"icon_music_off", "music off, the note struck through (white)",
       [](const ArtFonts&) { return WhiteIcon(Note().Subtract(Slash().Grown(6)).Union(Slash())); }},
      {"icon_sound_on", "sound on, a speaker with waves (white)",
       [](const ArtFonts&) {
         return WhiteIcon(Speaker().Union(Shape::Arc({62, 64}, 22, 9, -0.8f, 0.8f)).Union(Shape::Arc({62, 64}, 44, 9, -0.8f, 0.8f)));
       }},
      {"icon_sound_off", "sound off, a speaker with a cross (white)",
       [](const ArtFonts&) {
         return WhiteIcon(Speaker().Union(Shape::Line({80, 46}, {114, 82}, 10)).Union(Shape::Line({114, 46}, {80, 82}, 10)));
       }},
      {"icon_shop", "shop, a shopping bag (white)", [](const ArtFonts&) { return WhiteIcon(Bag()); }},
      {"icon_settings", "settings, a gear (white)", [](const ArtFonts&) { return WhiteIcon(Gear()); }},
      {"fx_glow", "soft white glow, 64 x 64, for particles, trails and blasts (tint it)",
       [](const ArtFonts&) {
         Image img(64, 64);
         // The gradient reaches zero opacity exactly at the circle's radius, so no edge shows. At
         // 11 px from the centre it is already down to about 0.55.
         Fill(img, Shape::Circle({32, 32}, 32),
              Paint::Radial({32, 32}, 32, {{0.0f, Hex(0xFFFFFF, 1.0f)}, {0.35f, Hex(0xFFFFFF, 0.55f)}, {1.0f, Hex(0xFFFFFF, 0.0f)}}));
         return img;
       }},
      {"fx_spark", "white four-pointed sparkle, 64 x 64, for particles (tint it)",
       [](const ArtFonts&) {
         Image img(64, 64);
         Fill(img, Shape::Circle({32, 32}, 14), Paint::Radial({32, 32}, 14, {{0.0f, Hex(0xFFFFFF, 0.8f)}, {1.0f, Hex(0xFFFFFF, 0.0f)}}));
         Fill(img, Shape::Star({32, 32}, 30, 5, 4), Color::White());
         return img;
       }},
      {"icon_clock", "level clock (white)", [](const ArtFonts&) { return WhiteIcon(Clock()); }},
      {"mode_easy", "ribbon \"Easy\", 360 x 100, difficulty picture of the older level selection",
       [](const ArtFonts& f) { return Mode(f, "Easy", 0x8BE07A, 0x3BA935, 0x23731F); }},
      {"mode_normal", "ribbon \"Normal\", 360 x 100",
       [](const ArtFonts& f) { return Mode(f, "Normal", 0x7CC6F7, 0x2A83D6, 0x185695); }},
      {"mode_hard", "ribbon \"Hard\", 360 x 100",
       [](const ArtFonts& f) { return Mode(f, "Hard", 0xFF8A80, 0xD84335, 0x8E1F16); }},
  };
  return entries;
}

}  // namespace

std::vector<ArtPicture> UiArt::Pictures() const {
  std::vector<ArtPicture> out;
  // The path is put together here and again in Names(); both have to change together. Every call
  // paints all pictures anew.
  for (const Entry& e : Entries()) out.push_back({std::string("UI/") + e.name + ".png", e.draw(fonts_)});
  return out;
}

std::vector<std::string> UiArt::Names() {
  std::vector<std::string> out;
  for (const Entry& e : Entries()) out.push_back(std::string("UI/") + e.name + ".png");
  return out;
}

// Needs no fonts and paints nothing, since it reads only names and descriptions.
std::string UiArt::Readme() {
  std::string text =
      "# Interface pictures\n\n"
      "Made by `mahjong-artgen` (tools/artgen); edit the code and re-run it instead of editing these files.\n"
      "Icons are 128 x 128 unless noted.\n\n";
  for (const Entry& e : Entries()) text += std::string("- `") + e.name + ".png` — " + e.description + "\n";
  return text;
}

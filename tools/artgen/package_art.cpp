/*
 * Draws a thumbnail and a background for each theme, and the two level cells, out of simple shapes
 * and gradients. A theme couples two colours with a motif function that works in fixed
 * coordinates; the Plane passed to it maps these onto the image, so one motif serves the thumbnail
 * once and the background twice, at different scales. AllThemes is the one table behind both the
 * names and the pictures, so the two lists come out in the same order, as the generator's check
 * demands.
 */
#include "tools/artgen/package_art.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/raster/draw.h"
#include "engine/raster/paint.h"
#include "engine/raster/shape.h"
#include "tools/artgen/tile_art.h"

using engine::Color;
using engine::Vec2;
using engine::raster::Fill;
using engine::raster::Image;
using engine::raster::Paint;
using engine::raster::Shape;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Motifs are designed on a 360 x 300 plane and drawn through this mapping at any size.
struct Plane {
  float k = 1, ox = 0, oy = 0;
  // Points are scaled and shifted, lengths only scaled: with k = 3 and oy = 100, P(10, 20) is (30,
  // 160) and L(5) is 15.
  Vec2 P(float x, float y) const { return {ox + x * k, oy + y * k}; }
  float L(float v) const { return v * k; }
};

struct Theme {
  const char* name;
  std::uint32_t top, bottom;  // sky or water
  std::function<void(Image&, const Plane&)> motif;
};

// Centre and `r` are in plane units. Petals sit 0.9 r out with radius 0.75 r, so r = 10 reaches
// 16.5 from the centre. The angle starts at -pi/2 to point the first petal up, as y runs down.
void Blossom(Image& img, const Plane& p, float x, float y, float r, std::uint32_t petal) {
  for (int i = 0; i < 5; ++i) {
    float a = i * 2 * kPi / 5 - kPi / 2;
    Fill(img, Shape::Circle(p.P(x + std::cos(a) * r * 0.9f, y + std::sin(a) * r * 0.9f), p.L(r * 0.75f)), Hex(petal));
  }
  Fill(img, Shape::Circle(p.P(x, y), p.L(r * 0.45f)), Hex(0xFFF3C4));
  Fill(img, Shape::Circle(p.P(x, y), p.L(r * 0.22f)), Hex(0xE8A33D));
}

void Plum(Image& img, const Plane& p) {
  // The points come by value and are mapped to image coordinates in place, just before the stroke.
  auto branch = [&](std::vector<Vec2> pts, float w) {
    for (Vec2& v : pts) v = p.P(v.x, v.y);
    Fill(img, Shape::Polyline(pts, p.L(w)), Hex(0x5D4037));
  };
  branch({{-10, 230}, {90, 185}, {160, 192}, {230, 122}, {300, 92}, {370, 62}}, 11);
  branch({{160, 192}, {200, 245}}, 6);
  branch({{230, 122}, {252, 60}}, 6);
  branch({{90, 185}, {110, 140}}, 5);
  // x, y and radius. Most of these points repeat joints or ends of the branches above, so a moved
  // branch needs its blossom moved too.
  const float b[][3] = {{110, 140, 13}, {200, 245, 12}, {252, 60, 13}, {300, 92, 14}, {160, 192, 12},
                        {60, 200, 11}, {340, 70, 11}, {215, 150, 10}};
  int i = 0;
  for (const auto& q : b) Blossom(img, p, q[0], q[1], q[2], (i++ % 2) ? 0xF48FB1 : 0xF8BBD0);
  for (const auto& q : {Vec2(130, 170), Vec2(275, 100), Vec2(185, 215)})
    Fill(img, Shape::Circle(p.P(q.x, q.y), p.L(5)), Hex(0xEC407A));
}

void BambooGrove(Image& img, const Plane& p) {
  // Centre x, width and colour. A 24-bit colour fits a float exactly, so the cast back below loses
  // nothing.
  const float stalks[][3] = {{60, 26, 0x558B2F}, {140, 20, 0x7CB342}, {232, 30, 0x4E7D2A}, {312, 18, 0x8BC34A}};
  for (const auto& s : stalks) {
    std::uint32_t col = static_cast<std::uint32_t>(s[2]);
    // Runs from y = -10 to 310, past both edges of the 300 high plane, so no cut end shows in the
    // thumbnail.
    Fill(img, Shape::Rect(p.P(s[0] - s[1] / 2, 0).x, p.P(0, -10).y, p.L(s[1]), p.L(320)),
         Paint::Linear(p.P(s[0] - s[1] / 2, 0), p.P(s[0] + s[1] / 2, 0), {{0.0f, Hex(col)}, {0.4f, Hex(0xC5E1A5)}, {1.0f, Hex(col)}}));
    // The first joint depends on the stalk's x, which keeps neighbours from lining up: x = 60
    // starts at 58, x = 140 at 82.
    for (float y = 40 + s[0] * 0.3f; y < 300; y += 70)
      Fill(img, Shape::Ellipse(p.P(s[0], y), p.L(s[1] * 0.62f), p.L(3.5f)), Hex(0x33691E));
  }
  auto leaf = [&](float x, float y, float a) {
    Shape l = Shape::Ellipse(p.P(x, y), p.L(34), p.L(8)).Rotated(a, p.P(x, y));
    Fill(img, l, Hex(0x2E7D32, 0.9f));
  };
  leaf(95, 70, -0.5f);
  leaf(100, 96, 0.35f);
  leaf(185, 150, -0.3f);
  leaf(270, 60, 0.5f);
  leaf(268, 90, -0.2f);
  leaf(345, 180, -0.6f);
  leaf(20, 160, 0.4f);
}

void Lotus(Image& img, const Plane& p) {
  auto pad = [&](float x, float y, float rx, float ry) {
    // The notch is a triangle from the centre to 1.2 times the radius on the right, far enough out
    // to cut through the rim.
    Shape s = Shape::Ellipse(p.P(x, y), p.L(rx), p.L(ry))
                  .Subtract(Shape::Polygon({p.P(x, y), p.P(x + rx * 1.2f, y - ry * 0.5f), p.P(x + rx * 1.2f, y + ry * 0.1f)}));
    Fill(img, s, Paint::Vertical(p.P(0, y - ry).y, p.P(0, y + ry).y, Hex(0x66BB6A), Hex(0x2E7D32)));
  };
  pad(80, 235, 70, 24);
  pad(290, 258, 60, 20);
  pad(250, 205, 36, 12);
  Fill(img, Shape::Polyline({p.P(180, 250), p.P(184, 210), p.P(180, 180)}, p.L(5)), Hex(0x558B2F));
  Vec2 c{180, 168};
  // Outer petals come first and the upright one last, so it lies over the others. Each is built
  // upright above `c` and then turned about `c`, which spreads them into a fan.
  for (float a : {-1.1f, 1.1f, -0.6f, 0.6f, 0.0f}) {
    Shape petal = Shape::Ellipse(p.P(c.x, c.y - 34), p.L(15), p.L(36)).Rotated(a, p.P(c.x, c.y));
    Fill(img, petal, Paint::Vertical(p.P(0, c.y - 70).y, p.P(0, c.y).y, Hex(0xFFF0F5), Hex(0xEC407A)));
    Fill(img, petal.Stroked(p.L(1.5f)), Hex(0xC2185B, 0.6f));
  }
  Fill(img, Shape::Ellipse(p.P(c.x, c.y), p.L(22), p.L(8)), Hex(0xFBC02D));
}

void Crane(Image& img, const Plane& p) {
  Fill(img, Shape::Circle(p.P(262, 92), p.L(58)), Hex(0xE53935, 0.85f));
  for (const auto& q : {Vec2(60, 70), Vec2(96, 64), Vec2(300, 230), Vec2(332, 236)})
    Fill(img, Shape::Ellipse(p.P(q.x, q.y), p.L(34), p.L(12)), Hex(0xFFFFFF, 0.7f));
  Color white = Hex(0xFFFFFF), ink = Hex(0x212121);
  // From here the bird is painted back to front: far wing, body, neck and head, then the near wing
  // over the body. Moving a fill changes what covers what.
  Shape wingBack = Shape::Polygon({p.P(150, 165), p.P(96, 72), p.P(150, 60), p.P(200, 150)});
  Fill(img, wingBack, Hex(0xECEFF1));
  Fill(img, Shape::Polygon({p.P(96, 72), p.P(128, 64), p.P(130, 100), p.P(112, 100)}), ink);
  Shape body = Shape::Ellipse(p.P(170, 168), p.L(56), p.L(18)).Rotated(-0.15f, p.P(170, 168));
  Fill(img, body, white);
  Fill(img, Shape::Polygon({p.P(118, 170), p.P(86, 186), p.P(92, 166)}), ink);
  Fill(img, Shape::Polyline({p.P(214, 160), p.P(252, 140), p.P(288, 130)}, p.L(8)), ink);
  Fill(img, Shape::Circle(p.P(291, 129), p.L(8)), white);
  Fill(img, Shape::Circle(p.P(291, 123), p.L(4)), Hex(0xD32F2F));
  Fill(img, Shape::Line(p.P(298, 131), p.P(326, 138), p.L(3)), Hex(0x9E7B20));
  Fill(img, Shape::Line(p.P(124, 175), p.P(46, 196), p.L(3)), Hex(0x4E342E));
  Fill(img, Shape::Polygon({p.P(160, 160), p.P(150, 40), p.P(210, 18), p.P(215, 150)}), white);
  Fill(img, Shape::Polygon({p.P(150, 40), p.P(176, 30), p.P(170, 70), p.P(156, 74)}), ink);
  Fill(img, body.Stroked(p.L(1.5f)), Hex(0x90A4AE));
}

void Jade(Image& img, const Plane& p) {
  Vec2 c{180, 160};
  Fill(img, Shape::Line(p.P(180, -10), p.P(180, 60), p.L(5)), Hex(0xC62828));
  Fill(img, Shape::Polygon({p.P(180, 20), p.P(168, 36), p.P(180, 52), p.P(192, 36)}), Hex(0xE53935));
  // The centre is really cut out, so the background shows through the ring.
  Shape disc = Shape::Circle(p.P(c.x, c.y), p.L(96)).Subtract(Shape::Circle(p.P(c.x, c.y), p.L(32)));
  engine::raster::DropShadow(img, disc, Hex(0x000000, 0.35f), {0, p.L(5)}, p.L(5));
  Fill(img, disc, Paint::Radial(p.P(150, 120), p.L(150), {{0.0f, Hex(0xC8E6C9)}, {0.5f, Hex(0x66BB6A)}, {1.0f, Hex(0x1B5E20)}}));
  for (int ring = 0; ring < 3; ++ring) {
    // Radii 48, 64 and 80 carry 12, 18 and 24 dots, which keeps their spacing at about 21 to 25
    // units and leaves them between the hole at 32 and the rim at 96.
    float r = 48 + ring * 16;
    int n = 12 + ring * 6;
    for (int i = 0; i < n; ++i) {
      // The ring * 0.2 turns each ring a little against the one inside it, so the dots do not
      // start on one line.
      float a = i * 2 * kPi / n + ring * 0.2f;
      Fill(img, Shape::Circle(p.P(c.x + std::cos(a) * r, c.y + std::sin(a) * r), p.L(4.2f)), Hex(0x1B5E20, 0.45f));
    }
  }
  Fill(img, Shape::Arc(p.P(c.x, c.y), p.L(86), p.L(6), 1.8f, 2.7f), Hex(0xFFFFFF, 0.45f));
}

void Dragon(Image& img, const Plane& p) {
  for (const auto& q : {Vec2(70, 70), Vec2(280, 240), Vec2(40, 250)})
    Fill(img, Shape::Arc(p.P(q.x, q.y), p.L(18), p.L(4), 0.0f, 5.0f), Hex(0xFFD54F, 0.35f));
  // These points are already in image coordinates. Offsets from them below must therefore go
  // through L alone; P would scale and shift them twice.
  std::vector<Vec2> spine;
  for (int i = 0; i <= 40; ++i) {
    float x = 10 + i * 6.8f;
    spine.push_back(p.P(x, 190 + 45 * std::sin(x / 42.0f)));
  }
  // The bound keeps spine[i + 1] valid and stops short of the last points: of 41, the final fin
  // starts at index 38.
  for (size_t i = 2; i + 2 < spine.size(); i += 3) {
    Vec2 a = spine[i], b = spine[i + 1];
    Vec2 d = b - a;
    // Unit normal of the segment: a step to the right, (1, 0), gives (0, -1), which is up. The
    // lower limit prevents a division by zero if two points coincide.
    Vec2 n = Vec2(d.y, -d.x) / std::max(d.Length(), 1e-3f);
    // The base lies 10 out, inside the body's half width of 13, so the body painted next hides it
    // and the tip at 24 stands clear.
    Fill(img, Shape::Polygon({a + n * p.L(10), b + n * p.L(10), (a + b) * 0.5f + n * p.L(24)}), Hex(0xE65100));
  }
  Fill(img, Shape::Polyline(spine, p.L(26)), Paint::Vertical(p.P(0, 140).y, p.P(0, 240).y, Hex(0xFFE082), Hex(0xF9A825)));
  for (size_t i = 1; i < spine.size(); i += 2)
    Fill(img, Shape::Arc(spine[i], p.L(7), p.L(2), 3.5f, 5.9f), Hex(0xB26A00, 0.7f));
  // The head hangs on the last spine point, so a change to the curve carries its parts along.
  Vec2 h = spine.back();
  Fill(img, Shape::Circle(h, p.L(20)).Union(Shape::Polygon({h + Vec2(0, -p.L(14)), h + Vec2(p.L(38), -p.L(4)), h + Vec2(p.L(34), p.L(10)), h + Vec2(0, p.L(16))})),
       Hex(0xFFCA28));
  Fill(img, Shape::Circle(h + Vec2(p.L(6), -p.L(6)), p.L(4)), Hex(0x3E2723));
  Fill(img, Shape::Polyline({h + Vec2(-p.L(6), -p.L(16)), h + Vec2(-p.L(22), -p.L(40))}, p.L(4)), Hex(0xFFE082));
  Fill(img, Shape::Polyline({h + Vec2(p.L(30), p.L(6)), h + Vec2(p.L(50), p.L(22)), h + Vec2(p.L(62), p.L(14))}, p.L(2.5f)), Hex(0xFFE082));
  Vec2 pearl = p.P(300, 70);
  // A bright shadow without an offset acts as a glow around the pearl.
  engine::raster::DropShadow(img, Shape::Circle(pearl, p.L(20)), Hex(0xFFEB3B, 0.8f), {0, 0}, p.L(8));
  Fill(img, Shape::Circle(pearl, p.L(18)), Paint::Radial(pearl - Vec2(p.L(6), p.L(6)), p.L(24), {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xFFCA28)}}));
}

// Built on the first call and kept, so references to it stay valid. The order sets the order of
// the output, and the name becomes part of the file names.
const std::vector<Theme>& AllThemes() {
  static const std::vector<Theme> themes = {
      {"Spring", 0xFFF3E0, 0xF8D7E3, Plum},    {"Bamboo", 0xEFF7E6, 0xAED581, BambooGrove},
      {"Lotus", 0xCDEFF2, 0x4DB6AC, Lotus},    {"Crane", 0xFFF8E1, 0xFFCC80, Crane},
      {"Jade", 0x2E8B73, 0x0B3D33, Jade},      {"Dragon", 0xA3271E, 0x3E0707, Dragon},
  };
  return themes;
}

Image Thumbnail(const Theme& t) {
  const int w = PackageArt::kThumbWidth, h = PackageArt::kThumbHeight;
  Image img(w, h);
  Fill(img, Shape::Rect(0, 0, w, h), Paint::Vertical(0, h, Hex(t.top), Hex(t.bottom)));
  // A default Plane has scale 1 and no offset, so plane units are pixels here.
  t.motif(img, Plane{});
  Shape frame = Shape::RoundRect(0, 0, w, h, 28);
  // Comes after the motif, whose shapes run past the edges, and before the borders, which follow
  // the same rounded frame.
  engine::raster::Mask(img, frame);
  Fill(img, frame.Grown(-3).Stroked(6), Hex(0xFFFFFF, 0.85f));
  Fill(img, frame.Grown(-0.5f).Stroked(1.5f), Hex(0x000000, 0.35f));
  return img;
}

Image Background(const Theme& t) {
  const int w = PackageArt::kBackgroundWidth, h = PackageArt::kBackgroundHeight;
  // Calm and low in contrast so tiles read on top: soft colours, the motif faint and blurred.
  Color top = Lerp(Hex(t.top), Hex(t.bottom), 0.15f), bottom = Hex(t.bottom);
  Image img(w, h);
  Fill(img, Shape::Rect(0, 0, w, h), Paint::Vertical(0, h, top, bottom));
  // The motif gets a layer of its own so that the blur and the 0.22 opacity leave the gradient
  // underneath untouched.
  Image layer(w, h);
  // At scale 3 the plane is 900 high, and this offset puts its lower edge 40 above the bottom of
  // the image.
  t.motif(layer, Plane{3.0f, 0.0f, h - 300 * 3.0f - 40});
  // At scale 1.6 the plane is 576 wide; the added 120 pushes its right edge that far past the
  // image.
  t.motif(layer, Plane{1.6f, w - 360 * 1.6f + 120, 140});  // smaller, near the top
  layer.Blur(2.0f);
  img.Draw(layer, 0, 0, 0.22f);
  // Clear out to half the radius, then darkening to a quarter black at the full radius.
  Fill(img, Shape::Rect(0, 0, w, h),
       Paint::Radial({w * 0.5f, h * 0.45f}, h * 0.75f, {{0.5f, Hex(0x000000, 0.0f)}, {1.0f, Hex(0x000000, 0.25f)}}));
  return img;
}

}  // namespace

const std::vector<std::string>& PackageArt::Themes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Theme& t : AllThemes()) out.push_back(t.name);
    return out;
  }();
  return names;
}

// Thumbnail first, then background, theme by theme. Packages builds the same paths in the same
// order, and a difference makes the generator's run fail, so edit both together.
std::vector<std::string> PackageArt::PackageNames() {
  std::vector<std::string> out;
  for (const std::string& n : Themes()) {
    out.push_back("packagethumnail/" + n + ".png");
    out.push_back("packagethumnail/" + n + " bg.png");
  }
  return out;
}

std::vector<ArtPicture> PackageArt::Packages() const {
  std::vector<ArtPicture> out;
  for (const Theme& t : AllThemes()) {
    out.push_back({std::string("packagethumnail/") + t.name + ".png", Thumbnail(t)});
    out.push_back({std::string("packagethumnail/") + t.name + " bg.png", Background(t)});
  }
  return out;
}

// Cells repeats these two paths, and they must stay equal and in this order.
std::vector<std::string> PackageArt::CellNames() { return {"Thumnail/cell_unlock.png", "Thumnail/cell_lock.png"}; }

std::vector<ArtPicture> PackageArt::Cells() const {
  // A small tile, 56 x 70: ivory when the level is open, grey when it is locked.
  const int w = 56, h = 70;
  Image tile = TileArt::Blank();
  Image unlock = tile.Scaled(w, h);
  Image lock(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = unlock.Pixel(x, y);
      // Brightness weights that add up to 1, then darkened: white becomes 0.62, with blue at 0.651
      // for a cool grey. Alpha is copied, so both cells keep the same outline.
      float l = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.62f;
      lock.SetPixel(x, y, {l, l, l * 1.05f, c.a});
    }
  // The move has to wait until here, because the loop above still reads `unlock`.
  return {{"Thumnail/cell_unlock.png", std::move(unlock)}, {"Thumnail/cell_lock.png", std::move(lock)}};
}

/*
 * Paints a rounded panel pixel by pixel into an RGBA buffer and wraps it in a sprite. Two coverage
 * values drive each pixel: the outer one cuts the silhouette through alpha, the inner one mixes
 * the edge colour with the vertical gradient.
 */
#include "app/gallery/gallery_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/sprite.h"

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Coverage of a rounded rectangle at a pixel (1 inside, 0 outside, soft over one pixel at the edge).
float RoundedCoverage(float x, float y, float w, float h, float r) {
  // Nearest point of the rectangle shrunk by r; a pixel exactly r away from it gets 0.5.
  // std::clamp needs r <= w - r, so each side must be at least twice the radius.
  float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
  float d = std::hypot(x - cx, y - cy);
  return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<engine::Sprite> RoundedPanel(int width, int height, int radius, int border, engine::Color top,
                                             engine::Color bottom, engine::Color edge) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float outer = RoundedCoverage(fx, fy, static_cast<float>(width), static_cast<float>(height), static_cast<float>(radius));
      float inner = RoundedCoverage(fx - border, fy - border, static_cast<float>(width - 2 * border),
                                    static_cast<float>(height - 2 * border), static_cast<float>(std::max(1, radius - border)));
      // The last row reaches `bottom` exactly, and the max keeps a one-row picture from dividing
      // by zero.
      engine::Color fill = engine::Lerp(top, bottom, static_cast<float>(y) / std::max(1, height - 1));
      engine::Color c = engine::Lerp(edge, fill, inner);
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = Byte(c.a * outer);
    }
  auto sprite = engine::Sprite::FromPixels("panel", width, height, std::move(px));
  float b = static_cast<float>(radius + border);
  sprite->border = {b, b, b, b};
  return sprite;
}

std::shared_ptr<engine::Sprite> TilePicture() {
  return RoundedPanel(90, 120, 12, 5, engine::Color::Rgb(255, 252, 240), engine::Color::Rgb(236, 228, 205),
                      engine::Color::Rgb(46, 125, 84));
}

/*
 * Turns a shape's distance into pixel coverage and applies it to an Image. Fill weights paint by
 * that coverage, while Mask scales the alpha already there. DropShadow runs Fill on a temporary
 * image, blurs it and composites the result.
 */
#include "engine/raster/draw.h"

#include <algorithm>
#include <cmath>

#include "engine/raster/image.h"
#include "engine/raster/paint.h"
#include "engine/raster/shape.h"

namespace engine::raster {

// Gives a ramp one pixel wide across the outline: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives
// 0.
float Coverage(const Shape& shape, Vec2 p) { return std::clamp(0.5f - shape.Distance(p), 0.0f, 1.0f); }

void Fill(Image& image, const Shape& shape, const Paint& paint, float opacity) {
  // The ramp reaches half a pixel past the outline, so an ungrown box could cut off its soft edge.
  const Bounds b = shape.Box().Grown(1.0f);
  int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
  int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
  int x1 = std::min(image.Width(), static_cast<int>(std::ceil(b.x1)));
  int y1 = std::min(image.Height(), static_cast<int>(std::ceil(b.y1)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Vec2 c{x + 0.5f, y + 0.5f};
      float cov = Coverage(shape, c);
      if (cov <= 0.0f) continue;
      image.Blend(x, y, paint.At(c.x, c.y), cov * opacity);
    }
  }
}

void DropShadow(Image& image, const Shape& shape, Color color, Vec2 offset, float blur) {
  // Render the moved shape into a mask with room for the blur, blur it, composite it.
  const Bounds b = shape.Box();
  // For blur 4 this is 14 pixels on each side.
  int pad = static_cast<int>(std::ceil(blur * 3.0f)) + 2;
  int ox = static_cast<int>(std::floor(b.x0 + offset.x)) - pad;
  int oy = static_cast<int>(std::floor(b.y0 + offset.y)) - pad;
  int w = static_cast<int>(std::ceil(b.x1 - b.x0)) + 2 * pad + 2;
  int h = static_cast<int>(std::ceil(b.y1 - b.y0)) + 2 * pad + 2;
  Image mask(w, h);
  // Subtracting ox and oy moves the shape into the mask's own coordinates; Draw adds them back.
  Fill(mask, shape.Moved({offset.x - ox, offset.y - oy}), Paint(color));
  mask.Blur(blur);
  image.Draw(mask, ox, oy);
}

void Mask(Image& image, const Shape& shape) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      float cov = Coverage(shape, {x + 0.5f, y + 0.5f});
      if (cov >= 1.0f) continue;
      Color c = image.Pixel(x, y);
      c.a *= cov;
      image.SetPixel(x, y, c);
    }
}

}  // namespace engine::raster

#pragma once
// A CPU picture for tools and tests: RGBA floats, premultiplied by alpha inside, straight alpha at the
// edges of the API (Pixel, Blend, the 8-bit conversions). Coordinates are pixels, x to the right and
// y downwards, pixel (x, y) covering the square [x, x + 1) × [y, y + 1).
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine::raster {

// Integer pixel box, used for ink bounds and crops.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color::Clear());

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Straight-alpha colour of a pixel; outside the picture it is transparent.
  Color Pixel(int x, int y) const;
  // Source-over blend of a straight-alpha colour, weighted by coverage in [0, 1].
  void Blend(int x, int y, Color color, float coverage = 1.0f);
  void SetPixel(int x, int y, Color color);
  void Clear(Color color);

  // Composites `src` with its top-left corner at (x, y) (whole pixels), scaled by `opacity`.
  void Draw(const Image& src, int x, int y, float opacity = 1.0f);
  // Composites `src` resampled into the rectangle (x, y, w, h); shrinking averages the covered area so
  // a large rendering scaled down stays smooth.
  void DrawScaled(const Image& src, float x, float y, float w, float h, float opacity = 1.0f);
  Image Scaled(int width, int height) const;
  Image Cropped(PixelBox box) const;

  // Gaussian-like blur (three box passes) of all four channels.
  void Blur(float radius);
  // Multiplies every pixel by a colour (alpha included), e.g. to colour a white glyph mask.
  void Multiply(Color color);
  // Smallest box holding every pixel with alpha above `threshold`.
  PixelBox InkBounds(float threshold = 0.01f) const;

  // Straight-alpha RGBA, 8 bits a channel, rows top to bottom.
  std::vector<std::uint8_t> ToRgba8() const;
  static Image FromRgba8(int width, int height, const std::uint8_t* rgba, int pitch);

 private:
  // Premultiplied pixel.
  Color& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Color& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void BlendPremultiplied(int x, int y, Color p);

  int width_ = 0;
  int height_ = 0;
  std::vector<Color> pixels_;
};

}  // namespace engine::raster

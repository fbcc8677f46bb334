/*
 * Stores pixels premultiplied, so blending, resampling and blurring can sum channels directly
 * without transparent pixels tinting the result. Straight colours are converted on the way in and
 * out. Blend, Draw and DrawScaled all end in BlendPremultiplied, which drops pixels outside the
 * picture. At does no bounds check, so its callers must stay in range.
 */
#include "engine/raster/image.h"

#include <algorithm>
#include <cmath>

namespace engine::raster {
namespace {

Color Premultiply(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

Color Unpremultiply(Color p) {
  // Zero alpha cannot be divided by, and premultiplying has already lost the colour, so such
  // pixels read back as clear.
  if (p.a <= 0.0f) return Color::Clear();
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::uint8_t ToByte(float v) {
  // Rounds to nearest, so 0.5 becomes 128; values outside [0, 1] are clamped before the cast.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Box widths whose three passes approximate a Gaussian of the given sigma.
std::vector<int> BoxesForGauss(float sigma, int passes) {
  // Equates the summed variance of the boxes, passes * (w * w - 1) / 12, with sigma squared. Sigma
  // 2 with 3 passes gives about 4.12, hence widths 3 and 5.
  float ideal = std::sqrt(12.0f * sigma * sigma / passes + 1.0f);
  int lower = static_cast<int>(std::floor(ideal));
  // Widths must be odd so that a box is centred on its pixel and does not shift the picture.
  if (lower % 2 == 0) --lower;
  int upper = lower + 2;
  // Solves for how many passes take the smaller width to match the variance: sigma 2 gives 1.5,
  // rounded to 2, so the sizes are 3, 3, 5.
  float m = (12.0f * sigma * sigma - passes * lower * lower - 4.0f * passes * lower - 3.0f * passes) /
            (-4.0f * lower - 4.0f);
  int mRound = static_cast<int>(std::lround(m));
  std::vector<int> sizes;
  for (int i = 0; i < passes; ++i) sizes.push_back(i < mRound ? lower : upper);
  return sizes;
}

// One box pass along a line of `n` pixels spaced `stride` apart; outside counts as transparent.
void BoxLine(Color* line, int n, int stride, int half, std::vector<Color>& scratch) {
  // The line is overwritten in place, so the sums read from this copy; the buffer is reused
  // between lines.
  scratch.resize(n);
  for (int i = 0; i < n; ++i) scratch[i] = line[static_cast<size_t>(i) * stride];
  // The divisor stays the full width near the ends too, which makes the picture fade towards its
  // borders.
  float inv = 1.0f / (2 * half + 1);
  Color sum{0, 0, 0, 0};
  auto add = [&](int i, float s) {
    if (i < 0 || i >= n) return;
    sum.r += s * scratch[i].r;
    sum.g += s * scratch[i].g;
    sum.b += s * scratch[i].b;
    sum.a += s * scratch[i].a;
  };
  // Loads the window of pixel 0. After each write it slides by one, adding i + half + 1 and
  // removing i - half, so the cost per pixel does not depend on the box width.
  for (int i = -half; i <= half; ++i) add(i, 1.0f);
  for (int i = 0; i < n; ++i) {
    line[static_cast<size_t>(i) * stride] = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
    add(i + half + 1, 1.0f);
    add(i - half, -1.0f);
  }
}

}  // namespace

// Negative sizes become 0. The pixel count uses width_ and height_, which must therefore stay
// declared before pixels_.
Image::Image(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, Premultiply(fill)) {}

Color Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  return Unpremultiply(At(x, y));
}

void Image::BlendPremultiplied(int x, int y, Color p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Color& d = At(x, y);
  // The old pixel shows through by what the new one leaves open: alpha 0.25 over 0.5 gives 0.25 +
  // 0.5 * 0.75 = 0.625.
  float k = 1.0f - p.a;
  d = {p.r + d.r * k, p.g + d.g * k, p.b + d.b * k, p.a + d.a * k};
}

void Image::Blend(int x, int y, Color color, float coverage) {
  coverage = std::clamp(coverage, 0.0f, 1.0f);
  if (coverage <= 0.0f) return;
  // Coverage goes into alpha before premultiplying, which then scales the colour channels by it as
  // well.
  color.a *= coverage;
  BlendPremultiplied(x, y, Premultiply(color));
}

void Image::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  At(x, y) = Premultiply(color);
}

void Image::Clear(Color color) { std::fill(pixels_.begin(), pixels_.end(), Premultiply(color)); }

void Image::Draw(const Image& src, int x, int y, float opacity) {
  for (int sy = 0; sy < src.height_; ++sy) {
    for (int sx = 0; sx < src.width_; ++sx) {
      Color p = src.At(sx, sy);
      if (p.a <= 0.0f) continue;
      // Premultiplied channels must all be scaled together for opacity; x and y may be negative,
      // as clipping happens per pixel.
      BlendPremultiplied(x + sx, y + sy, {p.r * opacity, p.g * opacity, p.b * opacity, p.a * opacity});
    }
  }
}

void Image::DrawScaled(const Image& src, float x, float y, float w, float h, float opacity) {
  if (src.Empty() || w <= 0.0f || h <= 0.0f) return;
  float kx = src.width_ / w;  // source pixels per destination pixel
  float ky = src.height_ / h;
  int x0 = std::max(0, static_cast<int>(std::floor(x)));
  int y0 = std::max(0, static_cast<int>(std::floor(y)));
  int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
  int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
  // Shrinking along one axis is enough to choose averaging for both.
  bool shrink = kx > 1.0f || ky > 1.0f;
  for (int dy = y0; dy < y1; ++dy) {
    for (int dx = x0; dx < x1; ++dx) {
      Color acc{0, 0, 0, 0};
      if (shrink) {
        // Average over the source footprint of this pixel, with fractional edge weights.
        float fx0 = (dx - x) * kx, fx1 = (dx + 1 - x) * kx;
        float fy0 = (dy - y) * ky, fy1 = (dy + 1 - y) * ky;
        // This is the whole footprint, including any part outside the source, so that part counts
        // as transparent and softens the border.
        float area = (fx1 - fx0) * (fy1 - fy0);
        int ix0 = std::max(0, static_cast<int>(std::floor(fx0)));
        int ix1 = std::min(src.width_, static_cast<int>(std::ceil(fx1)));
        int iy0 = std::max(0, static_cast<int>(std::floor(fy0)));
        int iy1 = std::min(src.height_, static_cast<int>(std::ceil(fy1)));
        for (int sy = iy0; sy < iy1; ++sy) {
          // Length of source row sy inside the footprint: for 0 to 1.5, row 0 weighs 1 and row 1
          // weighs 0.5.
          float wy = std::min<float>(sy + 1, fy1) - std::max<float>(sy, fy0);
          for (int sx = ix0; sx < ix1; ++sx) {
            float wx = std::min<float>(sx + 1, fx1) - std::max<float>(sx, fx0);
            const Color& p = src.At(sx, sy);
            float wgt = wx * wy;
            acc.r += p.r * wgt;
            acc.g += p.g * wgt;
            acc.b += p.b * wgt;
            acc.a += p.a * wgt;
          }
        }
        float inv = area > 0.0f ? 1.0f / area : 0.0f;
        acc = {acc.r * inv, acc.g * inv, acc.b * inv, acc.a * inv};
      } else {
        // Bilinear, transparent outside the source.
        float sx = (dx + 0.5f - x) * kx - 0.5f;
        float sy = (dy + 0.5f - y) * ky - 0.5f;
        // Floor, unlike a cast, rounds negatives down. Doubling the size puts destination pixel 0
        // at -0.25, so ix is -1 and fx 0.75: source pixel 0 weighs 0.75 and its missing neighbour
        // adds nothing.
        int ix = static_cast<int>(std::floor(sx));
        int iy = static_cast<int>(std::floor(sy));
        float fx = sx - ix, fy = sy - iy;
        for (int j = 0; j < 2; ++j) {
          for (int i = 0; i < 2; ++i) {
            int px = ix + i, py = iy + j;
            if (px < 0 || py < 0 || px >= src.width_ || py >= src.height_) continue;
            float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const Color& p = src.At(px, py);
            acc.r += p.r * wgt;
            acc.g += p.g * wgt;
            acc.b += p.b * wgt;
            acc.a += p.a * wgt;
          }
        }
      }
      if (acc.a <= 0.0f) continue;
      BlendPremultiplied(dx, dy, {acc.r * opacity, acc.g * opacity, acc.b * opacity, acc.a * opacity});
    }
  }
}

Image Image::Scaled(int width, int height) const {
  Image out(width, height);
  // The new image is transparent, so compositing onto it simply stores the resampled pixels.
  out.DrawScaled(*this, 0, 0, static_cast<float>(width), static_cast<float>(height));
  return out;
}

Image Image::Cropped(PixelBox box) const {
  Image out(box.width, box.height);
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) {
      int sx = box.x + x, sy = box.y + y;
      // The box may reach outside the picture; those pixels stay transparent.
      if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_) out.At(x, y) = At(sx, sy);
    }
  return out;
}

void Image::Blur(float radius) {
  if (radius <= 0.0f || Empty()) return;
  std::vector<Color> scratch;
  // The radius serves as the sigma. Each size is run over rows and then columns, which together
  // make a square box.
  for (int size : BoxesForGauss(radius, 3)) {
    int half = (size - 1) / 2;
    // A width of 1 changes nothing. Radius 0.5 yields 1, 1, 1 and so leaves the picture as it is.
    if (half <= 0) continue;
    for (int y = 0; y < height_; ++y) BoxLine(&At(0, y), width_, 1, half, scratch);
    // A stride of width_ steps down one column.
    for (int x = 0; x < width_; ++x) BoxLine(&At(x, 0), height_, width_, half, scratch);
  }
}

void Image::Multiply(Color c) {
  // The tint is a straight colour, so its alpha multiplies the colour channels too and the pixels
  // stay premultiplied.
  for (Color& p : pixels_) p = {p.r * c.r * c.a, p.g * c.g * c.a, p.b * c.b * c.a, p.a * c.a};
}

PixelBox Image::InkBounds(float threshold) const {
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (At(x, y).a > threshold) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // maxX still at -1 means no pixel passed the threshold, and the box is empty.
  if (maxX < 0) return {};
  // Both ends are inclusive: ink in columns 3 to 5 is 3 wide.
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

std::vector<std::uint8_t> Image::ToRgba8() const {
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    Color c = Unpremultiply(pixels_[i]);
    // The test uses the rounded byte, so a faint alpha such as 0.001 also counts as fully
    // transparent.
    std::uint8_t a = ToByte(c.a);
    // Fully transparent pixels are written as zero so equal pictures give equal bytes.
    if (a == 0) c = Color::Clear();
    out[i * 4 + 0] = ToByte(c.r);
    out[i * 4 + 1] = ToByte(c.g);
    out[i * 4 + 2] = ToByte(c.b);
    out[i * 4 + 3] = a;
  }
  return out;
}

Image Image::FromRgba8(int width, int height, const std::uint8_t* rgba, int pitch) {
  Image out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The pitch is the byte distance between rows, which lets rows carry padding after their
      // width * 4 bytes.
      const std::uint8_t* p = rgba + static_cast<size_t>(y) * pitch + x * 4;
      out.At(x, y) = Premultiply({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  return out;
}

}  // namespace engine::raster

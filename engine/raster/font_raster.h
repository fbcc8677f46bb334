#pragma once
// Text rendered into an Image (the implementation lives with the SDL backend: SDL2_ttf).
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/raster/image.h"

namespace engine::raster {

class FontRaster {
 public:
  // Opens face `faceIndex` of a font file (collections hold several faces) at a pixel size.
  // Returns null, with one error line in the log, when the font cannot be opened.
  static std::unique_ptr<FontRaster> Open(const std::string& path, int pixelSize, int faceIndex = 0);
  ~FontRaster();
  FontRaster(const FontRaster&) = delete;
  FontRaster& operator=(const FontRaster&) = delete;

  // One line of UTF-8 text, anti-aliased, in `color`, on a transparent picture as tall as the font's
  // line. Empty when the text cannot be rendered.
  Image Render(const std::string& utf8, Color color) const;
  int PixelSize() const { return pixelSize_; }

 private:
  FontRaster(void* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {}
  void* font_;
  int pixelSize_;
};

}  // namespace engine::raster

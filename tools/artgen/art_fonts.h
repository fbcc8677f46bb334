#pragma once
// The fonts the generator draws glyphs with, and fitting a rendered string into a box.
#include <memory>
#include <string>

#include "engine/math.h"

namespace engine::raster {
class FontRaster;
class Image;
}  // namespace engine::raster

enum class FontFace { CjkSerif, CjkSans, Latin };

class ArtFonts {
 public:
  // Opens the fonts from `fontDir` (DejaVu and Noto CJK files); false, with a log line, if one is missing.
  bool Open(const std::string& fontDir);
  ArtFonts();
  ~ArtFonts();
  ArtFonts(const ArtFonts&) = delete;
  ArtFonts& operator=(const ArtFonts&) = delete;

  // Renders `text` large, crops it to its ink and draws it scaled to fit the box (x, y, w, h) of
  // `image`, centred, keeping its aspect ratio.
  void DrawFitted(engine::raster::Image& image, FontFace face, const std::string& text, engine::Color color,
                  float x, float y, float w, float h) const;
  // Draws text at a fixed em size (so all glyphs of a set share one scale), its ink centred on (cx, cy).
  void DrawEm(engine::raster::Image& image, FontFace face, const std::string& text, engine::Color color, float cx,
              float cy, float em) const;
  // The cropped ink of `text` at the render size.
  engine::raster::Image Ink(FontFace face, const std::string& text, engine::Color color) const;

 private:
  std::unique_ptr<engine::raster::FontRaster> cjkSerif_, cjkSans_, latin_;
};

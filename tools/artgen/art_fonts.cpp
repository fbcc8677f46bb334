/*
 * Finds the font files, opens them at one large size and turns strings into cropped images of
 * their ink, which are then scaled onto a target picture. Open has to succeed before drawing: with
 * a null font Ink returns an empty image and the two draw calls leave the picture alone. Both go
 * through Ink and differ in how they choose the scale.
 */
#include "tools/artgen/art_fonts.h"

#include <algorithm>
#include <filesystem>

#include "engine/log.h"
#include "engine/raster/font_raster.h"
#include "engine/raster/image.h"

namespace {
// Glyphs are rendered at this size and scaled down, which anti-aliases them far better than hinting.
constexpr int kRenderSize = 256;
// Face 3 of the Noto CJK collections is Traditional Chinese.
constexpr int kTraditionalChineseFace = 3;

// The font folder may be a checkout's data/fonts or the system's font tree; look in both layouts.
std::string Find(const std::string& dir, std::initializer_list<const char*> names) {
  // The name is the outer loop, so an earlier name found in a subfolder beats a later one lying
  // directly in `dir`.
  for (const char* name : names) {
    for (const char* sub : {"", "opentype/noto/", "truetype/dejavu/"}) {
      std::filesystem::path p = std::filesystem::path(dir) / sub / name;
      if (std::filesystem::exists(p)) return p.string();
    }
  }
  return {};
}
}  // namespace

// Defined here because the header only forward-declares FontRaster, and unique_ptr needs the full
// type to delete it.
ArtFonts::ArtFonts() = default;
ArtFonts::~ArtFonts() = default;

bool ArtFonts::Open(const std::string& fontDir) {
  std::string serif = Find(fontDir, {"NotoSerifCJK-Bold.ttc"});
  std::string sans = Find(fontDir, {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"});
  std::string latin = Find(fontDir, {"DejaVuSans-Bold.ttf"});
  if (serif.empty()) serif = sans;
  if (sans.empty() || latin.empty()) {
    engine::Log::E("artgen: fonts not found under {0}", fontDir);
    return false;
  }
  cjkSerif_ = engine::raster::FontRaster::Open(serif, kRenderSize, kTraditionalChineseFace);
  cjkSans_ = engine::raster::FontRaster::Open(sans, kRenderSize, kTraditionalChineseFace);
  latin_ = engine::raster::FontRaster::Open(latin, kRenderSize, 0);
  return cjkSerif_ && cjkSans_ && latin_;
}

engine::raster::Image ArtFonts::Ink(FontFace face, const std::string& text, engine::Color color) const {
  const engine::raster::FontRaster* font =
      face == FontFace::CjkSerif ? cjkSerif_.get() : face == FontFace::CjkSans ? cjkSans_.get() : latin_.get();
  if (!font) return {};
  engine::raster::Image line = font->Render(text, color);
  return line.Cropped(line.InkBounds(0.0f));
}

void ArtFonts::DrawFitted(engine::raster::Image& image, FontFace face, const std::string& text, engine::Color color,
                          float x, float y, float w, float h) const {
  engine::raster::Image ink = Ink(face, text, color);
  if (ink.Empty()) return;
  // The smaller ratio keeps both sides inside the box: ink of 400 x 200 in a box of 100 x 100
  // gives 0.25, so 100 x 50, drawn 25 below the top.
  float k = std::min(w / ink.Width(), h / ink.Height());
  float dw = ink.Width() * k, dh = ink.Height() * k;
  image.DrawScaled(ink, x + (w - dw) * 0.5f, y + (h - dh) * 0.5f, dw, dh);
}

void ArtFonts::DrawEm(engine::raster::Image& image, FontFace face, const std::string& text, engine::Color color,
                      float cx, float cy, float em) const {
  engine::raster::Image ink = Ink(face, text, color);
  if (ink.Empty()) return;
  // The ink's own size plays no part: em 64 gives 0.25 for a dot and a full glyph alike.
  float k = em / kRenderSize;
  float dw = ink.Width() * k, dh = ink.Height() * k;
  image.DrawScaled(ink, cx - dw * 0.5f, cy - dh * 0.5f, dw, dh);
}

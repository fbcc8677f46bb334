// SDL2_image and SDL2_ttf behind the raster API: PNG files and text into engine::raster::Image.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "engine/log.h"
#include "engine/raster/font_raster.h"
#include "engine/raster/image.h"
#include "engine/raster/png_file.h"

namespace engine::raster {

// Moves pictures between SDL surfaces and Image, in both directions for PNG files and one way for
// text. Pixels cross over as 8-bit RGBA in byte order, so loaded files and rendered glyphs are
// converted to SDL_PIXELFORMAT_RGBA32 before Image reads them. Failures come back as false, an
// empty Image or a null pointer. A FontRaster comes from Open, holds its TTF_Font until
// destruction and uses it for each Render.
bool SavePng(const Image& image, const std::string& path) {
  if (image.Empty()) {
    Log::E("SavePng {0}: empty image", path);
    return false;
  }
  std::vector<std::uint8_t> rgba = image.ToRgba8();
  // The surface borrows the vector's memory instead of copying it, so `rgba` has to outlive the
  // save. Rows are tightly packed: a width of 100 gives a pitch of 400 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), image.Width(), image.Height(), 32,
                                                            image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::E("SavePng {0}: {1}", path, SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) {
    Log::E("SavePng {0}: {1}", path, IMG_GetError());
    return false;
  }
  return true;
}

Image LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::E("LoadPng {0}: {1}", path, IMG_GetError());
    return {};
  }
  // IMG_Load keeps the file's own layout, which may be paletted or 24-bit, hence the conversion to
  // four bytes a pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::E("LoadPng {0}: {1}", path, SDL_GetError());
    return {};
  }
  SDL_LockSurface(rgba);
  Image out = Image::FromRgba8(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

std::unique_ptr<FontRaster> FontRaster::Open(const std::string& path, int pixelSize, int faceIndex) {
  // TTF_Init counts its calls, so it runs only while the library is not yet up.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::E("FontRaster: {0}", TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex);
  if (!font) {
    Log::E("FontRaster {0}: {1}", path, TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return std::unique_ptr<FontRaster>(new FontRaster(font, pixelSize));
}

FontRaster::~FontRaster() { TTF_CloseFont(static_cast<TTF_Font*>(font_)); }

Image FontRaster::Render(const std::string& utf8, Color color) const {
  // Empty text is a normal case here and returns before SDL_ttf could report an error.
  if (utf8.empty()) return {};
  // Rendered white, then coloured here, so the colour keeps full float precision.
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font_), utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) {
    Log::E("FontRaster::Render: {0}", TTF_GetError());
    return {};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return {};
  SDL_LockSurface(rgba);
  Image out = Image::FromRgba8(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  // The glyphs are white with coverage in alpha, so multiplying tints them and scales their
  // coverage by the colour's alpha.
  out.Multiply(color);
  return out;
}

}  // namespace engine::raster

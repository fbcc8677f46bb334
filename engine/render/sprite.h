#pragma once
// A picture to draw: a PNG file (loaded by path and cached) or pixels made in code. The engine keeps
// the size and pivot; the backend makes its own texture from the file or the pixels the first time
// the sprite is drawn, so sprites work the same with and without a window.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

// Nine-slice borders in pixels of the picture: these edges keep their size when the picture is
// stretched.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
 public:
  // A PNG file; the same path gives the same sprite. Null (and one warning line) when the file is
  // missing or not a PNG.
  static std::shared_ptr<Sprite> Load(const std::string& filePath);
  // A picture of the resource folder by path without extension ("UI/button"); null when missing.
  static std::shared_ptr<Sprite> LoadResource(std::string_view path);
  // Pixels made in code: straight-alpha RGBA, 8 bits a channel, rows top to bottom. Not cached.
  static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);
  // A width × height picture of one colour (white by default, to be tinted).
  static std::shared_ptr<Sprite> Solid(int width, int height, Color color = Color::White());
  // Forgets the cached file sprites (sprites in use stay valid).
  static void ClearCache();

  Sprite(std::string name, std::string filePath, int width, int height, std::vector<uint8_t> rgba);

  const std::string& Name() const { return name_; }
  const std::string& FilePath() const { return filePath_; }  // empty for pixels made in code
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }  // empty for file sprites

  // Size in world units.
  Vec2 WorldSize() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }

  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size, from the lower-left corner
  SpriteBorder border;

  // Owned by the backend that drew the sprite (its texture); nobody else touches it.
  std::shared_ptr<void> backendTexture;

 private:
  std::string name_, filePath_;
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// Width and height from a PNG file's header; false when it is not a PNG.
bool ReadPngSize(const std::string& filePath, int& width, int& height);

}  // namespace engine

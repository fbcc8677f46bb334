/*
 * Creates sprites from PNG files or from raw RGBA bytes. For files, only the size is read here,
 * from the header, and the sprite keeps the path with no pixels; sprites made from bytes carry
 * their pixels and no path. File sprites are shared through a cache keyed by path, which holds
 * them until ClearCache.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}
}  // namespace

bool ReadPngSize(const std::string& filePath, int& width, int& height) {
  std::ifstream in(filePath, std::ios::binary);
  // Enough for the 8-byte signature, the first chunk's length and type, and the width and height
  // at offsets 16 and 20. A shorter file fails the read.
  std::array<unsigned char, 24> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return false;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (h[i] != kSignature[i]) return false;
  if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return false;
  auto be = [&](int at) {
    // PNG stores numbers with the highest byte first: 00 00 02 EE is 750. The top byte is made
    // unsigned before the shift so that it cannot overflow an int.
    return static_cast<int>((static_cast<uint32_t>(h[at]) << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
  };
  width = be(16);
  height = be(20);
  return width > 0 && height > 0;
}

Sprite::Sprite(std::string name, std::string filePath, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), filePath_(std::move(filePath)), width_(width), height_(height), pixels_(std::move(rgba)) {}

std::shared_ptr<Sprite> Sprite::Load(const std::string& filePath) {
  auto& cache = Cache();
  if (auto it = cache.find(filePath); it != cache.end()) return it->second;
  int w = 0, h = 0;
  // A failure is not cached, so a later call tries the file again.
  if (!ReadPngSize(filePath, w, h)) {
    Log::W("Picture could not be read: {0}", filePath);
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>(filePath, filePath, w, h, std::vector<uint8_t>{});
  cache[filePath] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadResource(std::string_view path) {
  auto file = Resources::ResolveFile(path, {".png", ""});
  if (!file) return nullptr;
  return Load(*file);
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
  // Widening to size_t before multiplying keeps large sizes from overflowing int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::E("Sprite {0}: {1}x{2} does not match {3} bytes of pixels", name, width, height, rgba.size());
    return nullptr;
  }
  return std::make_shared<Sprite>(std::move(name), std::string(), width, height, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::Solid(int width, int height, Color color) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  // Clamps, then rounds to the nearest byte: 0.5 becomes 127.5 and then 128.
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = b(color.r);
    px[i + 1] = b(color.g);
    px[i + 2] = b(color.b);
    px[i + 3] = b(color.a);
  }
  return FromPixels("solid", width, height, std::move(px));
}

// Sprites still held elsewhere stay alive, but the next Load of the same path makes a separate
// one.
void Sprite::ClearCache() { Cache().clear(); }

}  // namespace engine

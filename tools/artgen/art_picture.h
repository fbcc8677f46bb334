#pragma once
// One generated picture and the helpers every drawing file of the generator shares.
#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/raster/image.h"

struct ArtPicture {
  std::string path;  // relative to the output folder, with extension, e.g. "Tiles/Dot_Tile1.png"
  engine::raster::Image image;
};

// 0xRRGGBB to a colour.
inline engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

inline engine::Color WithAlpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Deterministic hash noise in [0, 1) for textures: the same arguments give the same value everywhere.
inline float HashNoise(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777216.0f;
}

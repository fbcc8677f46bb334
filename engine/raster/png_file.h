#pragma once
// PNG reading and writing of Images (the implementation lives with the SDL backend: SDL2_image).
#include <string>

namespace engine::raster {

class Image;

// Writes straight-alpha RGBA; false, with one error line in the log, on failure.
bool SavePng(const Image& image, const std::string& path);
// An empty Image, with one error line in the log, when the file cannot be read.
Image LoadPng(const std::string& path);

}  // namespace engine::raster

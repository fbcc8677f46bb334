#pragma once
// Interface pictures: buttons and panels that stretch well as nine-slices, bars, page dots and icons.
// Resource icons (coin, stars, tools, lock, red dot) are in colour; control icons (pause, close,
// play, home, ...) are white with a soft shadow so they sit on any coloured button.
#include <string>
#include <vector>

#include "tools/artgen/art_picture.h"

class ArtFonts;

class UiArt {
 public:
  explicit UiArt(const ArtFonts& fonts) : fonts_(fonts) {}

  // Every picture, "UI/<name>.png", in the order of Names().
  std::vector<ArtPicture> Pictures() const;
  static std::vector<std::string> Names();
  // The text of data/UI/README.md: one line per file.
  static std::string Readme();

 private:
  const ArtFonts& fonts_;
};

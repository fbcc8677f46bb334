#pragma once
// Package pictures ("packagethumnail/<name>"), package backgrounds ("packagethumnail/<name> bg") and
// the lock and unlock cells of the level thumbnails ("Thumnail/cell_lock", "Thumnail/cell_unlock").
#include <string>
#include <vector>

#include "tools/artgen/art_picture.h"

class PackageArt {
 public:
  static constexpr int kThumbWidth = 360, kThumbHeight = 300;
  static constexpr int kBackgroundWidth = 1080, kBackgroundHeight = 1920;

  // The package names, in catalogue order.
  static const std::vector<std::string>& Themes();
  // Picture and background of every package, in the order of PackageNames().
  std::vector<ArtPicture> Packages() const;
  static std::vector<std::string> PackageNames();
  std::vector<ArtPicture> Cells() const;
  static std::vector<std::string> CellNames();
};

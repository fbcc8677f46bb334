#pragma once
// Tile faces: an ivory face with a jade back showing as depth at the lower right, and the suit's
// drawing or glyphs on the face. Suits differ by shape (dots, sticks, glyph pairs, single glyphs,
// badges), never by colour alone.
#include <vector>

#include "tools/artgen/art_picture.h"

class ArtFonts;

class TileArt {
 public:
  // Whole picture, face plus depth edge.
  static constexpr int kWidth = 140;
  static constexpr int kHeight = 176;
  // The face rectangle inside the picture; the depth edge fills the rest towards the lower right.
  static constexpr float kFaceX = 2, kFaceY = 2, kFaceW = 124, kFaceH = 156, kFaceRadius = 14;
  static constexpr float kDepthX = 12, kDepthY = 16;

  explicit TileArt(const ArtFonts& fonts) : fonts_(fonts) {}

  // Every face, "Tiles/<Suit>_<Tile>.png", in face-table order.
  std::vector<ArtPicture> Faces() const;
  // "Tiles/tile_blank.png", "Tiles/select_frame.png", "Tiles/tile_shade.png".
  std::vector<ArtPicture> Extras() const;

  // Every path Faces() and Extras() produce, in their order.
  static std::vector<std::string> Names();

  // The tile with an empty face.
  static engine::raster::Image Blank();

 private:
  const ArtFonts& fonts_;
};

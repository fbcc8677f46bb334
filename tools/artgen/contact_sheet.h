#pragma once
// One picture to look the art over: every face at full size and at 40 px wide, every interface
// picture, and the largest board of each package drawn flat from its map.
#include <string>
#include <vector>

#include "engine/raster/image.h"

class ArtFonts;
class TileArt;
class UiArt;

class ContactSheet {
 public:
  ContactSheet(const ArtFonts& fonts, const TileArt& tiles, const UiArt& ui) : fonts_(fonts), tiles_(tiles), ui_(ui) {}

  // `dataDir` is where the maps and lists are read from; boards are left out when there are none.
  engine::raster::Image Draw(const std::string& dataDir) const;

  struct Board {
    std::string title;
    std::string mapPath;
  };
  // The board shown for each package: the last level of its list, or, without lists, a spread of
  // the map files.
  static std::vector<Board> FindBoards(const std::string& dataDir);

 private:
  const ArtFonts& fonts_;
  const TileArt& tiles_;
  const UiArt& ui_;
};

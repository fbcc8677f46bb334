#pragma once
// Faces within a suit. The flowers are declared before the dragons but keep their numbers.
#include <cstdint>
#include <string>

namespace VeduzevOrovo {

enum class MahJongTile : int32_t {
  Tile1 = 1,
  Tile2 = 2,
  Tile3 = 3,
  Tile4 = 4,
  Tile5 = 5,
  Tile6 = 6,
  Tile7 = 7,
  Tile8 = 8,
  Tile9 = 9,
  TileEast = 101,
  TileSouth = 102,
  TileWest = 103,
  TileNorth = 104,
  TilePlum = 201,
  TileOrchid = 202,
  TileBamboo = 203,
  TileChrysanthemum = 204,
  TileRed = 301,
  TileGreen = 302,
  TileWhite = 303,
  TileSpring = 401,
  TileSummer = 402,
  TileAutumn = 403,
  TileWinter = 404,
};

// The enumerator's name ("TileEast"); the number as text for a value outside the enumeration.
std::string MahJongTileName(MahJongTile tile);

}  // namespace VeduzevOrovo

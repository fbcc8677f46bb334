/*
 * Turns suit and face values into readable text, and binds a face-table entry to its JSON fields.
 * The two name functions are stateless lookups, and the log dump goes through them so that it
 * shows names where the entry holds enum values. The field mapping passes the enum members to the
 * mapper as they are.
 */
#include "board/model/base_mahjong_data.h"

#include <string>

#include "engine/json_mapper.h"
#include "engine/log.h"

namespace VeduzevOrovo {

// There is no default case, so a compiler that checks enum switches can warn when a new suit has
// no name here.
std::string MahJongTypeName(MahJongType type) {
  switch (type) {
    case MahJongType::Bamboo: return "Bamboo";
    case MahJongType::Character: return "Character";
    case MahJongType::Dot: return "Dot";
    case MahJongType::Wind: return "Wind";
    case MahJongType::Dragon: return "Dragon";
    case MahJongType::Flower: return "Flower";
    case MahJongType::Season: return "Season";
  }
  // A value that matches no case ends up here and is shown as its number: if no suit has the value
  // 1000, the result is "1000", never an empty string.
  return std::to_string(static_cast<int32_t>(type));
}

std::string MahJongTileName(MahJongTile tile) {
  switch (tile) {
    case MahJongTile::Tile1: return "Tile1";
    case MahJongTile::Tile2: return "Tile2";
    case MahJongTile::Tile3: return "Tile3";
    case MahJongTile::Tile4: return "Tile4";
    case MahJongTile::Tile5: return "Tile5";
    case MahJongTile::Tile6: return "Tile6";
    case MahJongTile::Tile7: return "Tile7";
    case MahJongTile::Tile8: return "Tile8";
    case MahJongTile::Tile9: return "Tile9";
    case MahJongTile::TileEast: return "TileEast";
    case MahJongTile::TileSouth: return "TileSouth";
    case MahJongTile::TileWest: return "TileWest";
    case MahJongTile::TileNorth: return "TileNorth";
    case MahJongTile::TilePlum: return "TilePlum";
    case MahJongTile::TileOrchid: return "TileOrchid";
    case MahJongTile::TileBamboo: return "TileBamboo";
    case MahJongTile::TileChrysanthemum: return "TileChrysanthemum";
    case MahJongTile::TileRed: return "TileRed";
    case MahJongTile::TileGreen: return "TileGreen";
    case MahJongTile::TileWhite: return "TileWhite";
    case MahJongTile::TileSpring: return "TileSpring";
    case MahJongTile::TileSummer: return "TileSummer";
    case MahJongTile::TileAutumn: return "TileAutumn";
    case MahJongTile::TileWinter: return "TileWinter";
  }
  // Same fallback as for suits, so a log line still tells which unknown face value was held.
  return std::to_string(static_cast<int32_t>(tile));
}

void BaseMahjongData::dump() const {
  engine::Log::I("ID:{0}", ID);
  engine::Log::I("mahJongType:{0}", MahJongTypeName(mahJongType));
  engine::Log::I("mahJongTile:{0}", MahJongTileName(mahJongTile));
  engine::Log::I("SpritePath:{0}", SpritePath);
}

// The key strings are the stored format: a member can be renamed freely, but changing a string
// makes existing entries miss that field.
void BaseMahjongData::Map(engine::JsonMapper& m) {
  m.Field("ID", ID);
  m.Field("mahJongType", mahJongType);
  m.Field("mahJongTile", mahJongTile);
  m.Field("SpritePath", SpritePath);
}

}  // namespace VeduzevOrovo

#pragma once
// One entry of the face table: a face id with its suit, face and picture.
// Two tiles can be matched exactly when both suit and face are equal; there is no wildcard.
#include <cstdint>
#include <string>

#include "board/model/mah_jong_tile.h"
#include "board/model/mah_jong_type.h"

namespace engine {
class JsonMapper;
}

namespace VeduzevOrovo {

struct BaseMahjongData {
  int32_t ID = 0;
  MahJongType mahJongType = MahJongType::Bamboo;
  MahJongTile mahJongTile = MahJongTile::Tile1;
  std::string SpritePath;

  // Same suit and same face.
  bool IsSameFace(const BaseMahjongData& other) const {
    return mahJongType == other.mahJongType && mahJongTile == other.mahJongTile;
  }

  // Four info lines: "ID:", "mahJongType:", "mahJongTile:" (enumerator names), "SpritePath:".
  void dump() const;
  void Map(engine::JsonMapper& m);
};

}  // namespace VeduzevOrovo

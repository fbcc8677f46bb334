#pragma once
// Suits of the tile vocabulary. The numbers are what map documents and the face table store.
#include <cstdint>
#include <string>

namespace VeduzevOrovo {

enum class MahJongType : int32_t {
  Bamboo = 0,
  Character = 1,
  Dot = 2,
  Wind = 3,
  Dragon = 4,
  Flower = 5,
  Season = 6,
};

// The enumerator's name ("Bamboo"); the number as text for a value outside the enumeration.
std::string MahJongTypeName(MahJongType type);

}  // namespace VeduzevOrovo

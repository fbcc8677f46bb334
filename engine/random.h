#pragma once
// The one shared random generator. Unseeded it starts from the clock; --seed and tests seed it.
// A small PCG32: the same seed gives the same sequence on every machine.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [min, max); returns min when the range is empty.
  static int Range(int min, int max);
  // Float in [min, max].
  static float Range(float min, float max);
  static float Value() { return Range(0.0f, 1.0f); }
  static uint32_t Next();
};

}  // namespace engine

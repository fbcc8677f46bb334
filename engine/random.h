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

  // The shared generator's state taken out for a loop that draws hundreds of numbers: its draws
  // are inline and stay in registers. Take a stream, draw from it, Put it back before anything
  // else draws; the numbers are those the static Next and Range would have given, in that order.
  class Stream {
   public:
    uint32_t Next() {
      const uint64_t old = state_;
      state_ = old * 6364136223846793005ULL + inc_;
      const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
      const uint32_t rot = static_cast<uint32_t>(old >> 59u);
      return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // The same as Random::Range(min, max).
    int Range(int min, int max) {
      if (max <= min) return min;
      const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
      uint64_t m = static_cast<uint64_t>(Next()) * span;
      uint32_t low = static_cast<uint32_t>(m);
      if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
          m = static_cast<uint64_t>(Next()) * span;
          low = static_cast<uint32_t>(m);
        }
      }
      return static_cast<int>(min + static_cast<int64_t>(m >> 32));
    }

   private:
    friend class Random;
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
  };
  static Stream Take();
  static void Put(const Stream& stream);
};

}  // namespace engine

/*
 * Draws all the static random numbers from one generator, built and seeded from the clock at first
 * use. Seed restarts its sequence, the other calls advance it, and Take and Put copy its two state
 * words out to a Stream and back. Put overwrites the shared state, so anything drawn or seeded
 * since Take is undone.
 */
#include "engine/random.h"

#include <chrono>

namespace engine {

namespace {

struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Masking with 31 keeps the left shift legal when rot is 0, where a shift by 32 would be
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  void Seed(uint64_t seed) {
    state = 0;
    // The increment must be odd for the generator to reach its full period.
    inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    Next();
    state += seed;
    Next();
  }
};

Pcg32& Gen() {
  static Pcg32 gen = [] {
    Pcg32 g;
    g.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
  }();
  return gen;
}

}  // namespace

void Random::Seed(uint64_t seed) { Gen().Seed(seed); }

uint32_t Random::Next() { return Gen().Next(); }

Random::Stream Random::Take() {
  Stream stream;
  stream.state_ = Gen().state;
  stream.inc_ = Gen().inc;
  return stream;
}

void Random::Put(const Stream& stream) {
  Gen().state = stream.state_;
  Gen().inc = stream.inc_;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The 64-bit subtraction cannot overflow, even from INT_MIN to INT_MAX.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-and-reject: uniform without a division in the common case.
  uint64_t m = static_cast<uint64_t>(Gen().Next()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn.
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(Gen().Next()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float Random::Range(float min, float max) {
  // 24 random bits over [0, 1] inclusive of both ends.
  float unit = static_cast<float>(Gen().Next() >> 8) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * unit;
}

}  // namespace engine

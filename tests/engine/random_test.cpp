#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace {

// Draws of a stream and of the shared generator, alternating between them: each must continue
// exactly where the other stopped.
TEST(RandomStreamTest, GivesTheSharedGeneratorsSequence) {
  // Ranges of every kind: empty and reversed, one value, small, odd, a power of two, spans whose
  // rejection threshold is large, negative bounds and the full width of int.
  const std::pair<int, int> ranges[] = {{0, 0},     {5, 3},          {0, 1},           {0, 2},       {0, 3},
                                        {0, 7},     {0, 144},        {-50, 50},        {0, 1 << 30}, {0, 0x7fffffff},
                                        {3, 1000000007}, {-0x7fffffff - 1, 0x7fffffff}, {0, 3000000}};
  for (uint64_t seed : {uint64_t{1}, uint64_t{42}, uint64_t{0xdeadbeefcafe}}) {
    engine::Random::Seed(seed);
    std::vector<int64_t> shared;
    for (int round = 0; round < 2000; ++round)
      for (auto [lo, hi] : ranges) shared.push_back(engine::Random::Range(lo, hi));
    shared.push_back(engine::Random::Next());

    engine::Random::Seed(seed);
    std::vector<int64_t> mixed;
    for (int round = 0; round < 2000; ++round) {
      if (round % 3 == 0) {
        for (auto [lo, hi] : ranges) mixed.push_back(engine::Random::Range(lo, hi));
        continue;
      }
      engine::Random::Stream stream = engine::Random::Take();
      for (auto [lo, hi] : ranges) mixed.push_back(stream.Range(lo, hi));
      engine::Random::Put(stream);
    }
    engine::Random::Stream stream = engine::Random::Take();
    mixed.push_back(stream.Next());
    engine::Random::Put(stream);
    ASSERT_EQ(mixed, shared) << "seed " << seed;
  }
}

TEST(RandomStreamTest, AStreamNotPutBackLeavesTheGeneratorAsItWas) {
  engine::Random::Seed(7);
  const int first = engine::Random::Range(0, 1000);
  engine::Random::Seed(7);
  engine::Random::Stream stream = engine::Random::Take();
  for (int i = 0; i < 10; ++i) stream.Next();
  EXPECT_EQ(engine::Random::Range(0, 1000), first);
}

}  // namespace

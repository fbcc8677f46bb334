#pragma once
// 16-bit PCM mono WAV files.
#include <cstdint>
#include <vector>

class WavWriter {
 public:
  static constexpr int kHeaderSize = 44;
  // The whole file: RIFF header, "fmt " chunk, "data" chunk. Samples are clamped to [-1, 1].
  static std::vector<std::uint8_t> Encode(const std::vector<float>& samples, int sampleRate);
};

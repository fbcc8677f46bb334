/*
 * Packs float samples into a complete WAV file in memory. Encode() appends the header fields in
 * file order through small helpers that write the low byte first, then the samples.
 */
#include "tools/artgen/wav_writer.h"

#include <algorithm>
#include <cmath>

namespace {
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

// Samples are taken as a single channel, two bytes each: 100 samples give 200 data bytes and a
// 244-byte result. Empty input yields just the header.
std::vector<std::uint8_t> WavWriter::Encode(const std::vector<float>& samples, int sampleRate) {
  const std::uint32_t channels = 1, bits = 16;
  const std::uint32_t blockAlign = channels * bits / 8;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size()) * blockAlign;
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + dataSize);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);  // PCM format chunk size
  Put16(out, 1);   // PCM
  Put16(out, channels);
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  Put16(out, blockAlign);
  Put16(out, bits);
  PutTag(out, "data");
  Put32(out, dataSize);
  for (float s : samples) {
    // Full scale maps to 32767 and -32767, so the cast to 16 bits cannot wrap.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF);
  }
  return out;
}

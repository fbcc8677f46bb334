#pragma once
// Test sound files written on the fly.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace engine {

// A mono 16-bit PCM WAV of `seconds` of silence at 8000 Hz.
inline void WriteWav(const std::filesystem::path& path, float seconds) {
  auto le = [](std::ofstream& o, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  uint32_t rate = 8000, data = static_cast<uint32_t>(seconds * rate) * 2;
  std::ofstream o(path, std::ios::binary);
  o << "RIFF";
  le(o, 36 + data, 4);
  o << "WAVEfmt ";
  le(o, 16, 4);
  le(o, 1, 2);
  le(o, 1, 2);
  le(o, rate, 4);
  le(o, rate * 2, 4);
  le(o, 2, 2);
  le(o, 16, 2);
  o << "data";
  le(o, data, 4);
  for (uint32_t i = 0; i < data; ++i) o.put(0);
}

}  // namespace engine

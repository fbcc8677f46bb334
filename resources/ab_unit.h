#pragma once
// One bundle of a package and one asset of a bundle, as the package configuration file holds them.
#include <cstdint>
#include <string>
#include <vector>

namespace DAdodaDuda {

struct ABUnit {
  std::string abName;                  // relative path, the first segment is the package folder
  std::vector<std::string> abDepends;  // bundles this one depends on
  std::string md5;                     // checksum of the bundle file, as text
  int64_t buildTime = 0;               // ticks (100 ns since 0001-01-01)
  int32_t fileSize = 0;                // bytes

  ABUnit() = default;
  ABUnit(std::string name, std::vector<std::string> depends, std::string md5Text, int32_t size, int64_t time)
      : abName(std::move(name)), abDepends(std::move(depends)), md5(std::move(md5Text)), buildTime(time), fileSize(size) {}

  // "ABName:{0}<{1}>-<{2}>-<{3}B>" then " #:{0}" for each dependency.
  std::string ToString() const;
};

struct AssetData {
  std::string m_AssetName;
  int32_t m_AbIndex = 0;     // index of its bundle in the package's bundle list
  int16_t m_AssetType = 0;   // 0: the entry that stands for a whole bundle

  AssetData() = default;
  AssetData(std::string name, int32_t abIndex, int16_t type) : m_AssetName(std::move(name)), m_AbIndex(abIndex), m_AssetType(type) {}
};

// Now in ticks.
int64_t NowTicks();

}  // namespace DAdodaDuda

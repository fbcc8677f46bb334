#pragma once
// MD5 checksums of bundle files, as lower-case hex text (the form the asset table stores).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class Md5 {
 public:
  Md5();
  void Update(const void* data, size_t size);
  std::string HexDigest();  // finishes the sum

  static std::string OfBytes(const void* data, size_t size);
  // None when the file cannot be read.
  static std::optional<std::string> OfFile(const std::string& path);

 private:
  void Block(const uint8_t* p);
  uint32_t a_, b_, c_, d_;
  uint64_t length_ = 0;
  uint8_t buffer_[64];
  size_t used_ = 0;
};

#pragma once
// A small libzip wrapper: list and read the entries of an archive, and write a new archive. The
// bundle files and the application package are read through it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZipReader {
 public:
  explicit ZipReader(const std::string& path);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool ok() const { return zip_ != nullptr; }
  const std::string& error() const { return error_; }
  std::vector<std::string> EntryNames() const;
  bool Has(const std::string& entry) const;
  // None when the entry is missing, larger than maxBytes or cannot be read whole.
  std::optional<std::vector<uint8_t>> Read(const std::string& entry, uint64_t maxBytes = uint64_t{1} << 31) const;

 private:
  struct zip* zip_ = nullptr;
  std::string error_;
};

class ZipWriter {
 public:
  // Entries go to a temporary file next to the path; Close() renames it into place.
  explicit ZipWriter(const std::string& path);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool AddBytes(const std::string& entry, const std::vector<uint8_t>& bytes);
  bool AddFile(const std::string& entry, const std::string& file);
  bool AddFolder(const std::string& entry);
  bool Close();
  const std::string& error() const { return error_; }

 private:
  struct zip* zip_ = nullptr;
  std::string path_, tmp_, error_;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> keep_;
};

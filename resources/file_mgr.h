#pragma once
// Files of the resource framework: plain files, and the entries of the application package (a zip
// archive). A path of the form "<package>/!/<entry>" names an entry inside the package.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/t_singleton.h"

class FileMgr : public TSingleton<FileMgr> {
 public:
  // The application package file; empty (the default) when the application has none, in which
  // case GetFileInInner searches the shipped data folder instead.
  void SetApplicationPackage(const std::string& zipPath) { m_PackagePath = zipPath; }
  const std::string& applicationPackage() const { return m_PackagePath; }

  // Appends every file inside the application package whose entry name ends with fileName, as
  // package path + "/!/" + entry name.
  void GetFileInInner(const std::string& fileName, std::vector<std::string>& outResult);

  // The whole contents of the file. A path with ".apk/" in it is looked up inside the package (the
  // part after "!/assets/" as the entry "assets/{0}"), a path with "/!/" likewise (the part after
  // it as the entry); a missing entry logs "Can't Find File {0}". None when it cannot be read.
  std::optional<std::vector<uint8_t>> OpenReadStream(const std::string& path);

 private:
  std::optional<std::vector<uint8_t>> ReadEntry(const std::string& zipPath, const std::string& entry, const std::string& path);
  std::string m_PackagePath;
};

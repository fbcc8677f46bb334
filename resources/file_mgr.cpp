/*
 * Finds and reads files that lie either on disk or inside a zip archive. The paths GetFileInInner
 * builds for package entries can be passed to OpenReadStream, which splits them again and opens
 * the archive anew for each read.
 */
#include "resources/file_mgr.h"

#include <zip.h>

#include <fstream>

#include "resources/file_path.h"
#include "resources/log.h"
#include "resources/zip_reader.h"

void FileMgr::GetFileInInner(const std::string& fileName, std::vector<std::string>& outResult) {
  if (m_PackagePath.empty()) {
    FilePath::GetFileInFolder(FilePath::shippedDataPath(), fileName, outResult);
    return;
  }
  ZipReader zip(m_PackagePath);
  if (!zip.ok()) {
    DAdodaDuda::Log::E("Can't Open Application Package:" + m_PackagePath);
    return;
  }
  for (const std::string& entry : zip.EntryNames()) {
    // This compares endings, not whole names: "config.bin" matches "assets/config.bin" and also
    // "assets/myconfig.bin".
    if (entry.size() >= fileName.size() && entry.compare(entry.size() - fileName.size(), fileName.size(), fileName) == 0) {
      outResult.push_back(m_PackagePath + "/!/" + entry);
    }
  }
}

std::optional<std::vector<uint8_t>> FileMgr::ReadEntry(const std::string& zipPath, const std::string& entry, const std::string& path) {
  ZipReader zip(zipPath);
  std::optional<std::vector<uint8_t>> bytes;
  if (zip.ok()) bytes = zip.Read(entry);
  if (!bytes) DAdodaDuda::Log::E("Can't Find File " + path);
  return bytes;
}

std::optional<std::vector<uint8_t>> FileMgr::OpenReadStream(const std::string& path) {
  // "/app/base.apk/!/assets/cfg.bin" gives the archive "/app/base.apk" and the entry
  // "assets/cfg.bin"; without the "!/assets/" mark, "/app/base.apk/lib/x.so" gives the entry
  // "lib/x.so".
  if (size_t apk = path.find(".apk/"); apk != std::string::npos) {
    std::string zipPath = path.substr(0, apk + 4);
    size_t assets = path.find("!/assets/");
    std::string entry = assets == std::string::npos ? path.substr(apk + 5) : "assets/" + path.substr(assets + 9);
    return ReadEntry(zipPath, entry, path);
  }
  if (size_t mark = path.find("/!/"); mark != std::string::npos) {
    return ReadEntry(path.substr(0, mark), path.substr(mark + 3), path);
  }
  // Opening at the end makes tellg() return the size. An empty file yields an empty vector, not
  // none.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

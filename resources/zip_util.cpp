/*
 * Unpacks in two passes over one open archive: the first checks each entry name against the target
 * folder and collects the entries, the second creates folders and copies the file data. A refused
 * name in the first pass ends the call before an entry is unpacked. A failure in the second pass
 * stops there, and the entries unpacked so far stay on disk.
 */
#include "resources/zip_util.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "resources/log.h"
#include "resources/path_helper.h"

namespace fs = std::filesystem;
using DAdodaDuda::Log;

bool ZipUtil::UnZipFile(const std::string& zipFilePath, const std::string& unZipDir) {
  std::string target = unZipDir;
  if (target.empty()) {
    fs::path p(zipFilePath);
    // "data/pack.zip" gives "data/pack".
    target = (p.parent_path() / p.stem()).generic_string();
  }
  if (target.back() != '/') target += '/';
  int err = 0;
  zip_t* zip = zip_open(zipFilePath.c_str(), ZIP_RDONLY, &err);
  if (!zip) {
    Log::E("UnZipFile Failed, Can't Open:" + zipFilePath);
    return false;
  }
  struct Entry {
    zip_uint64_t index;
    std::string name;
    bool folder;
  };
  std::vector<Entry> entries;
  zip_int64_t n = zip_get_num_entries(zip, 0);
  std::error_code ec;
  fs::create_directories(target, ec);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* raw = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    std::string name = raw ? raw : "";
    bool folder = !name.empty() && name.back() == '/';
    // The slash marks a folder entry in the archive; it is dropped so that both passes join the
    // plain name.
    std::string bare = folder ? name.substr(0, name.size() - 1) : name;
    if (PathHelper::SafeJoin(target, bare).empty()) {
      Log::E("UnZipFile Refused Entry:" + name + " in " + zipFilePath);
      zip_discard(zip);
      return false;
    }
    entries.push_back({static_cast<zip_uint64_t>(i), bare, folder});
  }
  bool ok = true;
  std::vector<char> block(2048);
  for (const Entry& e : entries) {
    std::string path = PathHelper::SafeJoin(target, e.name);
    if (path.empty()) {
      Log::E("UnZipFile Refused Entry:" + e.name + " in " + zipFilePath);
      ok = false;
      break;
    }
    if (e.folder) {
      fs::create_directories(path, ec);
      continue;
    }
    // An archive need not hold entries for its folders, so the parent is made here.
    fs::create_directories(fs::path(path).parent_path(), ec);
    zip_file_t* f = zip_fopen_index(zip, e.index, 0);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!f || !out) {
      Log::E("UnZipFile Failed Entry:" + e.name);
      if (f) zip_fclose(f);
      ok = false;
      break;
    }
    zip_int64_t got;
    while ((got = zip_fread(f, block.data(), block.size())) > 0) out.write(block.data(), got);
    zip_fclose(f);
    // A negative count is a read error; zero is the normal end of the entry.
    if (got < 0 || !out) {
      Log::E("UnZipFile Failed Entry:" + e.name);
      ok = false;
      break;
    }
  }
  zip_discard(zip);
  return ok;
}

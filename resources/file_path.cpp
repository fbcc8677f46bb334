/*
 * Works out the application's data folders and searches them. Each folder is computed anew on
 * every call, with an explicit setting taking precedence over the defaults, so a changed setting
 * applies from the next call. Files in the persistent resource folder hide shipped files of the
 * same relative path.
 */
#include "resources/file_path.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/preferences.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so the setting works even when other static
// initialisers call it.
std::string& PersistentSetting() {
  static std::string dir;
  return dir;
}
std::string& ShippedSetting() {
  static std::string dir;
  return dir;
}

// A failure to create the folder is ignored and the path returned all the same; the caller notices
// only when it uses the folder.
std::string Ensure(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

}  // namespace

// An empty string becomes "/", which is why persistentDataPath tests each candidate for empty
// before calling this.
std::string FilePath::WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string FilePath::persistentDataPath() {
  if (!PersistentSetting().empty()) return WithSlash(PersistentSetting());
  if (!engine::Preferences::Folder().empty()) return WithSlash(engine::Preferences::Folder());
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return WithSlash(std::string(xdg) + "/mahjong");
  if (const char* home = std::getenv("HOME"); home && *home) return WithSlash(std::string(home) + "/.local/share/mahjong");
  return "./";
}

std::string FilePath::persistentDataPath4Res() { return Ensure(persistentDataPath() + "Res/"); }
std::string FilePath::persistentDownloadCachePath() { return Ensure(persistentDataPath() + "Download/"); }
std::string FilePath::persistentDataPath4Photo() { return Ensure(persistentDataPath() + "Photo/"); }

std::string FilePath::shippedDataPath() {
  if (!ShippedSetting().empty()) return WithSlash(ShippedSetting());
  return WithSlash(engine::Resources::Root());
}

void FilePath::SetPersistentDataPath(const std::string& dir) { PersistentSetting() = dir; }
void FilePath::SetShippedDataPath(const std::string& dir) { ShippedSetting() = dir; }

// Only the persistent file is tested for existence; the shipped path is returned even if nothing
// is there.
std::string FilePath::GetResPathInPersistentOrStream(const std::string& relativePath) {
  std::string persistent = persistentDataPath4Res() + relativePath;
  std::error_code ec;
  if (fs::is_regular_file(persistent, ec)) return persistent;
  return shippedDataPath() + relativePath;
}

void FilePath::GetFileInFolder(const std::string& dirName, const std::string& fileName, std::vector<std::string>& outResult) {
  std::error_code ec;
  if (!fs::is_directory(dirName, ec)) return;
  std::vector<fs::path> files, folders;
  // The error_code forms do not throw: a read error ends the loop, and the entries found so far
  // are still used.
  for (fs::directory_iterator it(dirName, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    std::error_code sec;
    // Links are not followed: a folder tree under our control has none, and one that does could loop.
    if (it->is_symlink(sec)) continue;
    if (it->is_directory(sec)) {
      folders.push_back(p);
    } else if (name == fileName && !name.empty() && name[0] != '.') {
      files.push_back(p);
    }
  }
  // Directory iteration has no defined order, so sorting keeps the result the same from run to
  // run.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const auto& f : files) outResult.push_back(f.generic_string());
  for (const auto& d : folders) GetFileInFolder(d.generic_string(), fileName, outResult);
}

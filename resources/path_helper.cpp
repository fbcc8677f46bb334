/*
 * Turns asset paths into short names and folder paths, and joins outside names to a root folder.
 * The name check works on the text alone; the join runs it first and then looks on disk for
 * symbolic links below the root. A refused join gives an empty string, so callers must test for
 * that.
 */
#include "resources/path_helper.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string PathHelper::FileNameWithoutSuffix(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  return name.substr(0, dot);
}

std::string PathHelper::FullAssetPath2Name(const std::string& fullPath) {
  // For example, "UI/Main.prefab" becomes "UI/Main" and then "Main".
  std::string s = FileNameWithoutSuffix(fullPath);
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

std::string PathHelper::GetFolderPath(const std::string& filePath) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(filePath), ec);
  if (ec) p = fs::path(filePath);
  std::string folder = p.parent_path().generic_string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool PathHelper::IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  for (char c : name) {
    if (c == '\\' || c == '\0') return false;
  }
  size_t start = 0;
  // The bound includes name.size() so that a trailing slash is caught: for "a/" start reaches 2,
  // the part is empty and the name is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (part.size() >= 2 && part[1] == ':') return false;  // a drive letter, wherever it stands
    start = end + 1;
  }
  return true;
}

std::string PathHelper::SafeJoin(const std::string& root, std::string_view name) {
  if (!IsSafeRelativeName(name)) return "";
  std::string joined = root;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  fs::path walk(joined);
  size_t start = 0;
  while (start < name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    walk /= std::string(name.substr(start, end - start));
    std::error_code ec;
    // A part that does not exist yet is not a link, so paths of new files can be joined.
    if (fs::is_symlink(fs::symlink_status(walk, ec))) return "";
    start = end + 1;
  }
  return joined + std::string(name);
}

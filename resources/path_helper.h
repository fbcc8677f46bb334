#pragma once
// Name helpers of the resource framework, and the check every name from outside goes through
// before it becomes part of a file path.
#include <string>
#include <string_view>

class PathHelper {
 public:
  // Cut at the last "."; unchanged when there is none or it is the first character.
  static std::string FileNameWithoutSuffix(const std::string& name);
  // Without suffix, then the part after the last "/".
  static std::string FullAssetPath2Name(const std::string& fullPath);
  // The file's folder as a full path, ending in "/".
  static std::string GetFolderPath(const std::string& filePath);

  // A relative name that stays inside whatever folder it is joined to: not empty, no leading "/"
  // or "\", no drive letter ("C:", in any part), no "." or ".." part, no backslash, no NUL, no empty part.
  static bool IsSafeRelativeName(std::string_view name);
  // The relative name joined to the root, or "" when the name is not safe or when an existing
  // part of the path below the root is a symbolic link (which could lead anywhere).
  static std::string SafeJoin(const std::string& root, std::string_view name);
};

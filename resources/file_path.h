#pragma once
// Where the resource framework's files live. The folders are settings of the application; their
// defaults: the persistent folder is the preferences store's folder (or ~/.local/share/mahjong when
// the store is memory-only), the shipped data folder is the resource folder (--data).
#include <string>
#include <vector>

class FilePath {
 public:
  // The platform's persistent data folder, ending in "/".
  static std::string persistentDataPath();
  // persistentDataPath + "Res/", created if missing.
  static std::string persistentDataPath4Res();
  // persistentDataPath + "Download/", created if missing.
  static std::string persistentDownloadCachePath();
  // persistentDataPath + "Photo/", created if missing (network images).
  static std::string persistentDataPath4Photo();
  // The shipped data folder (read-only files packaged with the application), ending in "/".
  static std::string shippedDataPath();

  static void SetPersistentDataPath(const std::string& dir);
  static void SetShippedDataPath(const std::string& dir);

  // persistentDataPath4Res + relativePath if that file exists, else shippedDataPath + relativePath.
  static std::string GetResPathInPersistentOrStream(const std::string& relativePath);
  // Appends the full path of every file named exactly fileName in dirName and its sub-folders
  // (files before sub-folders, each level in name order), skipping hidden files.
  static void GetFileInFolder(const std::string& dirName, const std::string& fileName, std::vector<std::string>& outResult);

  // Ensures the folder ends in "/".
  static std::string WithSlash(std::string dir);
};

#pragma once
// Unpacks an archive into a folder. Every entry name is checked first: an absolute name, a drive
// letter, a ".." part or a path through a symbolic link refuses the whole archive before anything
// is written.
#include <string>

class ZipUtil {
 public:
  // An empty unZipDir means a folder named like the archive without its extension, next to it.
  static bool UnZipFile(const std::string& zipFilePath, const std::string& unZipDir);
};

#pragma once
// The resource folder (the game's --data folder). Paths are relative to its root, use '/' and
// usually carry no extension: "Map/level_001", "Data/Data".
//
// Lookup order:
// - LoadText / LoadJson try ".json", ".txt", ".csv", then the path exactly as given (so
//   "Data/PackageList.csv" also works).
// - LoadBinary tries the path as given, then ".bytes".
// - ResolveFile tries the given extensions in order ("" in the list means "as given").
// Only regular files count (a folder of the same name is skipped).
//
// Confinement: an empty or absolute path, a path with a ".." part or a NUL character, and a path
// whose file resolves (symbolic links followed) outside the root are refused with one warning line
// and give none. Symbolic links that stay inside the root are fine. A missing resource gives none
// without any log line; callers log what their own rules say.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_mapper.h"

namespace engine {

class Resources {
 public:
  // Defaults to MAHJONG_DEFAULT_DATA_DIR.
  static void SetRoot(const std::string& dir);
  static const std::string& Root();

  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<uint8_t>> LoadBinary(std::string_view path);

  // Reads the record from the text resource. None: the resource is missing or refused. Otherwise
  // the mapper's result (an error names the first bad field or the parser's message).
  template <class T>
  static std::optional<JsonResult> LoadJson(std::string_view path, T& record) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return ReadJson(*text, record);
  }

  // Full path of the first existing file for the path plus one of the extensions, for pictures and
  // sounds that a backend opens by file name: ResolveFile("Sound/brick", {".wav", ".ogg"}).
  static std::optional<std::string> ResolveFile(std::string_view path, std::initializer_list<std::string_view> extensions);
  static std::optional<std::string> ResolveFile(std::string_view path, const std::vector<std::string>& extensions);
};

}  // namespace engine

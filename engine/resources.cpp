/*
 * Turns a resource path into a real file under one process-wide root and reads it whole or returns
 * its full name. The public lookups go through Locate, which logs refusals, and Find, which checks
 * the spelling first and then where the file really lies once links are followed. The root is
 * resolved again on each lookup, so a changed root applies from the next call.
 */
#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string& RootDir() {
  static std::string root = MAHJONG_DEFAULT_DATA_DIR;
  return root;
}

// Lexical checks that need no file system: anything that names a place outside the root by its
// spelling is refused before it is looked up.
bool Acceptable(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  fs::path p{std::string(path)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// Compares whole path parts, not characters, so /data-old does not count as inside /data. Both
// paths must already be canonical, as a ".." or a link left in the file's path would make the
// match meaningless.
bool Inside(const fs::path& canonicalRoot, const fs::path& canonicalFile) {
  auto r = canonicalRoot.begin();
  auto f = canonicalFile.begin();
  for (; r != canonicalRoot.end(); ++r, ++f)
    if (f == canonicalFile.end() || *r != *f) return false;
  return true;
}

void Refuse(std::string_view path) { Log::W("Resources: refused a path outside the data folder: {0}", path); }

enum class Found { Yes, Missing, Refused };

// First existing regular file among path + extension, as its canonical path inside the root.
Found Find(std::string_view path, const std::vector<std::string_view>& extensions, fs::path& out) {
  if (!Acceptable(path)) return Found::Refused;
  std::error_code ec;
  fs::path root = fs::canonical(RootDir(), ec);
  // A root that does not exist counts as a missing resource, so it gives no warning.
  if (ec) return Found::Missing;
  bool refused = false;
  for (auto ext : extensions) {
    // The extension is appended, never swapped: "a.b" with ".json" looks for "a.b.json".
    fs::path candidate = root / (std::string(path) + std::string(ext));
    fs::path real = fs::canonical(candidate, ec);
    // canonical fails when the file does not exist, which simply moves on to the next extension.
    if (ec) continue;
    if (!Inside(root, real)) {
      refused = true;  // a link out of the root; a later extension may still be a proper file
      continue;
    }
    if (!fs::is_regular_file(real, ec)) continue;
    out = real;
    return Found::Yes;
  }
  // Reached only when no extension gave a usable file; one link out of the root is then enough to
  // report a refusal.
  return refused ? Found::Refused : Found::Missing;
}

std::optional<fs::path> Locate(std::string_view path, const std::vector<std::string_view>& extensions) {
  fs::path file;
  switch (Find(path, extensions, file)) {
    case Found::Yes: return file;
    case Found::Refused: Refuse(path); return std::nullopt;
    case Found::Missing: return std::nullopt;
  }
  return std::nullopt;
}

template <class Container>
std::optional<Container> ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // Bytes are copied unchanged in binary mode; for a uint8_t container a char of -1 becomes 255.
  // An empty file gives an empty container, not none.
  Container data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return data;
}

}  // namespace

void Resources::SetRoot(const std::string& dir) { RootDir() = dir; }

const std::string& Resources::Root() { return RootDir(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Locate(path, {".json", ".txt", ".csv", ""});
  if (!file) return std::nullopt;
  return ReadWhole<std::string>(*file);
}

std::optional<std::vector<uint8_t>> Resources::LoadBinary(std::string_view path) {
  auto file = Locate(path, {"", ".bytes"});
  if (!file) return std::nullopt;
  return ReadWhole<std::vector<uint8_t>>(*file);
}

std::optional<std::string> Resources::ResolveFile(std::string_view path,
                                                  std::initializer_list<std::string_view> extensions) {
  auto file = Locate(path, std::vector<std::string_view>(extensions));
  if (!file) return std::nullopt;
  return file->string();
}

std::optional<std::string> Resources::ResolveFile(std::string_view path, const std::vector<std::string>& extensions) {
  std::vector<std::string_view> views(extensions.begin(), extensions.end());
  auto file = Locate(path, views);
  if (!file) return std::nullopt;
  return file->string();
}

}  // namespace engine

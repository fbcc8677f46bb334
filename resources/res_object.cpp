/*
 * Sorts file contents into resource kinds by suffix and serves them out of a zip archive.
 * LoadFromFile builds a bundle once the archive has opened, and the constructor lists the entries
 * that are files. LoadAsset then turns a name into an entry with FindEntry, reads it and passes
 * the bytes to FromFile.
 */
#include "resources/res_object.h"

#include <cctype>

#include "resources/path_helper.h"
#include "resources/zip_reader.h"

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
  // can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Suffix(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/readme" gives "", while "a/B.PNG" gives
  // ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(name.substr(dot));
}

}  // namespace

std::unique_ptr<ResObject> ResObject::FromFile(const std::string& entryName, std::vector<uint8_t> contents) {
  std::string s = Suffix(entryName);
  Kind kind = Kind::Bytes;
  if (s == ".txt" || s == ".json" || s == ".csv" || s == ".xml") kind = Kind::Text;
  else if (s == ".png" || s == ".jpg" || s == ".jpeg") kind = Kind::Texture;
  else if (s == ".wav" || s == ".ogg" || s == ".mp3") kind = Kind::AudioClip;
  else if (s == ".shader") kind = Kind::Shader;
  else if (s == ".scene") kind = Kind::Scene;
  auto obj = std::make_unique<ResObject>(kind, PathHelper::FullAssetPath2Name(entryName));
  // The text is copied before the next line moves the contents away.
  if (kind == Kind::Text || kind == Kind::Shader) obj->text.assign(contents.begin(), contents.end());
  obj->bytes = std::move(contents);
  return obj;
}

// The base is initialised before the members, so path is still whole when the short name is taken
// from it.
AssetBundle::AssetBundle(std::string path, std::unique_ptr<ZipReader> zip)
    : ResObject(Kind::Bundle, PathHelper::FullAssetPath2Name(path)), m_Path(std::move(path)), m_Zip(std::move(zip)) {
  for (const std::string& e : m_Zip->EntryNames()) {
    if (!e.empty() && e.back() != '/') m_Entries.push_back(e);
  }
}

AssetBundle::~AssetBundle() = default;

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  auto zip = std::make_unique<ZipReader>(path);
  if (!zip->ok()) return nullptr;
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<AssetBundle>(new AssetBundle(path, std::move(zip)));
}

std::string AssetBundle::FindEntry(const std::string& name) const {
  std::string want = Lower(name);
  for (const std::string& e : m_Entries) {
    if (Lower(e) == want) return e;
  }
  // Short names are tried only after every full entry name has failed, so a full match wins; among
  // equal short names the first listed entry is taken.
  for (const std::string& e : m_Entries) {
    if (Lower(PathHelper::FullAssetPath2Name(e)) == want) return e;
  }
  return "";
}

bool AssetBundle::Contains(const std::string& name) const { return !FindEntry(name).empty(); }

std::unique_ptr<ResObject> AssetBundle::LoadAsset(const std::string& name) const {
  std::string entry = FindEntry(name);
  if (entry.empty()) return nullptr;
  auto bytes = m_Zip->Read(entry);
  if (!bytes) return nullptr;
  return ResObject::FromFile(entry, std::move(*bytes));
}

#pragma once
// What a resource holds once loaded: the framework's stand-ins for engine objects (bundles, the
// assets in them, textures, sprites, texts, audio clips, raw bytes, shaders, scenes).
//
// A bundle file is a zip archive (see resources/BUNDLES.md); its assets are the archive's file
// entries, found by entry name or by their short name (file name without suffix), ignoring case.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZipReader;

class ResObject {
 public:
  enum class Kind { Bundle, Bytes, Text, Texture, Sprite, AudioClip, Shader, Scene };
  explicit ResObject(Kind kind, std::string name) : m_Kind(kind), m_Name(std::move(name)) {}
  virtual ~ResObject() = default;

  Kind kind() const { return m_Kind; }
  const std::string& name() const { return m_Name; }

  std::vector<uint8_t> bytes;  // the encoded contents (image, sound, raw bytes, shader source)
  std::string text;            // Text assets and shader sources
  float pivotX = 0, pivotY = 0;  // sprites
  bool isSupported = true;       // shaders: whether this device can use it

  // Picks the kind from the file's suffix: .txt .json .csv .xml -> Text, .png .jpg .jpeg -> Texture,
  // .wav .ogg .mp3 -> AudioClip, .shader -> Shader, .scene -> Scene, else Bytes.
  static std::unique_ptr<ResObject> FromFile(const std::string& entryName, std::vector<uint8_t> contents);

 private:
  Kind m_Kind;
  std::string m_Name;
};

class AssetBundle : public ResObject {
 public:
  // None when the file is not a readable archive.
  static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path);
  ~AssetBundle() override;

  std::vector<std::string> GetAllAssetNames() const { return m_Entries; }
  bool Contains(const std::string& name) const;
  // A new object for the asset, or none.
  std::unique_ptr<ResObject> LoadAsset(const std::string& name) const;
  const std::string& path() const { return m_Path; }

 private:
  AssetBundle(std::string path, std::unique_ptr<ZipReader> zip);
  std::string FindEntry(const std::string& name) const;
  std::string m_Path;
  std::unique_ptr<ZipReader> m_Zip;
  std::vector<std::string> m_Entries;  // file entries only
};

#pragma once
// One package of bundles: what one configuration file holds, with the asset look-up built from it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/ab_unit.h"
#include "resources/nrbf.h"

namespace DAdodaDuda {

class AssetDataPackage {
 public:
  // The contents of a configuration file.
  struct SerializeData {
    std::string m_Key;
    std::vector<ABUnit> m_ABUnitArray;
    std::vector<AssetData> m_AssetDataArray;
    int64_t m_BuildTime = 0;

    const std::string& key() const { return m_Key; }
    void key(std::string v) { m_Key = std::move(v); }
    const std::vector<ABUnit>& abUnitArray() const { return m_ABUnitArray; }
    void abUnitArray(std::vector<ABUnit> v) { m_ABUnitArray = std::move(v); }
    const std::vector<AssetData>& assetDataArray() const { return m_AssetDataArray; }
    void assetDataArray(std::vector<AssetData> v) { m_AssetDataArray = std::move(v); }
    int64_t buildTime() const { return m_BuildTime; }
    void buildTime(int64_t v) { m_BuildTime = v; }

    // The object stream of the file, and back. FromDocument gives none when the root object is not
    // a SerializeData of the shape ToDocument writes (members are found by name).
    nrbf::Document ToDocument() const;
    static std::optional<SerializeData> FromDocument(const nrbf::Document& doc);
  };

  AssetDataPackage() = default;
  AssetDataPackage(std::string key, std::string exportPath, int64_t buildTime);
  // A package from a file's contents; folderPath is prefixed to bundle names by GetABPath.
  AssetDataPackage(const SerializeData& data, std::string folderPath);

  void Reset();
  // -1 for an empty name; the existing bundle's index when an asset entry of that name exists.
  int32_t AddABName(const std::string& name, const std::vector<std::string>& depends, const std::string& md5, int32_t fileSize, int64_t buildTime);
  bool AddAssetData(const AssetData& data);
  const AssetData* GetAssetData(const std::string& name) const;
  int32_t GetABIndex(const std::string& name) const;
  bool GetABName(const std::string& assetName, int32_t index, std::string& result) const;
  bool GetABPath(const std::string& assetName, std::string& result) const;
  // The bundle of that asset name (bundles are assets of their own name), or none.
  ABUnit* GetABUnit(const std::string& assetName);
  const ABUnit* GetABUnit(const std::string& assetName) const;
  std::vector<ABUnit>& GetAllABUnit() { return m_ABUnitArray; }
  const std::vector<ABUnit>& GetAllABUnit() const { return m_ABUnitArray; }
  bool GetABDepends(const std::string& abName, std::vector<std::string>& result) const;
  // Replaces the contents with those of the configuration file; false when it cannot be read.
  bool LoadFromFile(const std::string& path);
  SerializeData GetSerializeData() const;
  bool Save(const std::string& outFolder) const;
  void Dump() const;

  const std::string& key() const { return m_Key; }
  int64_t buildTime() const { return m_BuildTime; }
  const std::string& exportPath() const { return m_ExportPath; }
  const std::string& folderPath() const { return m_FolderPath; }
  // Asset entries in the order they were added.
  const std::vector<AssetData>& assetDataList() const { return m_AssetDataList; }

  std::string m_Key;
  int64_t m_BuildTime = 0;
  std::string m_ExportPath;
  std::string m_FolderPath;
  std::vector<ABUnit> m_ABUnitArray;

 private:
  std::vector<AssetData> m_AssetDataList;                     // the map's order
  std::unordered_map<std::string, size_t> m_AssetDataMap;     // lower-cased name -> entry
};

std::string ToLower(std::string s);

}  // namespace DAdodaDuda

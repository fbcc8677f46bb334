#pragma once
// The catalogue of bundles: every loaded package, and the packages of the current language that
// look-ups search (last loaded first).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/asset_data_package.h"
#include "support/t_singleton.h"

namespace DAdodaDuda {

class AssetDataTable : public TSingleton<AssetDataTable> {
 public:
  void Reset();
  void SwitchLanguage(const std::string& key);
  void LoadPackageFromFile(const std::string& path);
  void Save(const std::string& outFolder) const;
  void Dump() const;

  // -1 for an empty name or key. The package of the name's key is made when missing.
  int32_t AddABName(const std::string& name, const std::vector<std::string>& depends, const std::string& md5, int32_t fileSize,
                    int64_t buildTime, AssetDataPackage** package = nullptr);
  bool AddAssetData(const std::string& key, const AssetData& data);
  AssetDataPackage* GetAssetDataPackage(const std::string& key);
  const AssetData* GetAssetData(const std::string& assetName) const;
  // The same look-up without the warning of a miss.
  const AssetData* FindAssetData(const std::string& assetName) const;
  std::string GetABName(const std::string& assetName, int32_t index) const;
  std::string GetABPath(const std::string& assetName) const;
  std::vector<std::string> GetAllDependenciesByUrl(const std::string& url) const;
  ABUnit* GetABUnit(const std::string& name);
  const ABUnit* GetABUnit(const std::string& name) const;
  std::vector<ABUnit*> GetAllABUnit();
  // Package key and path of a bundle name: the package folder, with the language or variant of
  // the special folders "i18res" and "subres" ("ui/i18res/en/menu" -> "ui/i18res/[en]", "ui/i18res/en").
  static void GetPackageKeyFromABName(const std::string& name, std::string& key, std::string& path);

  const std::vector<AssetDataPackage*>& activeAssetDataPackages() const { return m_ActiveAssetDataPackages; }
  std::vector<AssetDataPackage*> allAssetDataPackages() const;

 private:
  void AddPackage(std::unique_ptr<AssetDataPackage> package);

  std::vector<AssetDataPackage*> m_ActiveAssetDataPackages;
  std::vector<std::unique_ptr<AssetDataPackage>> m_AllAssetDataPackages;
};

class ABUnitHelper {
 public:
  // The bundles of newData (all packages, last to first) that are missing in oldData (when addNew)
  // or newer there with a different checksum. Empty when either table is missing.
  static std::vector<ABUnit> CalculateLateList(const AssetDataTable* oldData, const AssetDataTable* newData, bool addNew);
};

}  // namespace DAdodaDuda

#pragma once
// One updatable package and the server addresses updates come from (settings of the application,
// empty until it sets them).
#include <string>
#include <vector>

class ResUpdateConfig {
 public:
  static inline std::string RES_WEB_URL;  // base address of single files
  static inline std::string ZIP_WEB_URL;  // base address of package archives
};

class ResPackage {
 public:
  ResPackage() = default;
  ResPackage(std::string packageName, std::string relativePath) : m_PackageName(std::move(packageName)), m_RelativePath(std::move(relativePath)) {}

  std::string m_PackageName;  // package path, folder/name
  std::string m_RelativePath; // folder prefix inside the resource folders
  std::vector<std::string> m_UpdateBlackList;

  std::vector<std::string>& updateBlackList() { return m_UpdateBlackList; }
  std::string configFile() const;
  const std::string& zipFileName() const;
  std::string zipUrl() const { return ResUpdateConfig::ZIP_WEB_URL + zipFileName(); }
  std::string relativeLocalParentFolder() const;
  std::string relativeLocalPackageFolder() const { return m_RelativePath + m_PackageName; }
  std::string GetABLocalRelativePath(const std::string& abName) const { return m_RelativePath + abName; }
  std::string GetAssetUrl(const std::string& assetName) const { return ResUpdateConfig::RES_WEB_URL + assetName; }

 private:
  mutable std::string m_ZipFileName;  // computed once
};

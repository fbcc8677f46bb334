/*
 * Derives a package's relative paths and archive name from its folder prefix and package name.
 */
#include "resources/res_package.h"

#include "resources/project_path_config.h"

std::string ResPackage::configFile() const { return m_RelativePath + m_PackageName + "/" + ProjectPathConfig::abConfigfileName(); }

const std::string& ResPackage::zipFileName() const {
  // Kept after the first call, so later changes to m_PackageName have no effect; "ui/main" gives
  // "ui_main.zip".
  if (m_ZipFileName.empty()) {
    std::string name = m_PackageName;
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    m_ZipFileName = name + ".zip";
  }
  return m_ZipFileName;
}

std::string ResPackage::relativeLocalParentFolder() const {
  // The slash is kept: "ui/main" adds "ui/", "main" adds nothing.
  size_t slash = m_PackageName.rfind('/');
  return m_RelativePath + (slash == std::string::npos ? std::string() : m_PackageName.substr(0, slash + 1));
}

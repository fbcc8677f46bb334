#pragma once
// The project path configuration: where bundles and tables live, relative to the shipped-data and
// persistent roots. A record in the resource folder ("Config/ProjectConfig", else
// "Config/DefaultProjectConfig"); when neither exists the initial values below are used.
#include <string>

#include "engine/json_mapper.h"

class ProjectPathConfig {
 public:
  static constexpr const char* PROJECT_CONFIG_PATH = "Resources/Config/ProjectConfig";
  static constexpr const char* DEFAULT_PROJECT_CONFIG_PATH = "Resources/Config/DefaultProjectConfig";
  static constexpr const char* DEFAULT_APP_CONFIG_PATH = "Resources/Config/DefaultAppConfig";
  // The project's shipped-data folder, relative to the source tree, as the export tools see it.
  static constexpr const char* PROJECT_SHIPPED_DATA_FOLDER = "data";
  static std::string DEFAULT_TABLE_EXPORT_PATH() { return std::string(PROJECT_SHIPPED_DATA_FOLDER) + "/config"; }

  std::string m_AppConfigPath = "Resources/Config/AppConfig";
  std::string m_UIRootPath = "Resources/UI/UIRoot";
  std::string m_ABRelativePath = "Assets/";
  std::string m_ExportABConfigFile = "asset_bindle_config.bin";
  std::string m_TableFolder = "config/";
  std::string m_ProjectToolsFolder = "/../../../Tools/";

  void Map(engine::JsonMapper& m);

  // The loaded configuration (loaded on first use); the initial values when none could be loaded.
  static ProjectPathConfig& S();
  // Loads the configuration from the resource folder; none when neither record exists.
  static ProjectPathConfig* LoadInstance();
  static void Reset();
  // "Resources/Config/X" -> "Config/X".
  static std::string ResourcesPath2Path(const std::string& path);

  static std::string appConfigPath() { return S().m_AppConfigPath; }
  static std::string uiRootPath() { return S().m_UIRootPath; }
  static std::string tableFolder() { return S().m_TableFolder; }
  static std::string abRelativePath() { return S().m_ABRelativePath; }
  static std::string abConfigfileName() { return S().m_ExportABConfigFile; }
  static std::string exportRootFolder();
  static std::string absExportRootFolder();
  static std::string projectToolsFolder();

  static std::string ABName2Url(const std::string& name);
  static std::string ABName2ExterUrl(const std::string& name);
  static std::string ABUrl2Name(const std::string& url);
};

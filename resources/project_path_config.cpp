/*
 * Loads the path settings from a JSON record, falling back to a second record and then to the
 * initial values, and builds bundle paths from them. The bundle path methods read the settings
 * through S(), which loads on first use, so they need no setup call.
 */
#include "resources/project_path_config.h"

#include <memory>

#include "engine/resources.h"
#include "resources/file_path.h"
#include "resources/log.h"

namespace {

// loaded stays null when neither record was found; tried then keeps S() from searching again on
// every call until Reset.
struct State {
  std::unique_ptr<ProjectPathConfig> loaded;
  bool tried = false;
  ProjectPathConfig defaults;
};

State& St() {
  static State s;
  return s;
}

}  // namespace

void ProjectPathConfig::Map(engine::JsonMapper& m) {
  m.Field("m_AppConfigPath", m_AppConfigPath);
  m.Field("m_UIRootPath", m_UIRootPath);
  m.Field("m_ABRelativePath", m_ABRelativePath);
  m.Field("m_ExportABConfigFile", m_ExportABConfigFile);
  m.Field("m_TableFolder", m_TableFolder);
  m.Field("m_ProjectToolsFolder", m_ProjectToolsFolder);
}

std::string ProjectPathConfig::ResourcesPath2Path(const std::string& path) {
  // Drops the 10 characters of "Resources/" by count, without comparing them, so the argument must
  // start with that folder; shorter strings come back unchanged.
  return path.size() >= 10 ? path.substr(10) : path;
}

ProjectPathConfig* ProjectPathConfig::LoadInstance() {
  State& s = St();
  s.tried = true;
  auto attempt = [&](const char* constant) -> bool {
    auto config = std::make_unique<ProjectPathConfig>();
    auto r = engine::Resources::LoadJson(ResourcesPath2Path(constant), *config);
    if (!r) return false;
    // A record that is found but reports an error is still adopted after the warning, and the
    // default record is not tried.
    if (!r->ok()) DAdodaDuda::Log::W("Project Config " + ResourcesPath2Path(constant) + ": " + r->error);
    s.loaded = std::move(config);
    return true;
  };
  if (attempt(PROJECT_CONFIG_PATH)) return s.loaded.get();
  DAdodaDuda::Log::W("Not Find Project Config File, Try Load Default Config.");
  if (attempt(DEFAULT_PROJECT_CONFIG_PATH)) return s.loaded.get();
  DAdodaDuda::Log::E("Not Find Default Project Config File!");
  return nullptr;
}

ProjectPathConfig& ProjectPathConfig::S() {
  State& s = St();
  if (!s.loaded && !s.tried) LoadInstance();
  return s.loaded ? *s.loaded : s.defaults;
}

void ProjectPathConfig::Reset() {
  State& s = St();
  // Destroys the loaded object, so a reference S() gave to it must not be used afterwards.
  s.loaded.reset();
  s.tried = false;
}

std::string ProjectPathConfig::exportRootFolder() {
  return std::string(PROJECT_SHIPPED_DATA_FOLDER) + "/" + S().m_ABRelativePath;
}

std::string ProjectPathConfig::absExportRootFolder() { return FilePath::shippedDataPath() + S().m_ABRelativePath; }

std::string ProjectPathConfig::projectToolsFolder() { return FilePath::shippedDataPath() + S().m_ProjectToolsFolder; }

std::string ProjectPathConfig::ABName2Url(const std::string& name) {
  return FilePath::GetResPathInPersistentOrStream(S().m_ABRelativePath + name);
}

std::string ProjectPathConfig::ABName2ExterUrl(const std::string& name) {
  return FilePath::persistentDataPath4Res() + S().m_ABRelativePath + name;
}

std::string ProjectPathConfig::ABUrl2Name(const std::string& url) {
  // With the initial value "Assets/", the shipped root followed by "Assets/ui/a" gives "ui/a"; a
  // url under neither root is returned whole.
  std::string prefix = FilePath::shippedDataPath() + S().m_ABRelativePath;
  if (url.compare(0, prefix.size(), prefix) == 0) return url.substr(prefix.size());
  // Bundles installed by updates live under the persistent folder; their names come out the same.
  std::string persistent = FilePath::persistentDataPath() + "Res/" + S().m_ABRelativePath;
  if (url.compare(0, persistent.size(), persistent) == 0) return url.substr(persistent.size());
  return url;
}

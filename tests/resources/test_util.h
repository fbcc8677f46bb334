#pragma once
// Shared pieces of the resource service's tests: a scratch folder that the service's folders point
// into, frame stepping with a real-time bound, and small file helpers.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/preferences.h"
#include "engine/scene.h"
#include "resources/asset_data_table.h"
#include "resources/file_mgr.h"
#include "resources/file_path.h"
#include "resources/project_path_config.h"
#include "resources/res_downloader.h"

namespace restest {

inline std::string MakeTempDir(const std::string& tag) {
  static std::mt19937_64 rng(std::random_device{}());
  auto dir = std::filesystem::temp_directory_path() / ("mahjong_res_" + tag + "_" + std::to_string(rng()));
  std::filesystem::create_directories(dir);
  return dir.generic_string();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Steps the scene until the condition holds or the real time runs out; true when it held.
inline bool StepUntil(engine::Scene& scene, const std::function<bool()>& done, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    scene.Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The service's folders inside a fresh scratch folder, a fresh table and a current scene.
class ServiceFolders {
 public:
  explicit ServiceFolders(const std::string& tag) : root(MakeTempDir(tag)) {
    persistent = root + "/persistent/";
    shipped = root + "/shipped/";
    std::filesystem::create_directories(persistent);
    std::filesystem::create_directories(shipped);
    FilePath::SetPersistentDataPath(persistent);
    FilePath::SetShippedDataPath(shipped);
    FileMgr::Instance().SetApplicationPackage("");
    engine::Preferences::ResetForTests();
    ProjectPathConfig::Reset();
    DAdodaDuda::AssetDataTable::ResetInstance();
    ResDownloader::Instance().Clear();
  }
  ~ServiceFolders() {
    ResDownloader::Instance().Clear();
    FilePath::SetPersistentDataPath("");
    FilePath::SetShippedDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string root, persistent, shipped;
};

}  // namespace restest

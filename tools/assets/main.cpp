// mahjong-assets: builds an update package from a folder, and checks or updates a resource folder
// against a server, the way a designer or an operator uses the resource service.
//
//   mahjong-assets build SRC OUT [--shipped]
//       Every folder two levels below SRC (SRC/ui/main/...) becomes the bundle ui/main, a zip of the
//       files below it. Writes the bundles, each package's configuration file and a readable list
//       of its bundles (bundles.txt, one "name:md5:size:build time" line each). The server layout
//       (default) puts the bundles at OUT/<bundle> and the configurations at OUT/Assets/<package>/;
//       --shipped puts everything under OUT/Assets/, as the shipped data folder holds it.
//   mahjong-assets check  --url URL --dir DIR [--shipped DIR] [--package NAME]...
//   mahjong-assets update --url URL --dir DIR [--shipped DIR] [--package NAME]... [--rounds N]
//       DIR is the persistent data folder (bundles go to DIR/Res/Assets/); URL is the base address
//       of single files. Without --package every package of the shipped folder is checked.
//   mahjong-assets fetch URL FILE
//       One resumable download (FILE.temp is kept when it fails and resumed next time).
//   mahjong-assets serve DIR [--port N]
//       Serves DIR on 127.0.0.1 (byte ranges included) until stopped: a local server to try
//       packages against.
//
// Exit codes: 0 done (check: up to date), 10 check: an update is available, 1 failure, 2 usage.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "resources/asset_data_table.h"
#include "resources/file_path.h"
#include "resources/http_downloader_mgr.h"
#include "resources/log.h"
#include "resources/md5.h"
#include "resources/path_helper.h"
#include "resources/project_path_config.h"
#include "resources/res_mgr.h"
#include "resources/res_update_mgr.h"
#include "resources/zip_reader.h"

namespace fs = std::filesystem;
using DAdodaDuda::AssetData;
using DAdodaDuda::AssetDataTable;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mahjong-assets build SRC OUT [--shipped]\n"
               "       mahjong-assets check  --url URL --dir DIR [--shipped DIR] [--package NAME]...\n"
               "       mahjong-assets update --url URL --dir DIR [--shipped DIR] [--package NAME]... [--rounds N]\n"
               "       mahjong-assets fetch URL FILE\n"
               "       mahjong-assets serve DIR [--port N]\n");
  return 2;
}

std::string Human(double bytes) {
  const char* units[] = {"B", "KiB", "MiB", "GiB"};
  int u = 0;
  while (bytes >= 1024 && u < 3) {
    bytes /= 1024;
    ++u;
  }
  return engine::Format("{0:F1} {1}", bytes, units[u]);
}

// One progress line, redrawn in place.
class Progress {
 public:
  void Show(double done, double total) {
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100) && done < total) return;
    last_ = now;
    double secs = std::chrono::duration<double>(now - start_).count();
    double frac = total > 0 ? std::min(1.0, done / total) : 0;
    int bars = static_cast<int>(frac * 30);
    std::fprintf(stderr, "\r[%s%s] %3d%%  %s / %s  %s/s   ", std::string(bars, '#').c_str(), std::string(30 - bars, ' ').c_str(),
                 static_cast<int>(frac * 100), Human(done).c_str(), Human(total).c_str(), Human(secs > 0 ? done / secs : 0).c_str());
    std::fflush(stderr);
    shown_ = true;
  }
  void End() {
    if (shown_) std::fprintf(stderr, "\n");
    shown_ = false;
  }
  double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_{};
  bool shown_ = false;
};

int Build(const std::string& src, const std::string& out, bool shipped) {
  if (!fs::is_directory(src)) {
    std::fprintf(stderr, "mahjong-assets: %s is not a folder\n", src.c_str());
    return 1;
  }
  AssetDataTable table;
  int64_t now = DAdodaDuda::NowTicks();
  std::string bundleRoot = FilePath::WithSlash(out) + (shipped ? "Assets/" : "");
  int bundles = 0, assets = 0;
  std::vector<fs::path> packages;
  for (const auto& e : fs::directory_iterator(src)) {
    if (e.is_directory()) packages.push_back(e.path());
  }
  std::sort(packages.begin(), packages.end());
  for (const fs::path& pkg : packages) {
    std::vector<fs::path> folders;
    for (const auto& e : fs::directory_iterator(pkg)) {
      if (e.is_directory()) folders.push_back(e.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
      std::string name = pkg.filename().string() + "/" + folder.filename().string();
      if (!PathHelper::IsSafeRelativeName(name)) {
        std::fprintf(stderr, "mahjong-assets: skipping %s: not a usable bundle name\n", name.c_str());
        continue;
      }
      std::vector<std::string> files;
      for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(fs::relative(e.path(), src).generic_string());
      }
      std::sort(files.begin(), files.end());
      std::string file = bundleRoot + name;
      ZipWriter zip(file);
      for (const auto& f : files) {
        if (!zip.AddFile(f, FilePath::WithSlash(src) + f)) {
          std::fprintf(stderr, "mahjong-assets: %s\n", zip.error().c_str());
          return 1;
        }
      }
      if (!zip.Close()) {
        std::fprintf(stderr, "mahjong-assets: %s\n", zip.error().c_str());
        return 1;
      }
      auto md5 = Md5::OfFile(file);
      auto size = fs::file_size(file);
      if (!md5 || size > INT32_MAX) {
        std::fprintf(stderr, "mahjong-assets: cannot read back %s\n", file.c_str());
        return 1;
      }
      DAdodaDuda::AssetDataPackage* p = nullptr;
      int32_t index = table.AddABName(name, {}, *md5, static_cast<int32_t>(size), now, &p);
      for (const auto& f : files) {
        if (p && p->AddAssetData(AssetData(PathHelper::FullAssetPath2Name(f), index, 1))) ++assets;
      }
      ++bundles;
    }
  }
  std::string configRoot = FilePath::WithSlash(out) + "Assets/";
  for (auto* p : table.allAssetDataPackages()) {
    p->m_BuildTime = now;
    if (!p->Save(configRoot)) return 1;
    std::string list = configRoot + p->exportPath() + "/bundles.txt";
    std::FILE* fl = std::fopen(list.c_str(), "w");
    if (!fl) return 1;
    for (const auto& u : p->GetAllABUnit()) std::fprintf(fl, "%s:%s:%d:%lld\n", u.abName.c_str(), u.md5.c_str(), u.fileSize, static_cast<long long>(u.buildTime));
    std::fclose(fl);
  }
  std::printf("built %d bundles with %d assets in %zu packages under %s\n", bundles, assets, table.allAssetDataPackages().size(), out.c_str());
  return 0;
}

struct ServiceOptions {
  std::string url, dir, shipped;
  std::vector<std::string> packages;
  int rounds = 3;
};

// Runs the frame loop until done() holds, drawing the progress of the update manager.
template <class F>
void RunFrames(engine::Scene& scene, F done, Progress* progress) {
  while (!done()) {
    scene.Step(1.0f / 60);
    if (progress) {
      auto& mgr = ResUpdateMgr::Instance();
      if (mgr.needUpdateFileSize() > 0) progress->Show(static_cast<double>(mgr.alreadyUpdateFileSize()), mgr.needUpdateFileSize());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int CheckOrUpdate(const ServiceOptions& o, bool update) {
  if (o.url.empty() || o.dir.empty()) return Usage();
  engine::Log::SetLevel(engine::LogLevel::Warning);
  FilePath::SetPersistentDataPath(o.dir);
  if (!o.shipped.empty()) FilePath::SetShippedDataPath(o.shipped);
  ResUpdateConfig::RES_WEB_URL = FilePath::WithSlash(o.url);
  ResPackageHandler::s_MaxUpdateRounds = o.rounds;
  engine::Scene scene("mahjong-assets");
  scene.MakeCurrent();
  ResMgr* mgr = ResMgr::Instance();
  if (!mgr) return 1;
  std::vector<std::string> names = o.packages;
  if (names.empty()) {
    for (auto* p : AssetDataTable::Instance().allAssetDataPackages()) names.push_back(p->key());
  }
  if (names.empty()) {
    std::fprintf(stderr, "mahjong-assets: no package to check (give --package or --shipped)\n");
    return 1;
  }
  auto& updates = ResUpdateMgr::Instance();
  for (const auto& n : names) updates.AddPackage(ResPackage(n, ProjectPathConfig::abRelativePath()));
  bool checked = false, need = false;
  updates.CheckUpdate([&](bool n) {
    checked = true;
    need = n;
  });
  RunFrames(scene, [&] { return checked; }, nullptr);
  if (!updates.checkSucceeded()) {
    std::fprintf(stderr, "mahjong-assets: the check failed: a package's configuration could not be fetched from %s\n", o.url.c_str());
    return 1;
  }
  std::printf("%d file(s), %s to update\n", updates.needUpdateFileCount(), Human(updates.needUpdateFileSize()).c_str());
  if (!update) return need ? 10 : 0;
  if (!need) return 0;
  bool finished = false, ok = false;
  Progress progress;
  updates.StartUpdate([&](bool r) {
    finished = true;
    ok = r;
  });
  RunFrames(scene, [&] { return finished; }, &progress);
  progress.Show(updates.needUpdateFileSize(), updates.needUpdateFileSize());
  progress.End();
  std::printf("%s: %d file(s), %s in %.2f s\n", ok ? "updated" : "update failed, the installed package stays in use",
              updates.alreadyUpdateFileCount(), Human(static_cast<double>(updates.alreadyUpdateFileSize())).c_str(), progress.Seconds());
  return ok ? 0 : 1;
}

int Fetch(const std::string& url, const std::string& file) {
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::Scene scene("mahjong-assets");
  scene.MakeCurrent();
  HttpDownloaderMgr* d = HttpDownloaderMgr::Instance();
  bool done = false, ok = false;
  double total = 0, got = 0;
  Progress progress;
  std::string error;
  if (!d->AddDownloadTask(
          url, file, [&](int32_t n, int32_t t) {
            got = n;
            total = t;
          },
          [&](const std::string& e) {
            error = e;
            done = true;
          },
          [&](const std::string&, int32_t n, int32_t t) {
            got = n;
            total = t;
            ok = done = true;
          },
          [&](int32_t t) { total = t; })) {
    return 1;
  }
  while (!done) {
    scene.Step(1.0f / 60);
    progress.Show(got, total);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  progress.End();
  if (!ok) {
    std::fprintf(stderr, "mahjong-assets: %s\n", error.c_str());
    return 1;
  }
  std::printf("fetched %s in %.2f s (%s/s)\n", Human(got).c_str(), progress.Seconds(), Human(got / std::max(progress.Seconds(), 1e-6)).c_str());
  return 0;
}

int Serve(const std::string& dir, int port) {
  httplib::Server svr;
  if (!svr.set_mount_point("/", dir)) {
    std::fprintf(stderr, "mahjong-assets: cannot serve %s\n", dir.c_str());
    return 1;
  }
  int bound = port > 0 ? (svr.bind_to_port("127.0.0.1", port) ? port : -1) : svr.bind_to_any_port("127.0.0.1");
  if (bound <= 0) {
    std::fprintf(stderr, "mahjong-assets: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("serving %s at http://127.0.0.1:%d/\n", dir.c_str(), bound);
  std::fflush(stdout);
  return svr.listen_after_bind() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  // The command works with the path configuration's initial values unless the resource folder
  // has one; saying so on every run would only be noise.
  DAdodaDuda::Log::mLogLevel = DAdodaDuda::LogLevel::None;
  ProjectPathConfig::S();
  DAdodaDuda::Log::mLogLevel = DAdodaDuda::LogLevel::Warning;
  engine::Log::SetLevel(engine::LogLevel::Warning);
  const std::string cmd = args[0];
  if (cmd == "build") {
    if (args.size() < 3 || args.size() > 4 || (args.size() == 4 && args[3] != "--shipped")) return Usage();
    return Build(args[1], args[2], args.size() == 4);
  }
  if (cmd == "serve") {
    if (args.size() == 2) return Serve(args[1], 0);
    if (args.size() == 4 && args[2] == "--port") {
      try {
        return Serve(args[1], std::stoi(args[3]));
      } catch (...) {
        return Usage();
      }
    }
    return Usage();
  }
  if (cmd == "fetch") {
    if (args.size() != 3) return Usage();
    return Fetch(args[1], args[2]);
  }
  if (cmd == "check" || cmd == "update") {
    ServiceOptions o;
    for (size_t i = 1; i < args.size(); ++i) {
      auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) return false;
        out = args[++i];
        return true;
      };
      std::string v;
      if (args[i] == "--url" && value(o.url)) continue;
      if (args[i] == "--dir" && value(o.dir)) continue;
      if (args[i] == "--shipped" && value(o.shipped)) continue;
      if (args[i] == "--package" && value(v)) {
        o.packages.push_back(v);
        continue;
      }
      if (args[i] == "--rounds" && value(v)) {
        try {
          o.rounds = std::max(1, std::stoi(v));
        } catch (...) {
          return Usage();
        }
        continue;
      }
      return Usage();
    }
    return CheckOrUpdate(o, cmd == "update");
  }
  return Usage();
}

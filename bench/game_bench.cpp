// The whole game: a cold start to the end of the first frame (catalogue, player document, every
// screen, the board, services, sound, the first frame's start-up and draw), and one frame of the
// play screen with the HUD over a settled 144-tile board.
//
// With a display (Xvfb included) the frames are drawn by SDL's renderer in a real window (with
// SDL_VIDEODRIVER=offscreen too: SDL's software renderer off screen); without one the headless
// backend runs them. Figures: real time for the start; for a frame the main thread's CPU, and the
// counters thread_ms / process_ms (the median frame's CPU of the main thread / of the whole process,
// where a software GL does its drawing in threads of its own) and thread_mean_ms / process_mean_ms
// (the means, which count the frame in sixty that shows the clock's new second).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game/game_scene.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/d_level.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/app_options.h"
#include "engine/application.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "player/storing_data.h"
#include "screens/ui_manager.h"

namespace {

namespace fs = std::filesystem;

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

const char* PathLabel() {
  if (!HaveDisplay()) return "headless";
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver ? "off screen" : "window";
}

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// CPU of each frame, main thread and whole process, reported as medians and means.
struct FrameCpu {
  std::vector<double> thread, process;

  template <class F>
  void Measure(F&& frame) {
    double t0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    frame();
    thread.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - t0);
    process.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
  }
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  }
  static double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
  }
  void Report(benchmark::State& state) const {
    state.counters["thread_ms"] = Median(thread);
    state.counters["process_ms"] = Median(process);
    state.counters["thread_mean_ms"] = Mean(thread);
    state.counters["process_mean_ms"] = Mean(process);
    state.counters["frames"] = static_cast<double>(thread.size());
  }
};

std::unique_ptr<engine::Application> StartGame(const fs::path& profile) {
  engine::AppOptions options;
  options.profileDir = profile.string();
  options.dataDir = MAHJONG_DEFAULT_DATA_DIR;
  options.seed = 5;
  options.windowWidth = 750;
  options.windowHeight = 1334;
  options.headless = !HaveDisplay();
  std::unique_ptr<engine::Backend> backend;
  std::string error;
  if (options.headless)
    backend = engine::CreateHeadlessBackend(options);
  else
    backend = engine::CreateSdlBackend(options, &error);
  if (!backend) return nullptr;
  GlobalData::ResetForTests();
  auto app = std::make_unique<engine::Application>(options, std::move(backend));
  if (!app->Init(&error)) return nullptr;
  BuildGameScene(app->GetScene());
  return app;
}

// A returning player's start: the start screen is the first frame.
void BM_Game_ColdStartToFirstFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const fs::path profile = fs::temp_directory_path() / "mahjong_bench_start";
  fs::remove_all(profile);
  {
    auto app = StartGame(profile);  // makes the profile: the next starts are second launches
    if (!app) {
      state.SkipWithError("the game could not start");
      return;
    }
    app->RunFrame();
    app->Shutdown();
  }
  for (auto _ : state) {
    auto app = StartGame(profile);
    app->RunFrame();
    state.PauseTiming();
    app->Shutdown();
    app.reset();
    state.ResumeTiming();
  }
  state.SetLabel(PathLabel());
  fs::remove_all(profile);
}
BENCHMARK(BM_Game_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The play screen: HUD bars, clock and tool buttons over the largest shipped board, settled (null
// when it cannot be set up; the reason is in the state).
std::unique_ptr<engine::Application> StartBigBoard(benchmark::State& state, const fs::path& profile) {
  fs::remove_all(profile);
  auto app = StartGame(profile);
  if (!app) {
    state.SkipWithError("the game could not start");
    return nullptr;
  }
  app->RunFrame();
  LevelStageData* big = nullptr;
  for (const auto& package : DDataManager::Data->LevelData->ListLevels)
    if (package->LevelName == "Jade") big = DDataManager::GetLevel(package->ID, 25);  // jade_26, 144 tiles
  if (!big) {
    state.SkipWithError("no 144-tile level");
    return nullptr;
  }
  for (int i = 0; i < 60; ++i) app->RunFrame();
  UIManager::ShareInstance->PlayGame(big);
  for (int i = 0; i < 60 * 6 && !TileMapController::ShareInstance->GameStarted(); ++i) app->RunFrame();
  for (int i = 0; i < 60; ++i) app->RunFrame();
  return app;
}

// With the argument 1 the clock is held (as under the pause panel): nothing on the screen changes.
void BM_Game_PlayFrame144(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const fs::path profile = fs::temp_directory_path() / "mahjong_bench_play";
  auto app = StartBigBoard(state, profile);
  if (!app) return;
  if (state.range(0) == 1) {
    UIManager::ShareInstance->PauseGame();
    for (int i = 0; i < 10; ++i) app->RunFrame();
  }
  FrameCpu cpu;
  for (auto _ : state) cpu.Measure([&] { app->RunFrame(); });
  cpu.Report(state);
  state.counters["tiles"] = static_cast<double>(TileMapController::ShareInstance->TileUsedList.size());
  state.SetLabel(PathLabel());
  app->Shutdown();
  fs::remove_all(profile);
}
BENCHMARK(BM_Game_PlayFrame144)->ArgName("clock_held")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Two tiles matched on the same board: one iteration is one pair, from the match until both tiles
// are gone; the counters are per frame of those animations.
void BM_Game_MatchFrame144(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const fs::path profile = fs::temp_directory_path() / "mahjong_bench_match";
  auto app = StartBigBoard(state, profile);
  if (!app) return;
  TileMapController& board = *TileMapController::ShareInstance;
  FrameCpu cpu;
  for (auto _ : state) {
    board.AutoEliminate();
    if (board.EliminatingCount == 0) {
      state.SkipWithError("no free pair to match");
      break;
    }
    for (int i = 0; i < 60 * 3 && board.EliminatingCount > 0; ++i) cpu.Measure([&] { app->RunFrame(); });
  }
  cpu.Report(state);
  state.SetLabel(PathLabel());
  app->Shutdown();
  fs::remove_all(profile);
}
BENCHMARK(BM_Game_MatchFrame144)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

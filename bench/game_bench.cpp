// The whole game: a cold start to the end of the first frame (catalogue, player document, every
// screen, the board, services, sound, the first frame's start-up and draw), and one frame of the
// play screen with the HUD over a settled 144-tile board.
//
// With a display (Xvfb included) the frames are drawn by SDL's renderer in a real window; without
// one the headless backend runs them. Figures: real time for the start, the main thread's CPU for
// the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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
  state.SetLabel(HaveDisplay() ? "window" : "headless");
  fs::remove_all(profile);
}
BENCHMARK(BM_Game_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The play screen: HUD bars, clock and tool buttons over the largest shipped board, settled.
void BM_Game_PlayFrame144(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const fs::path profile = fs::temp_directory_path() / "mahjong_bench_play";
  fs::remove_all(profile);
  auto app = StartGame(profile);
  if (!app) {
    state.SkipWithError("the game could not start");
    return;
  }
  app->RunFrame();
  LevelStageData* big = nullptr;
  for (const auto& package : DDataManager::Data->LevelData->ListLevels)
    if (package->LevelName == "Jade") big = DDataManager::GetLevel(package->ID, 25);  // jade_26, 144 tiles
  if (!big) {
    state.SkipWithError("no 144-tile level");
    return;
  }
  for (int i = 0; i < 60; ++i) app->RunFrame();
  UIManager::ShareInstance->PlayGame(big);
  for (int i = 0; i < 60 * 6 && !TileMapController::ShareInstance->GameStarted(); ++i) app->RunFrame();
  for (int i = 0; i < 60; ++i) app->RunFrame();
  for (auto _ : state) app->RunFrame();
  state.counters["tiles"] = static_cast<double>(TileMapController::ShareInstance->TileUsedList.size());
  state.SetLabel(HaveDisplay() ? "window" : "headless");
  app->Shutdown();
  fs::remove_all(profile);
}
BENCHMARK(BM_Game_PlayFrame144)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

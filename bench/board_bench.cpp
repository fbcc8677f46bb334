// The board over a 144-tile shipped level: building it from the dealt map, one touch-to-match step
// of the controller, and one whole frame (update and draw) of the full board.
//
// The frame is drawn by the real renderer: under X (Xvfb included) SDL's GL renderer in a window,
// with SDL_VIDEODRIVER=offscreen the software renderer. Figures are the main thread's CPU time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/board_scene.h"
#include "board/mahjong_element.h"
#include "board/model/d_map_data.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/i_read_base_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/app_options.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "flow/notification_delegate_center.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr const char* kBigLevel = "jade_26";  // 144 tiles, five layers

struct BoardWorld {
  BoardWorld() {
    engine::Log::SetStderr(false);
    engine::Resources::SetRoot(MAHJONG_DEFAULT_DATA_DIR);
    engine::Preferences::ResetForTests();
    GlobalData::ResetForTests();
    engine::Random::Seed(11);
    DDataManager::Init();
    scene.CreateNode("Managers")->AddComponent<DAdodaDuda::NotificationDelegateCenter>();
    engine::Node* config = scene.CreateNode("GlobalConfigure");
    auto* faces = config->AddComponent<IReadBaseConfigure>("Config/MahjongConfigure");
    config->AddComponent<GlobalConfigure>(faces, nullptr);
    parts = BuildBoard(scene);
    parts.camera->SetPixelSize(750, 1334);
    map = DMapData::Load(kBigLevel);
    if (!map) std::abort();
    // A package gives the background.
    if (LevelStageData* first = DDataManager::GetFirstLevel())
      GlobalData::SharedInstance().CurrentPackageData = DDataManager::GetPackgeDataFromLevelData(*first);
    scene.Step(kStep);
  }
  ~BoardWorld() { engine::Preferences::ResetForTests(); }

  void Load() {
    if (!parts.controller->LoadDataByMapData(map.get())) std::abort();
  }
  void FlyIn() {
    Load();
    for (int i = 0; i < 60 * 4 && !parts.controller->GameStarted(); ++i) scene.Step(kStep);
  }

  engine::Scene scene{"BoardBench"};
  BoardParts parts;
  std::shared_ptr<DMapData> map;
};

// Pool take, deal, layout and the first frame of the fly-in.
void BM_Board_Build144(benchmark::State& state) {
  BoardWorld w;
  double tiles = 0;
  for (auto _ : state) {
    w.Load();
    w.scene.Step(kStep);
    state.PauseTiming();
    tiles = static_cast<double>(w.parts.controller->TileUsedList.size());
    w.parts.controller->CleanAll();
    w.scene.Step(kStep);
    state.ResumeTiming();
  }
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_Board_Build144)->Unit(benchmark::kMillisecond);

// Two touches that make a pair: selection, match, the model update and the start of both removals.
void BM_Board_TouchToMatch(benchmark::State& state) {
  BoardWorld w;
  w.FlyIn();
  TileMapController* board = w.parts.controller;
  for (auto _ : state) {
    MahjongElement *a = nullptr, *b = nullptr;
    board->GetPair(a, b);
    if (!a) {
      state.PauseTiming();
      w.FlyIn();
      state.ResumeTiming();
      continue;
    }
    board->doTouchMahjong(a, false, nullptr);
    board->doTouchMahjong(b, false, nullptr);
  }
}
BENCHMARK(BM_Board_TouchToMatch)->Unit(benchmark::kMicrosecond);

// One frame of the full, settled board: the scene's update and the backend's draw.
void BM_Board_Frame144(benchmark::State& state) {
  BoardWorld w;
  engine::AppOptions options;
  options.windowWidth = 750;
  options.windowHeight = 1334;
  std::string error;
  std::unique_ptr<engine::Backend> backend = engine::CreateSdlBackend(options, &error);
  if (!backend) {
    state.SkipWithError(("no renderer: " + error).c_str());
    return;
  }
  engine::Screen::SetSize(backend->ScreenWidth(), backend->ScreenHeight());
  w.parts.camera->SetPixelSize(backend->ScreenWidth(), backend->ScreenHeight());
  w.FlyIn();
  for (int i = 0; i < 30; ++i) w.scene.Step(kStep);
  for (auto _ : state) {
    w.scene.Step(kStep);
    backend->Draw(w.scene);
  }
  state.counters["tiles"] = static_cast<double>(w.parts.controller->TileUsedList.size());
}
BENCHMARK(BM_Board_Frame144)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame without drawing: the board's own per-frame work.
void BM_Board_Update144(benchmark::State& state) {
  BoardWorld w;
  w.FlyIn();
  for (int i = 0; i < 30; ++i) w.scene.Step(kStep);
  for (auto _ : state) w.scene.Step(kStep);
}
BENCHMARK(BM_Board_Update144)->Unit(benchmark::kMicrosecond);

}  // namespace

// Opening a package of 30 levels in the level list (every map is loaded and the pages in sight are
// drawn at once) and one frame while the list turns its pages: the scene's update alone, and the
// update with the backend's draw (SDL_VIDEODRIVER=offscreen: the software renderer). Figures are
// the main thread's CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "catalogue/d_data_configure.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/app_options.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/preferences.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "flow/notification_delegate_center.h"
#include "player/storing_data.h"
#include "screens/list_screens.h"
#include "screens/u_level_display_panel.h"

namespace {

constexpr float kStep = 1.0f / 60;

// A catalogue of one 30-level package over the shipped maps, and the level list on a canvas.
struct ListWorld {
  ListWorld() {
    engine::Log::SetStderr(false);
    engine::Preferences::ResetForTests();
    GlobalData::ResetForTests();
    StoringData::LoadData();
    DDataManager::Data = std::make_unique<DDataConfigure>();
    DDataManager::Data->LevelData = std::make_unique<DLevel>();
    auto package = std::make_unique<DPackageConfigure>();
    package->ID = "bench";
    package->LevelName = "Bamboo";
    for (int i = 0; i < 30; ++i) {
      auto level = std::make_shared<LevelStageData>();
      char path[32];
      std::snprintf(path, sizeof path, "bamboo_%02d", i % 25 + 1);
      level->ConfigurePath = path;
      level->StageID = "bench";
      level->LevelNum = i;
      if (i < 12) {
        level->StarNum = 1 + i % 3;
        level->LevelTime = 60.0f + i;
        StoringData::SaveLevelStageData(*level);
      }
      package->ListStageLevel.push_back(level);
    }
    DDataManager::Data->LevelData->AddConfigure(std::move(package));
    scene.CreateNode("Managers")->AddComponent<DAdodaDuda::NotificationDelegateCenter>();
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    engine::Node* root = canvas->CreateChild("UIRoot");
    root->AddComponent<engine::RectTransform>()->StretchToParent();
    levels = BuildLevelList(*root);
    scene.Step(kStep);
  }
  ~ListWorld() {
    DDataManager::Data.reset();
    StoringData::Data.reset();
    GlobalData::ResetForTests();
  }
  // Opens the package afresh: the pages are built again.
  void Open() {
    levels->GetNode().SetActive(false);
    levels->stageLevelConfigure = nullptr;
    levels->ShowStageLevelPanel("bench");
  }

  engine::Scene scene;
  ULevelDisplayPanel* levels = nullptr;
};

void BM_Lists_OpenPackage30(benchmark::State& state) {
  ListWorld w;
  for (auto _ : state) {
    w.Open();
    w.scene.Step(kStep);
  }
  state.counters["pages"] = w.levels->PageView->TotalPageIndex;
}
BENCHMARK(BM_Lists_OpenPackage30)->Unit(benchmark::kMillisecond);

// Turns page after page (0.3 s each) and measures every frame of it.
template <bool Draw>
void PagingFrames(benchmark::State& state) {
  ListWorld w;
  std::unique_ptr<engine::Backend> backend;
  if (Draw) {
    engine::AppOptions options;
    options.windowWidth = 750;
    options.windowHeight = 1334;
    std::string error;
    backend = engine::CreateSdlBackend(options, &error);
    if (!backend) {
      state.SkipWithError(("no renderer: " + error).c_str());
      return;
    }
    engine::Screen::SetSize(backend->ScreenWidth(), backend->ScreenHeight());
  }
  w.Open();
  w.scene.Step(kStep);
  auto* pager = w.levels->PageView;
  // The first visit of each page makes its page item, thumbnails and cells: time it apart, then
  // measure the paging that reuses them.
  double firstVisit = 0;
  for (int p = 1; p < pager->TotalPageIndex; ++p) {
    pager->ScrollToPage(p, false);
    for (int i = 0; i < 20; ++i) {
      auto start = std::chrono::steady_clock::now();
      w.scene.Step(kStep);
      firstVisit = std::max(firstVisit,
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  pager->ScrollToPage(0, true);
  w.scene.Step(kStep);
  state.counters["first_visit_worst_ms"] = firstVisit;
  int frame = 0, direction = 1;
  double worst = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (frame++ % 20 == 0) {
      if (pager->CurrentPageIndex + direction < 0 || pager->CurrentPageIndex + direction >= pager->TotalPageIndex)
        direction = -direction;
      pager->ScrollToPage(pager->CurrentPageIndex + direction, false);
    }
    w.scene.Step(kStep);
    if (Draw) backend->Draw(w.scene);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // The slowest frame: the one in which a page comes into sight and draws its thumbnails.
  state.counters["worst_ms"] = worst;
}
void BM_Lists_PagingUpdate(benchmark::State& state) { PagingFrames<false>(state); }
void BM_Lists_PagingFrame(benchmark::State& state) { PagingFrames<true>(state); }
BENCHMARK(BM_Lists_PagingUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lists_PagingFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

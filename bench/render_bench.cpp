// What a frame of a full board costs to draw through the real SDL backend: a 1080 × 1920 background,
// 144 tiles (a shade and a face each) in five layers, ten interface labels. Under X (Xvfb included)
// it is SDL's GL renderer in a window; with SDL_VIDEODRIVER=offscreen the software renderer.
//
// Each frame's CPU time is read from the main thread's clock and the whole process's clock (a
// software GL spends most of its time in threads of its own); the medians are the counters
// "thread_ms" and "process_ms".
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app_options.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

constexpr float kStep = 1.0f / 60;

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

struct Board {
  engine::Scene scene;
  std::vector<engine::Node*> tiles;  // the tile nodes, in the order they were laid
  std::vector<engine::Vec3> homes;
  engine::Text* clock = nullptr;

  explicit Board(const std::unique_ptr<engine::Backend>& backend) {
    const std::string data = MAHJONG_DEFAULT_DATA_DIR;
    engine::Node* camNode = scene.CreateNode("Camera");
    camNode->SetLocalPosition({0, 0, -10});
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->orthographicSize = backend->ScreenHeight() / 200.0f;  // 100 pixels a unit
    cam->backgroundColor = engine::Color::Rgb(10, 30, 20);

    engine::Node* bg = scene.CreateNode("Background");
    auto* bgr = bg->AddComponent<engine::SpriteRenderer>();
    bgr->sprite = engine::Sprite::Load(data + "/packagethumnail/Jade bg.png");
    bgr->sortingOrder = -100;
    float fit = backend->ScreenHeight() / 1920.0f;
    bg->SetLocalScale({fit, fit, 1});

    static const char* kSuits[] = {"Bamboo", "Character", "Dot"};
    auto shade = engine::Sprite::Load(data + "/Tiles/tile_shade.png");
    // Layers of 8 × 8, 6 × 6, 4 × 6, 4 × 3 and 4 × 2: 144 tiles.
    const int layers[5][2] = {{8, 8}, {6, 6}, {4, 6}, {4, 3}, {4, 2}};
    const float scale = 0.43f;  // 140 × 176 pictures drawn at about 60 × 75 pixels
    const float w = 1.4f * scale * 0.9f, h = 1.76f * scale * 0.85f;
    int n = 0;
    for (int layer = 0; layer < 5; ++layer) {
      int cols = layers[layer][0], rows = layers[layer][1];
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c, ++n) {
          engine::Node* tile = scene.CreateNode("Tile");
          engine::Vec3 at{(c - (cols - 1) / 2.0f) * w + layer * 0.06f, ((rows - 1) / 2.0f - r) * h + layer * 0.08f, 0};
          tile->SetLocalPosition(at);
          tile->SetLocalScale({scale, scale, 1});
          int order = layer * 1000 + r * 20 + c;
          auto* s = tile->CreateChild("Shade")->AddComponent<engine::SpriteRenderer>();
          s->sprite = shade;
          s->sortingOrder = order * 2;
          s->GetNode().SetLocalPosition({0.08f, -0.08f, 0});
          auto* f = tile->CreateChild("Face")->AddComponent<engine::SpriteRenderer>();
          f->sprite = engine::Sprite::Load(data + "/Tiles/" + kSuits[n % 3] + "_Tile" + std::to_string(n % 9 + 1) + ".png");
          f->sortingOrder = order * 2 + 1;
          tiles.push_back(tile);
          homes.push_back(at);
        }
    }

    engine::Node* canvasNode = scene.CreateNode("HUD");
    canvasNode->AddComponent<engine::Canvas>();
    canvasNode->AddComponent<engine::CanvasScaler>();
    for (int i = 0; i < 10; ++i) {
      engine::Node* n = canvasNode->CreateChild("Label");
      auto* rt = n->AddComponent<engine::RectTransform>();
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetPivot({0, 0});
      rt->SetSizeDelta({300, 50});
      rt->SetAnchoredPosition({(i % 2) * 400.0f + 20, backend->ScreenHeight() - 60.0f - (i / 2) * 55.0f});
      auto* t = n->AddComponent<engine::Text>();
      t->text = i == 0 ? "00:00" : "Label " + std::to_string(i);
      t->fontSize = 32;
      if (i == 0) clock = t;
    }
  }

  // The last `count` tiles laid (on top of the board) glide to and fro, as a matched pair does.
  void Move(int frame, size_t count) {
    for (size_t k = tiles.size() - count; k < tiles.size(); ++k) {
      engine::Vec3 p = homes[k];
      p.x += 0.8f * std::sin(frame * 0.05f + static_cast<float>(k));
      p.y += 0.5f * std::cos(frame * 0.04f);
      tiles[k]->SetLocalPosition(p);
    }
  }
};

void RunFrames(benchmark::State& state, size_t moving) {
  engine::Log::SetStderr(false);
  engine::AppOptions options;
  options.windowWidth = 750;
  options.windowHeight = 1334;
  options.vsync = false;
  options.headless = true;  // no sound device
  std::string error;
  std::unique_ptr<engine::Backend> backend = engine::CreateSdlBackend(options, &error);
  if (!backend) {
    state.SkipWithError(("no renderer: " + error).c_str());
    return;
  }
  engine::Screen::SetSize(backend->ScreenWidth(), backend->ScreenHeight());
  {
    Board board(backend);
    engine::AppEvents events;
    for (int i = 0; i < 10; ++i) {
      backend->PumpEvents(board.scene.GetInput(), events);
      board.scene.Step(kStep);
      backend->Draw(board.scene);
    }
    std::vector<double> thread, process;
    int frame = 0;
    for (auto _ : state) {
      double t0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
      backend->PumpEvents(board.scene.GetInput(), events);
      if (moving) board.Move(++frame, moving);
      board.scene.Step(kStep);
      backend->Draw(board.scene);
      thread.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - t0);
      process.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
    }
    state.counters["thread_ms"] = Median(thread);
    state.counters["process_ms"] = Median(process);
  }
  state.SetLabel(std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER") ? "window" : "off screen");
}

void BM_Draw_Still144(benchmark::State& state) { RunFrames(state, 0); }
BENCHMARK(BM_Draw_Still144)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Draw_TwoMoving144(benchmark::State& state) { RunFrames(state, 2); }
BENCHMARK(BM_Draw_TwoMoving144)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Every tile moves (a shuffle, the board flying in): nothing can be reused.
void BM_Draw_AllMoving144(benchmark::State& state) { RunFrames(state, 144); }
BENCHMARK(BM_Draw_AllMoving144)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

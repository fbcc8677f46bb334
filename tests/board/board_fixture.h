#pragma once
// A headless game scene with the real board over the shipped data: event centre, face table,
// catalogue and player store, pools, controller, layout and touch input. Steps are fixed (60 a
// second), the random generator is seeded, and pointer presses go through the engine's input.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_scene.h"
#include "board/mahjong_element.h"
#include "board/model/d_map_data.h"
#include "board/model/layer_data.h"
#include "board/tile_auto_layout.h"
#include "board/tile_map_controller.h"
#include "board/touch_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/i_read_base_configure.h"
#include "engine/audio_output.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/render/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "player/storing_data.h"
#include "support/audio_manager.h"
#include "support/audio_player.h"

namespace boardtest {

constexpr float kStep = 1.0f / 60;

// A map built in code: tiles by layer (0 the bottom), each tile the anchor of its 2 x 2 block.
struct TileAt {
  int layer, row, col;
};
inline std::shared_ptr<DMapData> MakeMap(const std::vector<TileAt>& tiles, bool lock = true, int rows = 8,
                                         int cols = 20,
                                         std::vector<VeduzevOrovo::MahJongType> suits = {
                                             VeduzevOrovo::MahJongType::Bamboo}) {
  auto map = std::make_shared<DMapData>();
  int layers = 0;
  for (const TileAt& t : tiles) layers = std::max(layers, t.layer + 1);
  map->ListLayerData.resize(layers);
  for (const TileAt& t : tiles) map->ListLayerData[layers - 1 - t.layer].AddRowCol(RowCol(t.row, t.col));
  map->ListMahJongTypes = std::move(suits);
  map->MaxRow = rows;
  map->MaxCol = cols;
  map->LockMiddle = lock;
  return map;
}

// n tiles side by side in one row of layer 0.
inline std::vector<TileAt> Row(int n, int row = 0) {
  std::vector<TileAt> t;
  for (int i = 0; i < n; ++i) t.push_back({0, row, 2 * i});
  return t;
}

class BoardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Resources::SetRoot(MAHJONG_DEFAULT_DATA_DIR);
    engine::Preferences::ResetForTests();
    GlobalData::ResetForTests();
    engine::Screen::Reset();
    engine::Random::Seed(seed);
    DDataManager::Init();
    GlobalData::SharedInstance().CurrentPackageData = nullptr;

    engine::Node* managers = scene.CreateNode("Managers");
    center = managers->AddComponent<DAdodaDuda::NotificationDelegateCenter>();
    // The game's named sounds over the silent output, which records every play.
    scene.SetAudio(audio.get());
    engine::Node* sound = scene.CreateNode("Audio");
    sound->AddComponent<DAdodaDuda::AudioPlayer>();
    auto* sounds = sound->AddComponent<DAdodaDuda::AudioManager>();
    sounds->startupPools = DAdodaDuda::AudioManager::GamePools();
    sounds->CreateStartupAudioPools();
    engine::Node* config = scene.CreateNode("GlobalConfigure");
    auto* faces = config->AddComponent<IReadBaseConfigure>("Config/MahjongConfigure");
    config->AddComponent<GlobalConfigure>(faces, nullptr);
    BoardOptions options;
    options.tilePoolSize = 16;
    parts = BuildBoard(scene, options);
    board = parts.controller;
    parts.camera->SetPixelSize(750, 1334);
    board->StartFlyTime = 0.5f;  // shorter flights keep the tests quick; the flow is the same
    board->StartColorTime = 0.25f;
    center->addEventListener(MsgTag::doGameStart,
                             DAdodaDuda::OnNotificationDelegate(this, "count", [this](const auto&) { ++gameStarts; }));
    scene.Step(kStep);
  }
  void TearDown() override {
    if (map) map.reset();
    engine::Resources::SetRoot(MAHJONG_DEFAULT_DATA_DIR);
    GlobalData::ResetForTests();
    engine::Preferences::ResetForTests();
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kStep);
  }
  void StepSeconds(float s) { Steps(static_cast<int>(s * 60 + 0.5f)); }
  // Steps until the condition holds (at most `seconds`); false when it never did.
  bool StepUntil(const std::function<bool()>& done, float seconds = 20) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      scene.Step(kStep);
    }
    return done();
  }

  // Builds a board and lets it fly in until the game starts.
  void Play(std::shared_ptr<DMapData> m) {
    map = std::move(m);
    int before = gameStarts;
    ASSERT_TRUE(board->LoadDataByMapData(map.get()));
    ASSERT_TRUE(StepUntil([&] { return gameStarts > before; }, 10)) << "the entry animation never ended";
  }

  // A pointer press on the middle of a tile's face, through the camera and the engine's input.
  void Press(MahjongElement* tile) {
    auto* collider = tile->_Collider->GetComponent<engine::BoxCollider2D>();
    engine::Vec2 c = collider->WorldBounds().center();
    engine::Vec3 screen = parts.camera->WorldToScreenPoint({c.x, c.y, 0});
    engine::Input& in = scene.GetInput();
    in.SetPointer({screen.x, screen.y});
    in.PressButton(0);
    scene.Step(kStep);
    in.ReleaseButton(0);
    scene.Step(kStep);
  }

  // Two free tiles of one face, or {null, null}.
  std::pair<MahjongElement*, MahjongElement*> FreePair() {
    MahjongElement *a = nullptr, *b = nullptr;
    board->GetPair(a, b);
    return {a, b};
  }
  MahjongElement* FindTile(int layer, int row, int col) {
    for (MahjongElement* t : board->TileUsedList)
      if (t->LayerIndex == layer && t->CurRC.row == row && t->CurRC.col == col) return t;
    return nullptr;
  }
  bool IsFree(MahjongElement* t) {
    return std::find(board->CurFreeTileList.begin(), board->CurFreeTileList.end(), t) != board->CurFreeTileList.end();
  }
  bool TouchOn() { return parts.touch->Enabled(); }
  bool Won() { return board->TileUsedList.empty() && board->EliminatingCount == 0 && board->CurFreeTileList.empty(); }

  // Plays of a named sound ("choose", "brick", ...) since the last ClearPlayed.
  int Played(const std::string& name) const {
    int n = 0;
    for (const engine::PlayedSound& p : audio->Played())
      if (p.clip.find("/" + name + ".") != std::string::npos) ++n;
    return n;
  }

  std::unique_ptr<engine::AudioOutput> audio = engine::CreateSilentAudioOutput();
  uint64_t seed = 7;
  engine::Scene scene{"BoardTest"};
  DAdodaDuda::NotificationDelegateCenter* center = nullptr;
  BoardParts parts;
  TileMapController* board = nullptr;
  std::shared_ptr<DMapData> map;
  int gameStarts = 0;
};

}  // namespace boardtest

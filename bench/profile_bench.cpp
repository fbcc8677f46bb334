// One save of the player document with 0, 100 and 500 stored level results, half of them carrying a
// loaded 144-tile map: every change of player data rewrites the whole document.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/model/d_map_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "player/storing_data.h"

namespace {

// A five-layer pyramid of 144 tiles on the usual 99 x 99 grid.
std::shared_ptr<DMapData> Pyramid144() {
  auto map = std::make_shared<DMapData>();
  map->MapName = "pyramid144";
  const int sides[][2] = {{2, 2}, {4, 4}, {4, 7}, {6, 8}, {6, 8}};  // rows x cols per layer, top first
  int total = 0;
  for (const auto& s : sides) {
    LayerData layer;
    for (int r = 0; r < s[0]; ++r)
      for (int c = 0; c < s[1]; ++c) {
        RowCol rc(20 + 2 * r, 20 + 2 * c);
        rc.Order = static_cast<int32_t>(layer.ListRowCell.size());
        layer.AddRowCol(rc);
      }
    total += static_cast<int>(layer.ListRowCell.size());
    map->AddLayerData(layer);
  }
  for (int t = 0; t <= 6; ++t) map->addMahJongTypes(static_cast<VeduzevOrovo::MahJongType>(t));
  if (total != 144) std::abort();
  return map;
}

void BM_Profile_Save(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Preferences::ResetForTests();
  StoringData::LoadData();
  std::shared_ptr<DMapData> map = Pyramid144();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    LevelStageData d;
    d.StageID = "pkg" + std::to_string(i / 20);
    d.LevelNum = i % 20;
    d.StarNum = 1 + i % 3;
    d.LevelTime = 30.5f + static_cast<float>(i);
    StoringData::Data->SaveLevelStageData(d);
    if (i % 2 == 0) StoringData::Data->List_Stage_Level_Save_Data.back()->MapData = map;
  }
  int32_t coin = 0;
  for (auto _ : state) {
    // What a coin change costs: one value set, the whole document written.
    StoringData::SetValue<int32_t>("Gold", ++coin, true);
  }
  state.counters["doc_bytes"] = static_cast<double>(engine::Preferences::GetString("MKey").size());
  StoringData::Data.reset();
  engine::Preferences::ResetForTests();
}

}  // namespace

BENCHMARK(BM_Profile_Save)->Arg(0)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

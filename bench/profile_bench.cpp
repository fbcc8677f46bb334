// One save of the player document with 0, 100 and 500 stored level results, half of them carrying a
// loaded 144-tile map: every change of player data rewrites the whole document.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "board/model/d_map_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "player/player_document.h"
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

// The stored profile as BM_Profile_Save leaves it, for the start-up read.
std::string StoredProfile(int count) {
  engine::Log::SetStderr(false);
  engine::Preferences::ResetForTests();
  StoringData::LoadData();
  std::shared_ptr<DMapData> map = Pyramid144();
  for (int i = 0; i < count; ++i) {
    LevelStageData d;
    d.StageID = "pkg" + std::to_string(i / 20);
    d.LevelNum = i % 20;
    d.StarNum = 1 + i % 3;
    d.LevelTime = 30.5f + static_cast<float>(i);
    StoringData::Data->SaveLevelStageData(d);
    if (i % 2 == 0) StoringData::Data->List_Stage_Level_Save_Data.back()->MapData = map;
  }
  StoringData::SaveMData();
  std::string text = engine::Preferences::GetString("MKey");
  StoringData::Data.reset();
  engine::Preferences::ResetForTests();
  return text;
}

// What the start-up load costs: the document read back into a new record, Init included.
void BM_Profile_Load(benchmark::State& state) {
  const std::string text = StoredProfile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    MData d;
    if (!PlayerDocument::Read(text, d).ok()) std::abort();
    benchmark::DoNotOptimize(d.List_Stage_Level_Save_Data.size());
  }
  state.counters["doc_bytes"] = static_cast<double>(text.size());
}

// The same document written through a JSON tree, the way every save used to go.
void BM_Profile_SaveThroughTree(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Preferences::ResetForTests();
  MData d;
  if (!PlayerDocument::Read(StoredProfile(static_cast<int>(state.range(0))), d).ok()) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(PlayerDocument::WriteTree(d).size());
}

std::string ManyKeys(int n, bool store) {
  std::string text = store ? "{\"Format\":1,\"Values\":{" : "{\"Counts\":{";
  for (int i = 0; i < n; ++i) {
    if (i) text += ',';
    text += "\"k" + std::to_string(i) + "\":";
    text += store ? "{\"int\":" + std::to_string(i) + "}" : std::to_string(i);
  }
  return text + "}}";
}

struct Counts {
  std::map<std::string, int> Counts;
  void Map(engine::JsonMapper& m) { m.Field("Counts", Counts); }
};

// An object of 100,000 keys read through the record mapper.
void BM_Json_Read100kKeys(benchmark::State& state) {
  const std::string text = ManyKeys(100000, false);
  for (auto _ : state) {
    Counts c;
    if (!engine::ReadJson(text, c).ok()) std::abort();
    benchmark::DoNotOptimize(c.Counts.size());
  }
}

// A preferences file of 100,000 keys opened.
void BM_Preferences_Open100kKeys(benchmark::State& state) {
  engine::Log::SetStderr(false);
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("bench_prefs_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string text = ManyKeys(100000, true);
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(folder / "prefs.json", std::ios::binary | std::ios::trunc) << text;
    engine::Preferences::ResetForTests();
    state.ResumeTiming();
    engine::Preferences::Open(folder.string());
    if (engine::Preferences::GetInt("k99999", -1) != 99999) std::abort();
  }
  engine::Preferences::ResetForTests();
  fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_Profile_Save)->Arg(0)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Profile_SaveThroughTree)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Profile_Load)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Json_Read100kKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preferences_Open100kKeys)->Unit(benchmark::kMillisecond);

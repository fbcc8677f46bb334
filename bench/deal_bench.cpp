// The deal and the reshuffle on the 144-tile five-layer pyramid (99 x 99 grid), beside the
// record-by-record form that clears and scans the whole grid and copies every record each attempt.
// The deal keeps the graph of the last layout it dealt; the NewLayout variants deal a layout other
// than the last one's every time, as when a new level starts, so they pay for building it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "board/model/d_map_data.h"
#include "board/model/mahjong_solution.h"
#include "board/model/presented_tile.h"
#include "board/model/reference/reference_deal.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"

namespace {

// Rows of 12, 8, 10, 12, 12, 10, 8, 12 tiles with one tile at the far left and two at the far right,
// then 6 x 6, 4 x 4, 2 x 2 and one tile on top, lying across the four below it.
std::vector<LayerData> Pyramid144() {
  // Index 0 is the base and 4 the top. The layers hold 87 + 36 + 16 + 4 + 1 = 144 tiles.
  std::vector<std::vector<std::pair<int, int>>> layers(5);
  // Neighbouring tiles are two grid cells apart, which leaves odd rows and columns for tiles lying
  // halfway between others.
  auto cell = [](int i, int j) { return std::pair{2 + 2 * j, 4 + 2 * i}; };
  const int widths[] = {12, 8, 10, 12, 12, 10, 8, 12};
  // Centres each row within 12 columns: a width of 8 runs from i = 2 to 9, which is grid columns 8
  // to 22.
  for (int j = 0; j < 8; ++j)
    for (int i = (12 - widths[j]) / 2; i < (12 + widths[j]) / 2; ++i) layers[0].push_back(cell(i, j));
  // Row 9 lies halfway between the tile rows 8 and 10. Columns 2, 28 and 30 continue the two-cell
  // spacing beyond the widest rows, which span 4 to 26.
  layers[0].insert(layers[0].end(), {{9, 2}, {9, 28}, {9, 30}});
  for (int j = 1; j < 7; ++j)
    for (int i = 3; i < 9; ++i) layers[1].push_back(cell(i, j));
  for (int j = 2; j < 6; ++j)
    for (int i = 4; i < 8; ++i) layers[2].push_back(cell(i, j));
  for (int j = 3; j < 5; ++j)
    for (int i = 5; i < 7; ++i) layers[3].push_back(cell(i, j));
  // The four tiles below are at rows 8 and 10, columns 14 and 16, so this is their midpoint.
  layers[4].push_back({9, 15});
  std::vector<LayerData> data;
  // Layers are emitted from the top down: data[0] holds the single top tile and data[4] the base.
  for (int L = 4; L >= 0; --L) {
    LayerData layer;
    // Restarts for each layer, so Order is a tile's position within its own layer.
    int order = 0;
    for (auto [row, col] : layers[L]) {
      RowCol rc(row, col);
      rc.Order = order++;
      layer.AddRowCol(rc);
    }
    data.push_back(layer);
  }
  return data;
}

std::vector<int32_t> Faces(int n) {
  std::vector<int32_t> faces;
  for (int i = 1; i <= n; ++i) faces.push_back(i);
  return faces;
}

void Quiet() { engine::Log::SetStderr(false); }

using Clock = std::chrono::steady_clock;

// Takes totals over the whole run and divides by the iteration count. With 10 deals, 25 attempts
// and 15 dead ends it reports 2.5 attempts per deal and 0.6 dead ends per attempt; zero attempts
// give 0 instead of a division by zero.
void Report(benchmark::State& state, Clock::duration elapsed, long attempts, long deadEnds) {
  double deals = static_cast<double>(state.iterations());
  state.counters["us_per_deal"] = std::chrono::duration<double, std::micro>(elapsed).count() / deals;
  state.counters["attempts_per_deal"] = benchmark::Counter(static_cast<double>(attempts) / deals);
  state.counters["dead_ends_per_attempt"] =
      benchmark::Counter(attempts ? static_cast<double>(deadEnds) / static_cast<double>(attempts) : 0.0);
}

using StatsOf = const MahjongSolution::DealStats& (*)();

// Deal and stats must come from the same class, or the counters would describe another algorithm's
// run.
template <class Deal>
void RunDeal(benchmark::State& state, Deal deal, StatsOf stats) {
  Quiet();
  engine::Random::Seed(1);
  std::vector<LayerData> data = Pyramid144();
  std::vector<int32_t> faces = Faces(static_cast<int>(state.range(0)));
  long attempts = 0, deadEnds = 0;
  // Started after the layout and faces are built, so us_per_deal leaves out that setup.
  auto start = Clock::now();
  for (auto _ : state) {
    MahjongBaseDataList dealt;
    bool ok = deal(dealt, data, faces, 99, 99, 1, true);
    benchmark::DoNotOptimize(ok);
    // Read after every deal, because the stats cover only the latest one.
    attempts += stats().attempts;
    deadEnds += stats().deadEnds;
  }
  Report(state, Clock::now() - start, attempts, deadEnds);
}

// The pyramid moved by two rows and two columns: the same graph at other cells.
std::vector<LayerData> Moved(std::vector<LayerData> data) {
  // Works on a by-value copy, so the caller's layout is unchanged. The pyramid's largest row and
  // column become 18 and 32, well inside the 99 x 99 grid.
  for (LayerData& layer : data)
    for (RowCol& rc : layer.ListRowCell) rc.Set(rc.row + 2, rc.col + 2);
  return data;
}

void BM_Deal_Pyramid144(benchmark::State& state) {
  RunDeal(state, &MahjongSolution::GenerateData, &MahjongSolution::LastStats);
}
// Every deal on a layout other than the last one's, as when a new level starts: the graph is
// built each time.
void BM_Deal_Pyramid144_NewLayout(benchmark::State& state) {
  Quiet();
  engine::Random::Seed(1);
  std::vector<LayerData> layouts[2] = {Pyramid144(), Moved(Pyramid144())};
  std::vector<int32_t> faces = Faces(static_cast<int>(state.range(0)));
  long attempts = 0, deadEnds = 0;
  int next = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    MahjongBaseDataList dealt;
    bool ok = MahjongSolution::GenerateData(dealt, layouts[next], faces, 99, 99, 1, true);
    // Flips between 0 and 1, so two consecutive deals never share a layout.
    next ^= 1;
    benchmark::DoNotOptimize(ok);
    attempts += MahjongSolution::LastStats().attempts;
    deadEnds += MahjongSolution::LastStats().deadEnds;
  }
  Report(state, Clock::now() - start, attempts, deadEnds);
}
void BM_Deal_Pyramid144_RecordByRecord(benchmark::State& state) {
  RunDeal(state, &ReferenceDeal::GenerateData, &ReferenceDeal::LastStats);
}
// The argument is the number of different faces offered to the deal.
BENCHMARK(BM_Deal_Pyramid144)->Arg(36)->Arg(42);
BENCHMARK(BM_Deal_Pyramid144_NewLayout)->Arg(36)->Arg(42);
BENCHMARK(BM_Deal_Pyramid144_RecordByRecord)->Arg(36)->Arg(42);

// Median and slowest single deal of 10,000, timed one by one; with newLayout, every deal on a
// layout other than the last one's.
void RunSpread(benchmark::State& state, bool newLayout) {
  Quiet();
  engine::Random::Seed(2);
  std::vector<LayerData> layouts[2] = {Pyramid144(), Moved(Pyramid144())};
  std::vector<int32_t> faces = Faces(static_cast<int>(state.range(0)));
  std::vector<double> us(10000);
  int mostAttempts = 0;
  int next = 0;
  for (auto _ : state) {
    for (double& t : us) {
      MahjongBaseDataList dealt;
      auto start = Clock::now();
      bool ok = MahjongSolution::GenerateData(dealt, layouts[next], faces, 99, 99, 1, true);
      // Taken before the layout switch and the stats reading, so each sample covers the
      // GenerateData call alone.
      auto end = Clock::now();
      if (newLayout) next ^= 1;
      benchmark::DoNotOptimize(ok);
      t = std::chrono::duration<double, std::micro>(end - start).count();
      mostAttempts = std::max(mostAttempts, MahjongSolution::LastStats().attempts);
    }
  }
  // The figures below are picked by rank and need sorted samples: of 10,000, index 5000 is the
  // median, 9900 the 99th percentile and the last one the slowest.
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["slowest_us"] = us.back();
  state.counters["most_attempts"] = mostAttempts;
}
void BM_Deal_Pyramid144_Spread(benchmark::State& state) { RunSpread(state, false); }
void BM_Deal_Pyramid144_NewLayoutSpread(benchmark::State& state) { RunSpread(state, true); }
// One iteration already makes 10,000 deals; a further one would overwrite the samples of the
// first.
BENCHMARK(BM_Deal_Pyramid144_Spread)->Arg(36)->Arg(42)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deal_Pyramid144_NewLayoutSpread)->Arg(36)->Arg(42)->Iterations(1)->Unit(benchmark::kMillisecond);

// The shipped map with the most tiles, from the data folder of the checkout.
std::shared_ptr<DMapData> LargestShippedMap(std::string& name) {
  std::shared_ptr<DMapData> largest;
  size_t most = 0;
  std::error_code error;
  // The error_code overload keeps a missing folder from throwing here: the loop has no entries and
  // the result is null.
  for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() + "/Map", error)) {
    if (entry.path().extension() != ".json") continue;
    auto map = DMapData::Load(entry.path().stem().string());
    if (!map) continue;
    size_t tiles = 0;
    for (const auto& layer : map->ListLayerData) tiles += layer.ListRowCell.size();
    // Strictly greater, so the first map found wins a tie and a map without tiles is never chosen.
    // The name is set only together with a map.
    if (tiles > most) {
      most = tiles;
      largest = map;
      name = entry.path().stem().string();
    }
  }
  return largest;
}

void BM_Deal_LargestShippedMap(benchmark::State& state) {
  Quiet();
  engine::Random::Seed(4);
  std::string name;
  auto map = LargestShippedMap(name);
  if (!map) {
    state.SkipWithError("no map in the data folder");
    return;
  }
  std::vector<int32_t> faces = Faces(static_cast<int>(state.range(0)));
  size_t tiles = 0;
  for (const auto& layer : map->ListLayerData) tiles += layer.ListRowCell.size();
  state.SetLabel(name + ", " + std::to_string(tiles) + " tiles");
  long attempts = 0, deadEnds = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    // This copy is made inside the timed loop, so its cost counts towards the reported time per
    // deal.
    std::vector<LayerData> data = map->ListLayerData;  // a repair may move a cell
    MahjongBaseDataList dealt;
    // Grid size and middle lock come from the map itself, unlike the fixed values used for the
    // pyramid.
    bool ok = MahjongSolution::GenerateData(dealt, data, faces, map->MaxRow, map->MaxCol, 1, map->LockMiddle);
    benchmark::DoNotOptimize(ok);
    attempts += MahjongSolution::LastStats().attempts;
    deadEnds += MahjongSolution::LastStats().deadEnds;
  }
  Report(state, Clock::now() - start, attempts, deadEnds);
}
BENCHMARK(BM_Deal_LargestShippedMap)->Arg(36);

// A minimal tile for the shuffle, holding its own copies of the dealt values so it doesn't depend
// on the dealt list. Its cell can be changed through TileCell, while its ID, layer and order stay
// fixed.
class BenchTile : public PresentedTile {
 public:
  BenchTile(const MahjongBaseData& d) : id_(d.ID), layer_(d.LayerIndex), order_(d.OrderInLayer), cell_(d.CurRC) {}
  int32_t TileID() const override { return id_; }
  int32_t TileLayerIndex() const override { return layer_; }
  int32_t TileOrderInLayer() const override { return order_; }
  bool TileIsNeedLock() const override { return true; }
  RowCol& TileCell() override { return cell_; }
  const RowCol& TileCell() const override { return cell_; }

 private:
  int32_t id_, layer_, order_;
  RowCol cell_;
};

// The starting board is dealt by MahjongSolution for both variants, from the same seed, so they
// are compared on the same input.
template <class Reshuffle>
void RunShuffle(benchmark::State& state, Reshuffle reshuffle, StatsOf stats) {
  Quiet();
  engine::Random::Seed(3);
  std::vector<LayerData> data = Pyramid144();
  MahjongBaseDataList dealt;
  MahjongSolution::GenerateData(dealt, data, Faces(static_cast<int>(state.range(0))), 99, 99, 1, true);
  // Owns the tiles; the list below holds plain pointers into it, so it has to outlive every
  // reshuffle.
  std::vector<std::unique_ptr<BenchTile>> owned;
  PresentedTileList tiles;
  for (const auto& d : dealt) {
    owned.push_back(std::make_unique<BenchTile>(d));
    tiles.push_back(owned.back().get());
  }
  long attempts = 0, deadEnds = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    // Results go to a new list each time and are not written back to the tiles here, so every pass
    // starts from the same face IDs.
    MahjongBaseDataList shuffled;
    bool ok = reshuffle(tiles, shuffled, 5, 99, 99);
    benchmark::DoNotOptimize(ok);
    attempts += stats().attempts;
    deadEnds += stats().deadEnds;
  }
  Report(state, Clock::now() - start, attempts, deadEnds);
}

void BM_Shuffle_Pyramid144(benchmark::State& state) {
  RunShuffle(state, &MahjongSolution::NormalShuffle, &MahjongSolution::LastStats);
}
void BM_Shuffle_Pyramid144_RecordByRecord(benchmark::State& state) {
  RunShuffle(state, &ReferenceDeal::NormalShuffle, &ReferenceDeal::LastStats);
}
BENCHMARK(BM_Shuffle_Pyramid144)->Arg(36)->Arg(42);
BENCHMARK(BM_Shuffle_Pyramid144_RecordByRecord)->Arg(36)->Arg(42);

}  // namespace

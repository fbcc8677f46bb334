// The solver on positions from real deals: every shipped 144-tile map dealt with 36 faces, then a
// random number (0 to 72) of random legal matches played, each position solved with the default
// budget and timed on its own. Counters: median, 99th percentile and slowest time, the share of
// each verdict, and the nodes of the slowest position.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/model/d_map_data.h"
#include "board/model/mahjong_solution.h"
#include "board/model/mahjong_solver.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"

namespace {

// Loads the maps whose layers together hold exactly `tiles` cells. A folder that cannot be opened
// sets `error` and yields no entries, so the result is empty and no exception is thrown for it.
std::vector<std::shared_ptr<DMapData>> ShippedMapsOf(size_t tiles) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() + "/Map", error))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting the names gives position i the same map on every run
  // with the same data.
  std::sort(names.begin(), names.end());
  std::vector<std::shared_ptr<DMapData>> maps;
  for (const std::string& name : names) {
    auto map = DMapData::Load(name);
    if (!map) continue;
    size_t count = 0;
    for (const auto& layer : map->ListLayerData) count += layer.ListRowCell.size();
    if (count == tiles) maps.push_back(map);
  }
  return maps;
}

// Plays `moves` random legal matches on the dealt records (fewer when the board runs out of them)
// and returns what is left.
std::vector<SolverTile> PlayRandomly(MahjongBaseDataList board, int moves, std::mt19937& rng) {
  // Played tiles are flagged and not erased, so the indices in `legal` and the pointers between
  // records keep their meaning.
  std::vector<bool> removed(board.size(), false);
  std::vector<std::pair<int, int>> legal;
  for (int m = 0; m < moves; ++m) {
    legal.clear();
    // Lists each pair of free tiles with the same ID once, with a < b. Four free tiles of one face
    // give six pairs, so such a face is drawn more often than one with two free tiles.
    for (size_t a = 0; a < board.size(); ++a) {
      if (removed[a] || !board[a].IsFreeInPlay()) continue;
      for (size_t b = a + 1; b < board.size(); ++b)
        if (!removed[b] && board[b].ID == board[a].ID && board[b].IsFreeInPlay())
          legal.emplace_back(static_cast<int>(a), static_cast<int>(b));
    }
    if (legal.empty()) break;
    auto [a, b] = legal[rng() % legal.size()];
    for (int t : {a, b}) {
      MahjongBaseData& e = board[t];
      removed[t] = true;
      // Unlinks the tile from its neighbours on all four sides, so that they no longer count it
      // when the next round asks whether they are free.
      for (MahjongBaseData* u : e.NearUp) u->ClearNearDown(&e);
      for (MahjongBaseData* d : e.NearDown) d->ClearNearUp(&e);
      for (MahjongBaseData* l : e.NearLeft) l->ClearNearRight(&e);
      for (MahjongBaseData* r : e.NearRight) r->ClearNearLeft(&e);
    }
  }
  std::vector<SolverTile> position;
  for (size_t i = 0; i < board.size(); ++i)
    if (!removed[i])
      position.push_back({board[i].ID, board[i].LayerIndex, board[i].CurRC.row, board[i].CurRC.col,
                          board[i].IsNeedLock});
  return position;
}

void BM_Solver_RandomPositions(benchmark::State& state) {
  engine::Log::SetStderr(false);
  auto maps = ShippedMapsOf(144);
  if (maps.empty()) {
    state.SkipWithError("no 144-tile map in the data folder");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  std::vector<std::vector<SolverTile>> positions;
  positions.reserve(static_cast<size_t>(count));
  std::vector<int32_t> faces;
  for (int f = 1; f <= 36; ++f) faces.push_back(f);
  for (int i = 0; i < count; ++i) {
    const DMapData& map = *maps[static_cast<size_t>(i) % maps.size()];
    std::vector<LayerData> data = map.ListLayerData;
    // Both seeds come from i alone, so a position does not depend on how many draws earlier ones
    // took. The play generator starts from 17 for i = 0 and from 7936 for i = 1.
    engine::Random::Seed(static_cast<uint64_t>(i) + 1);
    MahjongBaseDataList dealt;
    // A failed deal is skipped, so there can be fewer positions than `count`; the shares below
    // divide by the real number.
    if (!MahjongSolution::GenerateData(dealt, data, faces, map.MaxRow, map.MaxCol, 1, map.LockMiddle)) continue;
    std::mt19937 rng(static_cast<uint32_t>(i) * 7919u + 17u);
    // rng() % 73 gives 0 to 72, and 72 matches would clear all 144 tiles.
    positions.push_back(PlayRandomly(dealt, static_cast<int>(rng() % 73), rng));
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> ms(positions.size());
  int winnable = 0, notWinnable = 0, unknown = 0;
  int64_t slowestNodes = 0;
  double slowest = -1;
  for (auto _ : state) {
    for (size_t i = 0; i < positions.size(); ++i) {
      auto start = Clock::now();
      MahjongSolver::Result r = MahjongSolver::Solve(positions[i]);
      ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      benchmark::DoNotOptimize(r.verdict);
      winnable += r.verdict == MahjongSolver::Verdict::Winnable;
      notWinnable += r.verdict == MahjongSolver::Verdict::NotWinnable;
      unknown += r.verdict == MahjongSolver::Verdict::Unknown;
      if (ms[i] > slowest) {
        slowest = ms[i];
        slowestNodes = r.Nodes;
      }
    }
  }
  std::sort(ms.begin(), ms.end());
  const double n = static_cast<double>(ms.size());
  state.counters["positions"] = n;
  // With 10,000 positions the median is the sorted entry 5000 and the 99th percentile the entry
  // 9900.
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["slowest_ms"] = ms.back();
  state.counters["slowest_nodes"] = static_cast<double>(slowestNodes);
  state.counters["winnable_share"] = winnable / n;
  state.counters["not_winnable_share"] = notWinnable / n;
  state.counters["unknown_share"] = unknown / n;
}
// One iteration is required: a second would add to the verdict counts while `ms` is overwritten,
// and the shares would no longer sum to 1.
BENCHMARK(BM_Solver_RandomPositions)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

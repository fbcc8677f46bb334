// What the saved level in progress costs the main thread after each step: writing the position of
// a 144-tile board with its undo history into the preferences store (text, then the store's
// synced write), and reading it back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "board/board_resume.h"
#include "engine/log.h"
#include "engine/preferences.h"

namespace {

// A 144-tile board, then `steps` steps: matches take two tiles away, every `shuffleEvery`-th step
// deals the faces anew (a full board in the text).
BoardResume::Position MakePosition(int steps, int shuffleEvery) {
  BoardResume::Position p;
  p.StageID = "1";
  p.LevelNum = 25;
  p.Clock = 312;
  BoardState deal;
  for (int i = 0; i < 144; ++i)
    deal.push_back({19 + (i / 4) % 34, i / 36, i, 2 * ((i % 36) / 6), 2 * (i % 6) + (i / 36), true});
  p.States.push_back(deal);
  for (int k = 1; k <= steps; ++k) {
    BoardState next = p.States.back();
    if (shuffleEvery > 0 && k % shuffleEvery == 0) {
      for (size_t i = 0; i < next.size(); ++i) next[i].ID = p.States.back()[(i + 3) % next.size()].ID;
    } else if (next.size() > 2) {
      next.erase(next.begin() + static_cast<long>(next.size() / 2), next.begin() + static_cast<long>(next.size() / 2 + 2));
    }
    p.States.push_back(std::move(next));
  }
  p.Cursor = p.States.size() - 1;
  return p;
}

void SaveBench(benchmark::State& state, const BoardResume::Position& p) {
  engine::Log::SetStderr(false);
  const auto folder = std::filesystem::temp_directory_path() / ("resume_bench_" + std::to_string(getpid()));
  engine::Preferences::Open(folder.string());
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = BoardResume::Encode(p);
    bytes = text.size();
    engine::Preferences::SetString(BoardResume::Key, std::move(text));
    engine::Preferences::Save();
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
  engine::Preferences::Close();
  std::filesystem::remove_all(folder);
  engine::Preferences::ResetForTests();
}

// Typical: 60 matches into a 144-tile level, no shuffle.
void BM_Resume_SaveAfterAMatch(benchmark::State& state) { SaveBench(state, MakePosition(60, 0)); }
// Worst: the full history of 100 steps, every one a shuffle.
void BM_Resume_SaveAfterAShuffleWorstCase(benchmark::State& state) { SaveBench(state, MakePosition(100, 1)); }

void BM_Resume_Decode(benchmark::State& state) {
  const std::string text = BoardResume::Encode(MakePosition(60, 0));
  for (auto _ : state) benchmark::DoNotOptimize(BoardResume::Decode(text));
}

}  // namespace

BENCHMARK(BM_Resume_SaveAfterAMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Resume_SaveAfterAShuffleWorstCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Resume_Decode)->Unit(benchmark::kMicrosecond);

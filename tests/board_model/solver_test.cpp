#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "board/model/mahjong_solution.h"
#include "board/model/mahjong_solver.h"
#include "board_test_support.h"
#include "engine/log.h"
#include "engine/random.h"

using board_test::Faces;
using Verdict = MahjongSolver::Verdict;

namespace {

// The free rule in play, straight from the cells: nothing of the next layer over the 2 x 2 block,
// and no tile of the same layer at column - 1 or column + 2 in one of the two rows, on one side.
bool FreeByCells(const std::vector<SolverTile>& p, uint64_t alive, int t) {
  const SolverTile& a = p[t];
  if (!a.IsNeedLock) return true;
  bool left = false, right = false;
  for (int i = 0; i < static_cast<int>(p.size()); ++i) {
    if (i == t || !((alive >> i) & 1)) continue;
    const SolverTile& b = p[i];
    const bool rowsMeet = b.Row <= a.Row + 1 && b.Row + 1 >= a.Row;
    if (b.LayerIndex == a.LayerIndex + 1 && rowsMeet && b.Col <= a.Col + 1 && b.Col + 1 >= a.Col) return false;
    if (b.LayerIndex != a.LayerIndex || !rowsMeet) continue;
    if (b.Col == a.Col - 2) left = true;
    if (b.Col == a.Col + 2) right = true;
  }
  return !(left && right);
}

// Every order of matches, remembered by the set of tiles left.
class BruteForce {
 public:
  explicit BruteForce(const std::vector<SolverTile>& p) : p_(p) {}
  bool Winnable() { return Win((uint64_t{1} << p_.size()) - 1); }

 private:
  bool Win(uint64_t alive) {
    if (alive == 0) return true;
    auto it = memo_.find(alive);
    if (it != memo_.end()) return it->second;
    bool won = false;
    const int n = static_cast<int>(p_.size());
    for (int a = 0; a < n && !won; ++a) {
      if (!((alive >> a) & 1) || !FreeByCells(p_, alive, a)) continue;
      for (int b = a + 1; b < n && !won; ++b) {
        if (!((alive >> b) & 1) || p_[b].Face != p_[a].Face || !FreeByCells(p_, alive, b)) continue;
        won = Win(alive & ~(uint64_t{1} << a) & ~(uint64_t{1} << b));
      }
    }
    memo_[alive] = won;
    return won;
  }
  const std::vector<SolverTile>& p_;
  std::unordered_map<uint64_t, bool> memo_;
};

// Plays the line under the cells' free rule; it must clear the board.
::testing::AssertionResult LineClears(const std::vector<SolverTile>& p,
                                      const std::vector<std::pair<int32_t, int32_t>>& line) {
  std::vector<bool> removed(p.size(), false);
  for (size_t k = 0; k < line.size(); ++k) {
    auto [a, b] = line[k];
    if (!MahjongSolver::CanMatch(p, removed, a, b)) return ::testing::AssertionFailure() << "step " << k;
    removed[a] = removed[b] = true;
  }
  for (bool r : removed)
    if (!r) return ::testing::AssertionFailure() << "tiles left after " << line.size() << " pairs";
  return ::testing::AssertionSuccess();
}

// A small random board: up to `tiles` tiles over three layers, half rows and half tiles off, some
// unlocked, faces dealt in pairs from a few keys.
std::vector<SolverTile> RandomBoard(std::mt19937& rng, int tiles) {
  std::vector<SolverTile> p;
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  for (int tries = 0; tries < 300 && static_cast<int>(p.size()) < tiles; ++tries) {
    SolverTile t;
    t.LayerIndex = pick(10) < 5 ? 0 : pick(10) < 6 ? 1 : 2;
    t.Row = pick(6);
    t.Col = 2 * pick(6) + (t.LayerIndex > 0 ? pick(2) : 0);
    t.IsNeedLock = pick(12) != 0;
    bool clash = false;
    for (const SolverTile& q : p)
      clash = clash || (q.LayerIndex == t.LayerIndex && q.Row <= t.Row + 1 && q.Row + 1 >= t.Row &&
                        q.Col <= t.Col + 1 && q.Col + 1 >= t.Col);
    if (!clash) p.push_back(t);
  }
  if (p.size() % 2) p.pop_back();
  const int keys = 2 + pick(5);
  std::vector<int> faces;
  for (size_t i = 0; i < p.size(); i += 2) faces.insert(faces.end(), 2, 1 + pick(keys));
  std::shuffle(faces.begin(), faces.end(), rng);
  for (size_t i = 0; i < p.size(); ++i) p[i].Face = faces[i];
  return p;
}

std::vector<LayerData> Pyramid() { return board_test::LoadFixtureMap("pyramid144")->ListLayerData; }

MahjongBaseDataList DealPyramid(uint64_t seed, int faces = 36) {
  std::vector<LayerData> data = Pyramid();
  engine::Random::Seed(seed);
  MahjongBaseDataList dealt;
  EXPECT_TRUE(MahjongSolution::GenerateData(dealt, data, Faces(faces), 99, 99, 1, true));
  return dealt;
}

TEST(SolverTest, AgreesWithEveryOrderOnSmallBoards) {
  std::mt19937 rng(20261223);
  int winnable = 0, notWinnable = 0, stuckLater = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<SolverTile> p = RandomBoard(rng, 4 + static_cast<int>(rng() % 19));
    const bool expected = BruteForce(p).Winnable();
    MahjongSolver::Result r = MahjongSolver::Solve(p);
    ASSERT_NE(r.verdict, Verdict::Unknown) << round;
    ASSERT_EQ(r.verdict == Verdict::Winnable, expected) << "round " << round << ", " << p.size() << " tiles";
    if (expected) {
      ++winnable;
      ASSERT_TRUE(LineClears(p, r.WinningLine)) << round;
    } else {
      ++notWinnable;
      EXPECT_TRUE(r.WinningLine.empty());
      // Unwinnable although a first match is on offer: the search had to look.
      uint64_t all = (uint64_t{1} << p.size()) - 1;
      bool move = false;
      for (size_t a = 0; a < p.size(); ++a)
        for (size_t b = a + 1; b < p.size(); ++b)
          move = move || (p[a].Face == p[b].Face && FreeByCells(p, all, static_cast<int>(a)) &&
                          FreeByCells(p, all, static_cast<int>(b)));
      stuckLater += move;
    }
  }
  // The boards cover both answers, and unwinnable ones with matches on offer.
  EXPECT_GT(winnable, 1000);
  EXPECT_GT(notWinnable, 150);
  EXPECT_GT(stuckLater, 150);
}

TEST(SolverTest, BoardsBuiltToBeUnwinnable) {
  auto tile = [](int face, int layer, int row, int col) { return SolverTile{face, layer, row, col, true}; };
  struct Case {
    const char* name;
    std::vector<SolverTile> p;
  } cases[] = {
      // The only partner lies on it.
      {"pair stacked", {tile(1, 0, 2, 2), tile(1, 1, 2, 2), tile(2, 0, 2, 8), tile(2, 0, 2, 12)}},
      // Three partners on top of the fourth: two across it, one across those.
      {"three above the fourth",
       {tile(1, 0, 2, 4), tile(1, 1, 2, 3), tile(1, 1, 2, 5), tile(1, 2, 2, 4), tile(2, 0, 2, 12), tile(2, 0, 2, 16)}},
      // Ends of a row never match.
      {"row of alternating faces", {tile(1, 0, 2, 2), tile(2, 0, 2, 4), tile(1, 0, 2, 6), tile(2, 0, 2, 8)}},
      // An odd number of one face.
      {"odd face", {tile(1, 0, 2, 2), tile(1, 0, 2, 6), tile(1, 0, 2, 10), tile(2, 0, 2, 14)}},
      // Matches on offer, but each one leaves a pair stacked: 3 on 4 and 4 on 3 under two free 1s.
      {"every first match dead-ends",
       {tile(1, 0, 2, 2), tile(1, 0, 2, 8), tile(3, 0, 8, 2), tile(4, 1, 8, 2), tile(4, 0, 8, 8), tile(3, 1, 8, 8)}},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(BruteForce(c.p).Winnable()) << c.name;
    MahjongSolver::Result r = MahjongSolver::Solve(c.p);
    EXPECT_EQ(r.verdict, Verdict::NotWinnable) << c.name;
    EXPECT_TRUE(r.WinningLine.empty()) << c.name;
  }

  // A dealt pyramid whose top tile and the tile under it are given a face of their own: their old
  // faces are made even again elsewhere, so only the stacked pair stands in the way.
  MahjongBaseDataList dealt = DealPyramid(5);
  std::vector<SolverTile> p = MahjongSolver::FromRecords(dealt);
  int top = -1;
  for (size_t i = 0; i < dealt.size(); ++i)
    if (dealt[i].LayerIndex == 4) top = static_cast<int>(i);
  ASSERT_GE(top, 0);
  const int below = dealt.IndexOf(dealt[top].NearDown[0]);
  const int32_t faceA = p[top].Face, faceB = p[below].Face;
  p[top].Face = p[below].Face = 999;
  for (SolverTile& t : p) {
    if (t.Face != faceA) continue;
    t.Face = faceB;  // one more B, one fewer A
    break;
  }
  MahjongSolver::Result r = MahjongSolver::Solve(p);
  EXPECT_EQ(r.verdict, Verdict::NotWinnable);
}

TEST(SolverTest, DealtBoardsAreWinnableAndTheLineClearsThem) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    MahjongBaseDataList dealt = DealPyramid(seed, seed % 2 ? 36 : 42);
    std::vector<SolverTile> p = MahjongSolver::FromRecords(dealt);
    MahjongSolver::Result r = MahjongSolver::Solve(p);
    ASSERT_EQ(r.verdict, Verdict::Winnable) << seed;
    ASSERT_TRUE(LineClears(p, r.WinningLine)) << seed;
  }
  // Without the blocking rule every tile is free: any board with faces in pairs is winnable.
  MahjongBaseDataList dealt = DealPyramid(3);
  std::vector<SolverTile> p = MahjongSolver::FromRecords(dealt);
  for (SolverTile& t : p) t.IsNeedLock = false;
  std::swap(p[0].Face, p[143].Face);
  MahjongSolver::Result r = MahjongSolver::Solve(p);
  ASSERT_EQ(r.verdict, Verdict::Winnable);
  EXPECT_TRUE(LineClears(p, r.WinningLine));
}

TEST(SolverTest, UnknownOnlyWhenTheBudgetRunsOutOrTheSearchIsStoppedOrRefused) {
  MahjongBaseDataList dealt = DealPyramid(7);
  std::vector<SolverTile> p = MahjongSolver::FromRecords(dealt);
  MahjongSolver::Result spent = MahjongSolver::Solve(p, MahjongSolver::Budget{3});
  EXPECT_EQ(spent.verdict, Verdict::Unknown);
  EXPECT_TRUE(spent.BudgetSpent);
  EXPECT_FALSE(spent.Refused);
  EXPECT_TRUE(spent.WinningLine.empty());

  // A stop already given: nothing is searched.
  std::atomic<bool> stop{true};
  MahjongSolver::Result cancelled = MahjongSolver::Solve(p, MahjongSolver::Budget{2'000'000, &stop});
  EXPECT_EQ(cancelled.verdict, Verdict::Unknown);
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_FALSE(cancelled.BudgetSpent);
  EXPECT_LE(cancelled.Nodes, 1);
  stop = false;
  EXPECT_EQ(MahjongSolver::Solve(p, MahjongSolver::Budget{2'000'000, &stop}).verdict, Verdict::Winnable);

  struct Case {
    const char* name;
    std::vector<SolverTile> p;
  } refused[] = {
      {"negative layer", {{1, -1, 2, 2, true}, {1, 0, 2, 6, true}}},
      {"cells spread wider than any board", {{1, 0, 0, 0, true}, {1, 0, 900000, 900000, true}}},
      {"coordinates far off", {{1, 0, 2000000000, 2, true}, {1, 0, 2000000000, 6, true}}},
      {"more tiles than any board", std::vector<SolverTile>(MahjongSolver::MaxTiles + 2, SolverTile{})},
  };
  for (const Case& c : refused) {
    MahjongSolver::Result r = MahjongSolver::Solve(c.p);
    EXPECT_EQ(r.verdict, Verdict::Unknown) << c.name;
    EXPECT_TRUE(r.Refused) << c.name;
  }
  MahjongSolver::Result empty = MahjongSolver::Solve({});
  EXPECT_EQ(empty.verdict, Verdict::Winnable);
  EXPECT_TRUE(empty.WinningLine.empty());
}

TEST(SolverTest, PresentedTilesAndThreadsGiveTheSameAnswers) {
  // Positions part way through a deal's own clearing order, some with a wrong match made, solved
  // on four threads at once: each answer equals the one-thread answer.
  std::vector<std::vector<SolverTile>> positions;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    MahjongBaseDataList dealt = DealPyramid(seed);
    std::vector<int32_t> order = MahjongSolution::LastRemovalOrder();
    std::vector<bool> keep(dealt.size(), true);
    for (size_t k = 0; k < 2 * (seed * 5 % 60); ++k) keep[order[k]] = false;
    board_test::FakeBoard board = board_test::FakeBoard::From(dealt, &keep);
    positions.push_back(MahjongSolver::FromPresented(board.list));
    ASSERT_EQ(positions.back().size(), board.list.size());
    EXPECT_EQ(positions.back().front().Face, board.list.front()->TileID());
  }
  std::vector<MahjongSolver::Result> alone;
  for (const auto& p : positions) alone.push_back(MahjongSolver::Solve(p));
  std::vector<MahjongSolver::Result> together(positions.size());
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      for (size_t i = static_cast<size_t>(w); i < positions.size(); i += 4)
        together[i] = MahjongSolver::Solve(positions[i]);
    });
  for (auto& t : workers) t.join();
  for (size_t i = 0; i < positions.size(); ++i) {
    EXPECT_EQ(alone[i].verdict, Verdict::Winnable) << i;  // the rest of a clearing order is left
    EXPECT_EQ(together[i].verdict, alone[i].verdict) << i;
    EXPECT_EQ(together[i].WinningLine, alone[i].WinningLine) << i;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "board/model/mahjong_solution.h"
#include "board/model/reference/reference_deal.h"
#include "board_test_support.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"

using board_test::Faces;
using board_test::Layers;

namespace {

class DealTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderr(false); }
  void TearDown() override { engine::Log::SetStderr(true); }
  engine::LogCapture log;
};

std::vector<LayerData> Pyramid() {
  auto map = board_test::LoadFixtureMap("pyramid144");
  return map ? map->ListLayerData : std::vector<LayerData>{};
}

// Two layers with tiles half off each other and side neighbours half a row off.
std::vector<LayerData> Terraces() {
  std::vector<std::pair<int, int>> bottom, middle, top;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) bottom.push_back({2 + 2 * r + (c % 2), 2 + 2 * c});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) middle.push_back({3 + 2 * r, 5 + 2 * c});
  top = {{5, 8}, {5, 10}};
  return Layers({bottom, middle, top});
}

std::vector<LayerData> Row(int n) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < n; ++i) cells.push_back({2, 2 + 2 * i});
  return Layers({cells});
}

struct Layout {
  const char* name;
  std::vector<LayerData> (*make)();
  int faces;
};

TEST_F(DealTest, ReplayOfAssignedOrderClearsBoard) {
  const Layout layouts[] = {
      {"pyramid, 36 faces", Pyramid, 36}, {"pyramid, 42 faces", Pyramid, 42}, {"pyramid, 27 faces", Pyramid, 27},
      {"terraces", Terraces, 9},          {"row of 10", [] { return Row(10); }, 3},
  };
  for (const Layout& layout : layouts) {
    std::vector<LayerData> data = layout.make();
    ASSERT_FALSE(data.empty()) << layout.name;
    size_t total = 0;
    for (const auto& l : data) total += l.ListRowCell.size();
    const int repeat = std::max(1, static_cast<int>(total) / layout.faces);
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      engine::Random::Seed(seed);
      MahjongBaseDataList dealt;
      ASSERT_TRUE(MahjongSolution::GenerateData(dealt, data, Faces(layout.faces), 99, 99, 1, true))
          << layout.name << " seed " << seed;
      ASSERT_EQ(dealt.size(), total);
      ASSERT_TRUE(board_test::ReplayClears(dealt, MahjongSolution::LastRemovalOrder()))
          << layout.name << " seed " << seed;
      for (auto [id, count] : board_test::FaceCounts(dealt)) {
        ASSERT_NE(id, 0) << layout.name;
        ASSERT_EQ(count % 2, 0) << layout.name << " face " << id;
        ASSERT_LE(count / 2, repeat) << layout.name << " face " << id;
      }
      ASSERT_EQ(MahjongSolution::DebugPairs(dealt), 0);
    }
  }
  EXPECT_EQ(log.Count("", 'E'), 0);
}

TEST_F(DealTest, FacesAreCappedByTilesPerFace) {
  // 144 tiles over 27 faces: at most 5 pairs a face; over 36: at most 4.
  std::vector<LayerData> data = Pyramid();
  for (auto [faces, cap] : {std::pair{27, 5}, {36, 4}}) {
    int most = 0;
    size_t used = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      engine::Random::Seed(seed);
      MahjongBaseDataList dealt;
      ASSERT_TRUE(MahjongSolution::GenerateData(dealt, data, Faces(faces), 99, 99, 1, true));
      auto counts = board_test::FaceCounts(dealt);
      for (auto [id, count] : counts) most = std::max(most, count / 2);
      used = std::max(used, counts.size());
    }
    EXPECT_EQ(most, cap) << faces;
    EXPECT_LE(used, static_cast<size_t>(faces));
  }
}

TEST_F(DealTest, FastDealMatchesTheRecordByRecordDeal) {
  // Same random sequence, same deal: the compact play follows the record rules exactly, its free
  // list in the same order as the record-by-record deal that fills a taken tile's place with the
  // last entry.
  const Layout layouts[] = {
      {"pyramid", Pyramid, 36},
      {"terraces", Terraces, 9},
      {"row", [] { return Row(8); }, 2},
      // Tiles sharing cells: a later tile overwrites an earlier one's cells, unsorted file order.
      {"overlaps", [] { return Layers({{{2, 8}, {2, 2}, {2, 3}, {3, 5}, {2, 6}, {6, 2}}, {{2, 4}, {3, 4}}}); }, 2},
      // The top tile lies on five overlapping tiles: more than a list holds inline.
      {"five below", [] { return Layers({{{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {8, 2}, {8, 6}}, {{3, 3}}}); }, 2},
  };
  // Both deals of a layout from one seed: the same records with the full neighbour lists, after
  // as many attempts and dead ends.
  auto same = [](const Layout& layout, uint64_t seed) -> ::testing::AssertionResult {
    std::vector<LayerData> a = layout.make(), b = layout.make();
    MahjongBaseDataList fast, slow;
    engine::Random::Seed(seed);
    if (!MahjongSolution::GenerateData(fast, a, Faces(layout.faces), 99, 99, 1, true))
      return ::testing::AssertionFailure() << "the fast deal failed";
    auto fastStats = MahjongSolution::LastStats();
    engine::Random::Seed(seed);
    if (!ReferenceDeal::GenerateDataLastIntoGap(slow, b, Faces(layout.faces), 99, 99, 1, true))
      return ::testing::AssertionFailure() << "the reference deal failed";
    auto slowStats = ReferenceDeal::LastStats();
    if (auto graphs = board_test::SameGraph(fast, slow); !graphs) return graphs;
    if (fastStats.attempts != slowStats.attempts || fastStats.deadEnds != slowStats.deadEnds)
      return ::testing::AssertionFailure() << "attempts " << fastStats.attempts << " vs " << slowStats.attempts
                                           << ", dead ends " << fastStats.deadEnds << " vs " << slowStats.deadEnds;
    return ::testing::AssertionSuccess();
  };
  for (const Layout& layout : layouts)
    for (uint64_t seed = 1; seed <= 40; ++seed) ASSERT_TRUE(same(layout, seed)) << layout.name << " " << seed;
  // Every deal of a layout other than the last one dealt writes its records in the graph's own
  // pass: taking the layouts in turn makes every deal such a one.
  for (uint64_t seed = 1; seed <= 40; ++seed)
    for (const Layout& layout : layouts)
      ASSERT_TRUE(same(layout, seed)) << layout.name << " " << seed << ", a new layout";
}

// Attempts and dead ends of many deals of one layout, seeds first .. first + deals - 1.
struct Chances {
  long attempts = 0, deadEnds = 0, failed = 0;
};
template <class Deal, class Stats>
Chances ChancesOf(Deal deal, Stats stats, const std::vector<LayerData>& data, int faces, int rows, int cols,
                  bool lock, uint64_t first, int deals) {
  Chances c;
  for (int k = 0; k < deals; ++k) {
    std::vector<LayerData> copy = data;
    MahjongBaseDataList dealt;
    engine::Random::Seed(first + static_cast<uint64_t>(k));
    if (!deal(dealt, copy, Faces(faces), rows, cols, 1, lock)) ++c.failed;
    c.attempts += stats().attempts;
    c.deadEnds += stats().deadEnds;
  }
  return c;
}

// Dead ends of two independent runs of the same chances: far enough apart to show a changed
// rule, close enough that two runs of the same rule pass. The dead ends of one deal are the
// failures before a success, about geometric with mean m = D / N over N deals, variance
// m (1 + m); the difference of two runs has the spread of the sum of both variances, and four
// and a half of those are allowed, which two runs of one rule pass by far more than 99.99 % of
// the time (these seeds are fixed, so the test is as repeatable as any other).
::testing::AssertionResult SameChances(const Chances& a, const Chances& b, int deals) {
  auto variance = [&](const Chances& c) {
    const double m = static_cast<double>(c.deadEnds) / deals;
    return deals * m * (1.0 + m);
  };
  const double allowed = 4.5 * std::sqrt(variance(a) + variance(b)) + 2.0;
  if (a.failed != b.failed) return ::testing::AssertionFailure() << a.failed << " vs " << b.failed << " failed";
  if (std::abs(static_cast<double>(a.deadEnds - b.deadEnds)) > allowed)
    return ::testing::AssertionFailure() << a.deadEnds << " vs " << b.deadEnds << " dead ends, " << allowed
                                         << " allowed";
  return ::testing::AssertionSuccess();
}

TEST_F(DealTest, DealChancesAreTheRecordByRecordDeals) {
  // Any order of the free list holds the same tiles, so each pair is as likely as in the
  // record-by-record deal and so is every deal: the dead ends of many seeds must match. Which
  // tiles are removed does not depend on the faces, so a layout's dead-end rate is its own: the
  // pyramid dead-ends about one attempt in fifteen, the hardest shipped maps about one in two.
  // Every shipped map is dealt a few times by both (the same maps must deal); the pyramid and
  // the four maps that dead-end most are dealt many times.
  struct Case {
    std::string name;
    std::vector<LayerData> data;
    int rows, cols;
    bool lock;
  };
  auto run = [](const Case& c, uint64_t first, int deals) {
    return std::pair{ChancesOf(&MahjongSolution::GenerateData, &MahjongSolution::LastStats, c.data, 36, c.rows,
                               c.cols, c.lock, first, deals),
                     ChancesOf(&ReferenceDeal::GenerateData, &ReferenceDeal::LastStats, c.data, 36, c.rows, c.cols,
                               c.lock, first, deals)};
  };
  const auto root = (std::filesystem::path(__FILE__).parent_path() / "../../data").lexically_normal();
  engine::Resources::SetRoot(root.string());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root / "Map"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 20u);
  std::vector<std::pair<long, Case>> maps;  // by the record-by-record deal's dead ends
  for (const std::string& name : names) {
    auto map = DMapData::Load(name);
    ASSERT_TRUE(map) << name;
    Case c{name, map->ListLayerData, map->MaxRow, map->MaxCol, map->LockMiddle};
    auto [fast, slow] = run(c, 1, 4);
    EXPECT_EQ(fast.failed, 0) << name;
    EXPECT_EQ(slow.failed, 0) << name;
    maps.emplace_back(slow.deadEnds, std::move(c));
  }
  std::stable_sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<std::pair<Case, int>> many = {{{"pyramid", Pyramid(), 99, 99, true}, 600}};
  for (size_t k = 0; k < 4 && k < maps.size(); ++k) many.emplace_back(maps[k].second, 200);
  Chances fastAll, slowAll;
  int deals = 0;
  for (const auto& [c, n] : many) {
    auto [fast, slow] = run(c, 100, n);
    EXPECT_TRUE(SameChances(fast, slow, n)) << c.name;
    fastAll.deadEnds += fast.deadEnds;
    slowAll.deadEnds += slow.deadEnds;
    deals += n;
  }
  EXPECT_GT(slowAll.deadEnds, 200);  // enough dead ends to tell the rules apart
  EXPECT_TRUE(SameChances(fastAll, slowAll, deals));
}

TEST_F(DealTest, EachDealFollowsItsOwnLayout) {
  // The graph of the last layout is kept between deals: whatever came before, every deal must be
  // the one the record-by-record form makes of the layout it is given.
  std::vector<LayerData> moved = Pyramid();  // one tile to the far left: another graph, same count
  moved.back().ListRowCell.back().col = 0;
  std::vector<LayerData> shifted = Pyramid();  // the same graph at other cells
  for (LayerData& layer : shifted)
    for (RowCol& rc : layer.ListRowCell) rc.Set(rc.row + 2, rc.col + 2);
  std::vector<LayerData> pool[] = {
      Pyramid(), moved, shifted,
      Layers({{{4, 6}}, {{4, 6}}}),  // repaired on its first deal, in place
      Layers({{{4, 0}}, {{4, 0}}}),  // refused: the repair would leave the grid
      Row(8),
  };
  struct Step {
    int layout;
    bool editInPlace;  // moves a cell of the pyramid in the caller's own list first
  };
  const Step steps[] = {{0, false}, {0, false}, {1, false}, {0, false}, {2, false}, {0, true}, {0, false},
                        {3, false}, {3, false}, {4, false}, {4, false}, {1, false}, {5, false}, {1, false}};
  uint64_t seed = 11;
  for (const Step& step : steps) {
    std::vector<LayerData>& fastData = pool[step.layout];
    if (step.editInPlace) std::swap(fastData.back().ListRowCell.front(), fastData.back().ListRowCell.back());
    std::vector<LayerData> slowData = fastData;
    MahjongBaseDataList fast, slow;
    engine::Random::Seed(++seed);
    bool fastOk = MahjongSolution::GenerateData(fast, fastData, Faces(9), 99, 99, 1, true);
    auto fastStats = MahjongSolution::LastStats();
    engine::Random::Seed(seed);
    bool slowOk = ReferenceDeal::GenerateDataLastIntoGap(slow, slowData, Faces(9), 99, 99, 1, true);
    auto slowStats = ReferenceDeal::LastStats();
    ASSERT_EQ(fastOk, slowOk) << "layout " << step.layout << " seed " << seed;
    ASSERT_TRUE(board_test::SameGraph(fast, slow)) << "layout " << step.layout << " seed " << seed;
    EXPECT_EQ(fastStats.attempts, slowStats.attempts) << step.layout;
    EXPECT_EQ(fastStats.repairs, slowStats.repairs) << step.layout;
    for (size_t i = 0; i < fast.size(); ++i) {
      EXPECT_EQ(fast[i].OrderInLayer, slow[i].OrderInLayer);
      EXPECT_EQ(fast[i].IsNeedLock, slow[i].IsNeedLock);
    }
    for (size_t k = 0; k < fastData.size(); ++k)
      for (size_t i = 0; i < fastData[k].ListRowCell.size(); ++i)
        ASSERT_TRUE(fastData[k].ListRowCell[i].CompareTo(slowData[k].ListRowCell[i])) << step.layout;
    if (fastOk) {
      ASSERT_TRUE(board_test::ReplayClears(fast, MahjongSolution::LastRemovalOrder())) << step.layout;
    }
  }
}

TEST_F(DealTest, RemovalOrderIsTheLastSuccessfulDeals) {
  // A deal that fails after attempts (a layout without clearing order) leaves the order of the deal
  // before it, never a failed attempt's part of one.
  std::vector<LayerData> good = Row(8);
  engine::Random::Seed(9);
  MahjongBaseDataList dealt;
  ASSERT_TRUE(MahjongSolution::GenerateData(dealt, good, Faces(2), 99, 99, 1, true));
  const std::vector<int32_t> order = MahjongSolution::LastRemovalOrder();
  ASSERT_EQ(order.size(), 8u);

  std::vector<LayerData> hopeless = Layers({{{4, 4}, {4, 12}}, {{4, 4}}, {{4, 4}}});
  MahjongBaseDataList none;
  EXPECT_FALSE(MahjongSolution::GenerateData(none, hopeless, Faces(2), 99, 99, 1, true));
  EXPECT_EQ(MahjongSolution::LastRemovalOrder(), order);
  board_test::FakeBoard stack;
  for (auto [id, layer, col] : {std::tuple{1, 0, 4}, {1, 1, 4}, {2, 2, 4}, {2, 0, 12}}) stack.Add(id, layer, 4, col);
  EXPECT_FALSE(MahjongSolution::NormalShuffle(stack.list, none, 3, 99, 99));
  EXPECT_EQ(MahjongSolution::LastRemovalOrder(), order);
  EXPECT_TRUE(board_test::ReplayClears(dealt, MahjongSolution::LastRemovalOrder()));
}

TEST_F(DealTest, UnlockedMapDealsTheSameBoardWithTheLockOff) {
  // Without the blocking rule every tile is free in play, but the deal still plays backwards by
  // its own rule: the same deal for the same seed, every record unlocked, the order still a
  // clearing order under the deal's rule.
  std::vector<LayerData> data = Pyramid();
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    MahjongBaseDataList locked, unlocked, reference;
    engine::Random::Seed(seed);
    ASSERT_TRUE(MahjongSolution::GenerateData(locked, data, Faces(36), 99, 99, 1, true));
    engine::Random::Seed(seed);
    ASSERT_TRUE(MahjongSolution::GenerateData(unlocked, data, Faces(36), 99, 99, 1, false));
    ASSERT_TRUE(board_test::ReplayClears(unlocked, MahjongSolution::LastRemovalOrder())) << seed;
    engine::Random::Seed(seed);
    ASSERT_TRUE(ReferenceDeal::GenerateDataLastIntoGap(reference, data, Faces(36), 99, 99, 1, false));
    ASSERT_TRUE(board_test::SameGraph(unlocked, locked)) << seed;
    ASSERT_TRUE(board_test::SameGraph(unlocked, reference)) << seed;
    for (size_t i = 0; i < unlocked.size(); ++i) {
      ASSERT_FALSE(unlocked[i].IsNeedLock) << i;
      ASSERT_FALSE(reference[i].IsNeedLock) << i;
      ASSERT_TRUE(locked[i].IsNeedLock) << i;
      ASSERT_TRUE(unlocked[i].IsFreeInPlay()) << i;
    }
  }
}

TEST_F(DealTest, DeadEndsAreLoggedAndRetried) {
  std::vector<LayerData> data = Pyramid();
  int deadEnds = 0;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    engine::Random::Seed(seed);
    MahjongBaseDataList dealt;
    ASSERT_TRUE(MahjongSolution::GenerateData(dealt, data, Faces(36), 99, 99, 1, true));
    ASSERT_TRUE(board_test::ReplayClears(dealt, MahjongSolution::LastRemovalOrder()));
    deadEnds += MahjongSolution::LastStats().deadEnds;
  }
  EXPECT_GT(deadEnds, 0);
  EXPECT_EQ(log.Count("可消除的元素不成对 length:1", 'I'), deadEnds);
}

TEST_F(DealTest, SmallMaps) {
  // No tiles: done at once.
  std::vector<LayerData> empty;
  MahjongBaseDataList dealt;
  EXPECT_TRUE(MahjongSolution::GenerateData(dealt, empty, Faces(3), 99, 99, 1, true));
  EXPECT_TRUE(dealt.empty());

  // Three tiles: a warning, and the list stays as the caller gave it.
  std::vector<LayerData> three = Row(3);
  MahjongBaseDataList given;
  given.Add(MahjongBaseData{});
  EXPECT_FALSE(MahjongSolution::GenerateData(given, three, Faces(3), 99, 99, 1, true));
  EXPECT_EQ(given.size(), 1u);
  EXPECT_EQ(log.Count("麻将子数量不是偶数", 'W'), 1);
}

TEST_F(DealTest, TwoStackedTilesAreRepaired) {
  // Only the top tile is free; the repair moves it two columns left of the layout, in its layer and
  // row, where both tiles are free and get one face.
  std::vector<LayerData> data = Layers({{{4, 6}}, {{4, 6}}});
  engine::Random::Seed(3);
  MahjongBaseDataList dealt;
  ASSERT_TRUE(MahjongSolution::GenerateData(dealt, data, Faces(5), 99, 99, 1, true));
  EXPECT_EQ(MahjongSolution::LastStats().repairs, 1);
  EXPECT_EQ(data[0].ListRowCell[0].col, 4);  // the top layer's cell moved in the map
  EXPECT_EQ(data[0].ListRowCell[0].row, 4);
  EXPECT_EQ(data[1].ListRowCell[0].col, 6);
  ASSERT_EQ(dealt.size(), 2u);
  EXPECT_EQ(dealt[0].ID, dealt[1].ID);
  EXPECT_NE(dealt[0].ID, 0);
  EXPECT_EQ(dealt[1].CurRC.col, 4);
}

TEST_F(DealTest, RefusedDealsFailWithOneErrorLine) {
  struct Case {
    const char* name;
    std::vector<LayerData> data;
    std::vector<int32_t> faces;
    const char* fragment;
  };
  Case cases[] = {
      {"empty face list", Row(4), {}, "face list is empty"},
      // The repair would put the top tile at column -2.
      {"repair leaves the grid", Layers({{{4, 0}}, {{4, 0}}}), Faces(2), "no tile can be moved"},
      {"block outside the grid", Layers({{{2, 2}, {2, 98}}}), Faces(2), "outside the 99 x 99 grid"},
      // The top layer's second tile overlaps the first so that it keeps cells but loses its
      // anchor: no free list ever holds it, and the play would end with two tiles undealt.
      {"overlapping tiles never free", Layers({{{2, 2}, {8, 8}, {8, 12}, {8, 16}}, {{2, 2}, {1, 2}}}), Faces(3),
       "can never become free"},
  };
  // A grid far larger than any board, with two tiles at its corners: refused, not allocated.
  {
    log.Clear();
    std::vector<LayerData> data = Layers({{{0, 0}, {90000, 90000}}});
    MahjongBaseDataList dealt;
    EXPECT_FALSE(MahjongSolution::GenerateData(dealt, data, Faces(1), 100000, 100000, 1, true));
    EXPECT_EQ(log.Count("tiles spread over more than", 'E'), 1);
  }
  for (Case& c : cases) {
    log.Clear();
    std::vector<LayerData> before = c.data;
    MahjongBaseDataList dealt;
    EXPECT_FALSE(MahjongSolution::GenerateData(dealt, c.data, c.faces, 99, 99, 1, true)) << c.name;
    EXPECT_TRUE(dealt.empty()) << c.name;
    EXPECT_EQ(log.Count("", 'E'), 1) << c.name;
    EXPECT_EQ(log.Count(c.fragment, 'E'), 1) << c.name;
    for (size_t k = 0; k < before.size(); ++k)
      for (size_t i = 0; i < before[k].ListRowCell.size(); ++i)
        EXPECT_TRUE(before[k].ListRowCell[i].CompareTo(c.data[k].ListRowCell[i])) << c.name;
  }
}

TEST_F(DealTest, LayoutWithoutClearingOrderStopsAtTheBound) {
  // A stack of three and a lone tile: the two free tiles go first, then only the middle of the
  // stack is free, every time.
  std::vector<LayerData> data = Layers({{{4, 4}, {4, 12}}, {{4, 4}}, {{4, 4}}});
  struct Deal {
    bool (*generate)(MahjongBaseDataList&, std::vector<LayerData>&, const std::vector<int32_t>&, int, int, int, bool);
    const MahjongSolution::DealStats& (*stats)();
  };
  for (Deal deal : {Deal{&MahjongSolution::GenerateData, &MahjongSolution::LastStats},
                    Deal{&ReferenceDeal::GenerateData, &ReferenceDeal::LastStats},
                    Deal{&ReferenceDeal::GenerateDataLastIntoGap, &ReferenceDeal::LastStats}}) {
    log.Clear();
    MahjongBaseDataList dealt;
    EXPECT_FALSE(deal.generate(dealt, data, Faces(2), 99, 99, 1, true));
    EXPECT_TRUE(dealt.empty());
    EXPECT_EQ(deal.stats().attempts, MahjongSolution::MaxAttempts);
    EXPECT_EQ(deal.stats().deadEnds, MahjongSolution::MaxAttempts);
    EXPECT_EQ(log.Count("", 'E'), 1);
    EXPECT_EQ(log.Count("attempts ended with a single free tile", 'E'), 1);
  }
}

TEST_F(DealTest, GetElementInfoIdKeepsBelowRepeatCount) {
  std::vector<int32_t> counts = {2, 0, 2};
  engine::Random::Seed(5);
  EXPECT_EQ(MahjongSolution::GetElementInfoId(counts, 2), 1);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(MahjongSolution::GetElementInfoId(counts, 2), 1);
  EXPECT_EQ(MahjongSolution::GetElementInfoId(counts, 2), -1);
}

TEST_F(DealTest, DiagnosticNamesOddFaces) {
  MahjongBaseDataList tiles;
  for (int id : {4, 7, 4, 7, 7, 9}) {
    MahjongBaseData t;
    t.ID = id;
    tiles.Add(t);
  }
  EXPECT_EQ(MahjongSolution::DebugPairs(tiles), 2);
  std::vector<std::string> expected = {"ID:9 No Even!", "ID:7 No Even!"};
  EXPECT_EQ(log.Texts('E'), expected);
}

}  // namespace

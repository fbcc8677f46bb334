/*
 * Deals faces onto a level's tiles, or back onto the tiles of a board, by playing the board down
 * in pairs and giving both tiles of a pair one face. A round rebuilds the grid and records, scans
 * for free tiles, repairs a position with a single free tile, and otherwise plays one attempt on
 * the working records. The result list is copied from those records before play, and the faces are
 * carried back into it by index afterwards. An attempt that dead-ends is thrown away and the loop
 * starts over, up to MaxAttempts, while figures gather in a per-thread record that is reset by the
 * next deal or reshuffle.
 */
#include "board/model/reference/reference_deal.h"

#include <algorithm>
#include <climits>

#include "board/model/presented_tile.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

// One record per thread, so deals running on different threads do not mix their figures. The
// reference stays bound to the calling thread's record.
MahjongSolution::DealStats& Stats() {
  static thread_local MahjongSolution::DealStats stats;
  return stats;
}

// Marks the working records so that the tiles the play does not reach can be told apart: tiles of
// one layer that overlap can hide a tile from every free list, and the play then runs out of free
// tiles with tiles or faces left.
constexpr int32_t kUndealt = INT32_MIN;
void MarkUndealt(MahjongBaseDataList& working) {
  for (MahjongBaseData& tile : working) tile.ID = kUndealt;
}
// Copies the faces the play gave over to the result; returns how many tiles it reached. A tile it
// did not reach keeps the face the result has for it.
size_t CopyDealt(const MahjongBaseDataList& working, MahjongBaseDataList& result) {
  size_t dealt = 0;
  // Entry i must be the same tile in both lists. That holds because the result is a plain copy of
  // working taken just before the play, and the copy loop relies on it.
  for (size_t i = 0; i < working.size(); ++i) {
    // The marker shares the ID field with real faces, so a face key equal to INT32_MIN would be
    // counted as a tile the play never reached.
    if (working[i].ID == kUndealt) continue;
    result[i].ID = working[i].ID;
    result[i].LayerIndex = working[i].LayerIndex;
    ++dealt;
  }
  return dealt;
}

// MahjongSolution::SetupMahjongID for a new deal, with one change: a tile taken from the free list
// leaves its place to the list's last entry instead of the entries after it closing up.
bool SetupLastIntoGap(FreeTileList& freeTileList, const std::vector<int32_t>& elementIdList, int repeatCount) {
  std::vector<int32_t> elementInfo(elementIdList.size(), 0);
  FreeTileList checkList;
  // Succeeds as soon as no free tile is left, even if some tiles were never freed, so the caller
  // has to compare the number of tiles reached.
  while (!freeTileList.empty()) {
    int k = MahjongSolution::GetElementInfoId(elementInfo, repeatCount);
    if (k < 0) return false;
    const int n = static_cast<int>(freeTileList.size());
    // A lone free tile has no partner, which makes this attempt a dead end. The caller may still
    // try again with other random draws.
    if (n == 1) {
      freeTileList.clear();
      engine::Log::I("可消除的元素不成对 length:{0}", n);
      return false;
    }
    auto take = [&](int at) {
      MahjongBaseData* tile = freeTileList[at];
      // With free tiles A B C D E, taking index 1 gives A E C D. When the taken tile is itself the
      // last one, the assignment changes nothing and the pop removes it.
      freeTileList[at] = freeTileList.back();
      freeTileList.pop_back();
      checkList.push_back(tile);
      tile->SetID(elementIdList[k]);
      return tile;
    };
    MahjongBaseData* first = take(engine::Random::Range(0, n));
    // The first take has already shortened the list, hence n - 1. Both tiles are drawn before
    // either is eliminated, so the pair is made of two tiles that were free at the same time.
    MahjongBaseData* second = take(engine::Random::Range(0, n - 1));
    MahjongSolution::EliminateMahjong(freeTileList, checkList, first);
    MahjongSolution::EliminateMahjong(freeTileList, checkList, second);
  }
  return true;
}

bool Deal(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data, const std::vector<int32_t>& elementIdList,
          int row, int col, int repeatCount, bool isLock, bool lastIntoGap);

}  // namespace

// Hands out the live record, not a snapshot: copy it if the figures are needed after another deal
// on this thread.
const MahjongSolution::DealStats& ReferenceDeal::LastStats() { return Stats(); }

bool ReferenceDeal::GenerateData(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data,
                                 const std::vector<int32_t>& elementIdList, int row, int col, int repeatCount,
                                 bool isLock) {
  return Deal(TileUsedList, data, elementIdList, row, col, repeatCount, isLock, false);
}

bool ReferenceDeal::GenerateDataLastIntoGap(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data,
                                            const std::vector<int32_t>& elementIdList, int row, int col,
                                            int repeatCount, bool isLock) {
  return Deal(TileUsedList, data, elementIdList, row, col, repeatCount, isLock, true);
}

namespace {

bool Deal(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data, const std::vector<int32_t>& elementIdList,
          int row, int col, int repeatCount, bool isLock, bool lastIntoGap) {
  MahjongSolution::DealStats& stats = Stats();
  // Reset before the first possible failure, so a refused call does not show the figures of the
  // one before it.
  stats = {};
  int layers = static_cast<int>(data.size());
  GridMap gridMap;
  if (!gridMap.Reset(layers, row, col)) {
    engine::Log::E("GenerateData: a grid of {0} layers, {1} x {2} cells is too large, the level cannot be dealt",
                   layers, row, col);
    TileUsedList.clear();
    return false;
  }
  MahjongBaseDataList working;
  FreeTileList freeTileList;
  // This first build only supplies the tile count for the checks below; the loop builds the
  // records again for each round.
  if (!MahjongSolution::InitGridMap(data, gridMap, working, layers, row, col, isLock)) {
    TileUsedList.clear();
    return false;
  }
  if (working.size() % 2 != 0) {
    engine::Log::W("麻将子数量不是偶数");
    return false;
  }
  if (!working.empty() && elementIdList.empty()) {
    engine::Log::E("GenerateData: the face list is empty, the level cannot be dealt");
    TileUsedList.clear();
    return false;
  }
  // Raises the repeat count to the whole number of tiles per face. For example, 144 tiles over 30
  // faces give 4, so a passed value of 2 becomes 4 while 6 stays. The guard also avoids dividing
  // by zero when there are neither tiles nor faces.
  if (!working.empty())
    repeatCount = std::max({repeatCount, 1, static_cast<int>(working.size() / elementIdList.size())});

  for (;;) {
    if (!MahjongSolution::InitGridMap(data, gridMap, working, layers, row, col, isLock)) {
      TileUsedList.clear();
      return false;
    }
    MahjongSolution::ScanNeighbours(gridMap, working, freeTileList, layers, row, col);
    // A single free tile could never be paired, so a tile is moved first and the round restarts,
    // because grid, neighbours and free list all describe the old cells. Repairs are not counted
    // as attempts.
    if (freeTileList.size() == 1) {
      if (!MahjongSolution::ReplaceElement(working, data)) {
        const MahjongBaseData* only = freeTileList.front();
        engine::Log::E("GenerateData: only the tile at layer {0}, row {1}, col {2} is free and no tile can be moved "
                       "inside the grid, the level cannot be dealt",
                       only->LayerIndex, only->CurRC.row, only->CurRC.col);
        TileUsedList.clear();
        return false;
      }
      ++stats.repairs;
      continue;
    }
    if (stats.attempts == MahjongSolution::MaxAttempts) break;
    // Must come before MarkUndealt and the play, which overwrite the IDs in working.
    TileUsedList = working;  // the copy keeps the full neighbour lists
    ++stats.attempts;
    MarkUndealt(working);
    if (lastIntoGap ? SetupLastIntoGap(freeTileList, elementIdList, repeatCount)
                    : MahjongSolution::SetupMahjongID(freeTileList, elementIdList, repeatCount)) {
      size_t dealt = CopyDealt(working, TileUsedList);
      // Every record must have been reached. With 144 records and 140 reached, the deal is refused
      // and 4 is logged.
      if (dealt != working.size()) {
        engine::Log::E("GenerateData: {0} of {1} tiles can never become free (tiles of one layer overlap), the "
                       "level cannot be dealt",
                       working.size() - dealt, working.size());
        TileUsedList.clear();
        return false;
      }
      working.clear();
      freeTileList.clear();
      stats.ok = true;
      return true;
    }
    // Each attempt that gets here adds one dead end, so after a successful deal attempts is one
    // more than deadEnds.
    ++stats.deadEnds;
    working.clear();
    freeTileList.clear();
  }
  engine::Log::E("GenerateData: every one of {0} attempts ended with a single free tile, the level cannot be dealt",
                 MahjongSolution::MaxAttempts);
  TileUsedList.clear();
  return false;
}

}  // namespace

bool ReferenceDeal::NormalShuffle(const PresentedTileList& ElementList, MahjongBaseDataList& TileUsedList,
                                  int layer, int row, int col) {
  MahjongSolution::DealStats& stats = Stats();
  stats = {};
  GridMap gridMap;
  if (!gridMap.Reset(layer, row, col)) {
    engine::Log::E("NormalShuffle: a grid of {0} layers, {1} x {2} cells is too large, the board cannot be "
                   "reshuffled",
                   layer, row, col);
    TileUsedList.clear();
    return false;
  }
  MahjongBaseDataList working;
  FreeTileList freeTileList;
  std::vector<int32_t> elementIdList;
  // Gathered once, outside the loop: a repair changes a tile's cell but not its face, so the same
  // list serves every attempt.
  MahjongSolution::GetMahjongIDList(ElementList, elementIdList);
  for (;;) {
    if (!MahjongSolution::InitGridMap(ElementList, gridMap, working)) {
      TileUsedList.clear();
      return false;
    }
    MahjongSolution::ScanNeighbours(gridMap, working, freeTileList, layer, row, col);
    if (freeTileList.size() == 1) {
      if (!MahjongSolution::ReplaceElement(ElementList, working, row, col)) {
        const MahjongBaseData* only = freeTileList.front();
        engine::Log::E("NormalShuffle: only the tile at layer {0}, row {1}, col {2} is free and no tile can be moved "
                       "inside the grid, the board cannot be reshuffled",
                       only->LayerIndex, only->CurRC.row, only->CurRC.col);
        TileUsedList.clear();
        return false;
      }
      ++stats.repairs;
      continue;
    }
    if (stats.attempts == MahjongSolution::MaxAttempts) break;
    // Taken before the IDs are marked, so a tile the play does not reach still has the face it
    // came in with.
    TileUsedList = working;
    ++stats.attempts;
    MarkUndealt(working);
    if (MahjongSolution::SetupMahjongID(freeTileList, elementIdList)) {
      size_t dealt = CopyDealt(working, TileUsedList);
      // Each entry of elementIdList stands for a pair: 72 entries need 144 tiles reached, and 142
      // would be refused with 2 logged. The bound follows the pairs and not the tile count, so a
      // tile beyond them does not fail the reshuffle.
      if (dealt < 2 * elementIdList.size()) {
        engine::Log::E("NormalShuffle: {0} of {1} tiles can never become free (tiles of one layer overlap), the "
                       "board cannot be reshuffled",
                       2 * elementIdList.size() - dealt, ElementList.size());
        TileUsedList.clear();
        return false;
      }
      working.clear();
      freeTileList.clear();
      stats.ok = true;
      return true;
    }
    ++stats.deadEnds;
    working.clear();
    freeTileList.clear();
  }
  engine::Log::E("NormalShuffle: every one of {0} attempts ended with a single free tile, the board cannot be "
                 "reshuffled",
                 MahjongSolution::MaxAttempts);
  TileUsedList.clear();
  return false;
}

/*
 * Both functions run the same loop: rebuild the grid and the working records, scan the neighbours,
 * then branch on how many tiles are free. Exactly one free tile leads to a repair of the layout
 * and a new pass that costs no attempt; any other count starts an attempt at giving out faces.
 * MahjongSolution supplies the single steps, while the grid, the records and the free list live
 * here and are reused from pass to pass. The free list points into the working records, so both
 * are rebuilt together.
 */
#include "board/model/word_for_word_deal.h"

#include <algorithm>

#include "board/model/presented_tile.h"
#include "engine/log.h"

bool WordForWordDeal::GenerateData(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data,
                                   const std::vector<int32_t>& elementIdList, int row, int col, int repeatCount,
                                   bool isLock) {
  MahjongSolution::DealStats& stats = MahjongSolution::Stats();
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
  // This first build only provides the tile count for the checks below; the loop builds again on
  // each pass, because a repair or a failed attempt leaves the records unusable.
  if (!MahjongSolution::InitGridMap(data, gridMap, working, layers, row, col, isLock)) {
    TileUsedList.clear();
    return false;
  }
  // Tiles leave the board in pairs, so an odd count could never be cleared.
  if (working.size() % 2 != 0) {
    engine::Log::W("麻将子数量不是偶数");
    return false;
  }
  if (!working.empty() && elementIdList.empty()) {
    engine::Log::E("GenerateData: the face list is empty, the level cannot be dealt");
    TileUsedList.clear();
    return false;
  }
  // The empty face list was ruled out above, so the division is by at least one. With 100 tiles,
  // 30 faces and a requested count of 1 the result is max(1, 1, 3) = 3.
  if (!working.empty())
    repeatCount = std::max({repeatCount, 1, static_cast<int>(working.size() / elementIdList.size())});

  for (;;) {
    if (!MahjongSolution::InitGridMap(data, gridMap, working, layers, row, col, isLock)) {
      TileUsedList.clear();
      return false;
    }
    MahjongSolution::ScanNeighbours(gridMap, working, freeTileList, layers, row, col);
    // A single free tile has no partner to be removed with, so a cell of the layout has to move
    // before faces are given out.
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
    // Tested after the repair branch, so only attempts at giving out faces count towards the
    // limit, not repairs.
    if (stats.attempts == MahjongSolution::MaxAttempts) break;
    TileUsedList = working;  // the copy keeps the full neighbour lists
    ++stats.attempts;
    if (MahjongSolution::SetupMahjongID(freeTileList, elementIdList, repeatCount)) {
      // SetupMahjongID reaches the records only through the free list, so working keeps its size
      // and order and index i means the same tile in both lists.
      for (size_t i = 0; i < working.size(); ++i) {
        TileUsedList[i].ID = working[i].ID;
        TileUsedList[i].LayerIndex = working[i].LayerIndex;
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
  engine::Log::E("GenerateData: every one of {0} attempts ended with a single free tile, the level cannot be dealt",
                 MahjongSolution::MaxAttempts);
  TileUsedList.clear();
  return false;
}

// Runs the loop of GenerateData on the presented tiles. The faces come from those tiles and are
// gathered once, before the first pass, so all attempts draw on the same list.
bool WordForWordDeal::NormalShuffle(const PresentedTileList& ElementList, MahjongBaseDataList& TileUsedList,
                                    int layer, int row, int col) {
  MahjongSolution::DealStats& stats = MahjongSolution::Stats();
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
  MahjongSolution::GetMahjongIDList(ElementList, elementIdList);
  for (;;) {
    if (!MahjongSolution::InitGridMap(ElementList, gridMap, working)) {
      TileUsedList.clear();
      return false;
    }
    MahjongSolution::ScanNeighbours(gridMap, working, freeTileList, layer, row, col);
    if (freeTileList.size() == 1) {
      // The next pass rebuilds the grid and the records from ElementList, so the scan then sees
      // the layout as the repair left it.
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
    // Taken before the faces are given out, since the attempt plays on the records in working and
    // uses up their neighbour links.
    TileUsedList = working;
    ++stats.attempts;
    if (MahjongSolution::SetupMahjongID(freeTileList, elementIdList)) {
      for (size_t i = 0; i < working.size(); ++i) {
        TileUsedList[i].ID = working[i].ID;
        TileUsedList[i].LayerIndex = working[i].LayerIndex;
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

#pragma once
// The deal and the reshuffle worked record by record: every attempt clears and scans the whole
// grid of every layer, deep-copies the tile list and plays on the records themselves, with the
// step operations of MahjongSolution. It is the yardstick the fast deal is checked against (same
// random sequence, same result) and measured beside; only tests and benchmarks link it, the game
// deals with MahjongSolution. Same contracts as MahjongSolution::GenerateData and NormalShuffle,
// including the bound on attempts and the refusal of tiles that can never become free.
//
// GenerateData keeps the free list in order, a taken tile's place closed up by the entries after
// it; GenerateDataLastIntoGap fills the place with the list's last entry, as the fast deal does.
// Both hold the same tiles at every step, so their deals are equally likely; a seed gives each
// its own.
#include <cstdint>
#include <vector>

#include "board/model/mahjong_solution.h"

class ReferenceDeal {
 public:
  static bool GenerateData(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data,
                           const std::vector<int32_t>& elementIdList, int row, int col, int repeatCount, bool isLock);
  static bool GenerateDataLastIntoGap(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data,
                                      const std::vector<int32_t>& elementIdList, int row, int col, int repeatCount,
                                      bool isLock);
  static bool NormalShuffle(const PresentedTileList& ElementList, MahjongBaseDataList& TileUsedList, int layer,
                            int row, int col);
  // The figures of the last call on this thread, counted as MahjongSolution counts them.
  static const MahjongSolution::DealStats& LastStats();
};

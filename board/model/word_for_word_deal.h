#pragma once
// The deal and the reshuffle done step by step on the records, as the rules read: every attempt
// clears and scans the whole grid of every layer, deep-copies the tile list and plays on the
// records themselves. Kept to check the fast deal against (same random sequence, same result) and
// to measure it; the game uses MahjongSolution. Same contracts as MahjongSolution::GenerateData and
// NormalShuffle, including the bound on attempts.
#include <cstdint>
#include <vector>

#include "board/model/mahjong_solution.h"

class WordForWordDeal {
 public:
  static bool GenerateData(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data,
                           const std::vector<int32_t>& elementIdList, int row, int col, int repeatCount, bool isLock);
  static bool NormalShuffle(const PresentedTileList& ElementList, MahjongBaseDataList& TileUsedList, int layer,
                            int row, int col);
};

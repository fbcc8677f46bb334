#pragma once
// Decides whether a position can still be cleared: "winnable", "not winnable" or "unknown within
// the budget", and gives a winning line when it is winnable.
//
// The position is the tiles still on the board, each with its face key, layer, anchor cell and lock
// flag. Tiles stand as the deal's scan sees them (side neighbours in the same layer two columns
// away, up to a row off; tiles above in the next layer over the 2 x 2 block); a tile is free in
// play when its lock flag is false, or when nothing lies on it and one of its sides is open. Two
// tiles can be matched when both are free and their face keys are equal: callers whose face ids
// can show the same suit and face under two ids map them to one key first.
//
// Engine-free and without shared mutable state: every call owns its search, so calls may run on
// any thread at once. The board's worker takes a copy of the position on the main thread
// (FromRecords, FromPresented, or its own list of SolverTile) and solves the copy.
//
// Typical use on a worker thread:
//   std::vector<SolverTile> position = MahjongSolver::FromPresented(tilesOnBoard);  // main thread
//   MahjongSolver::Result r = MahjongSolver::Solve(position);                       // worker
//   if (r.verdict == MahjongSolver::Verdict::Winnable && !r.WinningLine.empty())
//     hint = r.WinningLine.front();  // a match that keeps the board winnable
//   else if (r.verdict == MahjongSolver::Verdict::NotWinnable) ... offer undo or shuffle ...
//   // Unknown: the budget ran out first; fall back to the plain hint.
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/model/mahjong_base_data_list.h"
#include "board/model/mahjong_solution.h"

// One tile of a position.
struct SolverTile {
  int32_t Face = 0;        // tiles match when their keys are equal
  int32_t LayerIndex = 0;  // 0 is the bottom layer
  int32_t Row = 0;         // anchor cell: the tile covers rows Row..Row+1, columns Col..Col+1
  int32_t Col = 0;
  bool IsNeedLock = true;  // false: always free (a map without the blocking rule)
};

class MahjongSolver {
 public:
  // Larger positions are not searched (Unknown); boards hold at most 144.
  static constexpr int MaxTiles = 256;

  enum class Verdict {
    Winnable,     // WinningLine clears the board
    NotWinnable,  // no order of matches clears it
    Unknown,      // the budget ran out or the search was stopped first, or the position cannot be
                  // searched (see Result)
  };

  struct Budget {
    // Positions the search may enter (each match tried counts one), about half a microsecond
    // each on a desktop: the default is about a second. Over random positions from real deals it
    // decides all but about 3 in 1,000 (hard unwinnable ones); the median position takes well
    // under a millisecond.
    int64_t MaxNodes = 2'000'000;
    // When set, the search looks at it every 1,024 positions and gives up (Unknown, Cancelled)
    // once it holds true: the board's worker sets it when the position it is solving is gone.
    const std::atomic<bool>* Stop = nullptr;
  };

  struct Result {
    Verdict verdict = Verdict::Unknown;
    // When winnable: pairs of indices into the position, in an order that clears it; the first
    // pair is a match that keeps the board winnable. Empty otherwise (and for an empty board).
    std::vector<std::pair<int32_t, int32_t>> WinningLine;
    int64_t Nodes = 0;          // positions entered
    bool BudgetSpent = false;   // Unknown because the budget ran out
    bool Cancelled = false;     // Unknown because Budget::Stop was set
    bool Refused = false;       // Unknown because the position cannot be searched: more than
                                // MaxTiles tiles, a negative layer, or cells spread wider than
                                // any board
  };

  static Result Solve(const std::vector<SolverTile>& position, const Budget& budget);
  static Result Solve(const std::vector<SolverTile>& position);  // the default budget

  // Copies of a position for the solver. Records: every record of the list, face key its ID.
  static std::vector<SolverTile> FromRecords(const MahjongBaseDataList& tiles);
  // Presented tiles: face key TileID(), the tile's cell, layer and lock flag; index i of the copy
  // is ElementList[i].
  static std::vector<SolverTile> FromPresented(const PresentedTileList& ElementList);

  // True when the two tiles may be matched in the position with the tiles of `removed` gone
  // (same key, both on the board and free). For checking a line step by step.
  static bool CanMatch(const std::vector<SolverTile>& position, const std::vector<bool>& removed, int32_t a,
                       int32_t b);
};

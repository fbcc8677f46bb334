#pragma once
// The grid operations and the solvable deal. Static only. Between calls the deal keeps the figures
// of the last deal or reshuffle (LastStats, LastRemovalOrder) and, per thread, the neighbour graph
// of the last layout it dealt: dealing the same layout again (a restarted level, a repeated
// reshuffle) skips building it. The graph is looked up by the tiles' cells, compared in full on
// every call, so a layout that changed in any cell is always built afresh.
//
// Sections: grid and neighbours - new deal - reshuffle - steps of the backwards play - repair -
// diagnostics.
//
// A deal plays the game backwards on the empty layout: it takes two tiles that are free by the deal's
// rule, gives both one face and removes them, until no tile is left, so the order of removal is a
// clearing order for the player. An attempt that ends with a single free tile is a dead end and is
// started again; after MaxAttempts attempts the deal gives up and reports failure (one error line).
#include <cstdint>
#include <vector>

#include "board/model/grid_map.h"
#include "board/model/layer_data.h"
#include "board/model/mahjong_base_data_list.h"

class PresentedTile;

using FreeTileList = std::vector<MahjongBaseData*>;
using PresentedTileList = std::vector<PresentedTile*>;

// Bounding rectangle of tile anchors: x from the columns, y from the rows. Starts empty (minimum
// 10000, maximum -10000) and grows to include every anchor.
struct AnchorBounds {
  int xMin = 10000, yMin = 10000;
  int xMax = -10000, yMax = -10000;
  void Include(int x, int y) {
    if (x < xMin) xMin = x;
    if (y < yMin) yMin = y;
    if (x > xMax) xMax = x;
    if (y > yMax) yMax = y;
  }
  bool Empty() const { return xMax < xMin; }
};

class MahjongSolution {
 public:
  // Measured on the 144-tile five-layer pyramid: 1.07 attempts a deal on average and at most 5 in
  // 100,000 deals (27, 36 and 42 face ids); a reshuffle of the full board is the same. The hardest
  // of the shipped maps dead-ends 83 attempts in 100, so missing 2000 times running is out of
  // reach (0.83^2000). A layout without any clearing order fails every attempt: the bound is what
  // such a level costs before it is refused, about 10 ms of 144-tile attempts (5 us each).
  static constexpr int MaxAttempts = 2000;

  struct DealStats {
    int attempts = 0;  // backwards plays started
    int deadEnds = 0;  // attempts that ended with a single free tile
    int repairs = 0;   // one-free-tile repairs made
    bool ok = false;
  };
  static const DealStats& LastStats();
  // Indices into the result list of the last successful deal or reshuffle, in the order the
  // backwards play removed them, two by two: removing the pairs in this order clears the board. A
  // call that fails leaves it as it was (its attempts' partial orders are never shown). Empty
  // before the first success on this thread.
  static const std::vector<int32_t>& LastRemovalOrder();

  // --- Grid and neighbours ---------------------------------------------------------------------
  // Builds the tile list (bottom layer first, each layer in file order) and fills the grid from a
  // map's layer list (entry k is layer n - 1 - k). `row` and `col` take no part: the grid has its
  // size already. A block outside the grid refuses the whole list: one error line, nothing written,
  // the tile list left empty, false.
  static bool InitGridMap(const std::vector<LayerData>& data, GridMap& gridMap, MahjongBaseDataList& TileUsedList,
                          int layerNum, int row, int col, bool isNeedLock);
  // Writes the record into the four cells of its block; false (nothing written) when the block is
  // not inside the grid.
  static bool FillGridMap(GridMap& gridMap, int layer, int row, int col, MahjongBaseData* baseData);
  // Computes every tile's neighbour lists and the free list (layers from the top, rows and columns
  // ascending); `row` and `col` are the grid's row and column counts.
  static void ScanNeighbours(GridMap& gridMap, MahjongBaseDataList& TileUsedList, FreeTileList& freeTiletList,
                             int layerNum, int row, int col);
  // Adds every tile found in a rectangle of cells of one layer, each once.
  static void GetNeighboursData(NearList& elementList, const GridMap& gridMap, int layerTotal, int layerIdx,
                                int GridRows, int GridColumns, int row, int col, int width, int height);

  // --- New deal --------------------------------------------------------------------------------
  // Gives every tile of the layer list a face from elementIdList so that the board can be cleared.
  // TileUsedList receives the dealt tiles with their neighbour links. `row`, `col`: grid size;
  // repeatCount: the least number of pairs a face may get (raised to tiles / faces); isLock: copied
  // into every tile's IsNeedLock. The layer list may be changed by the one-free-tile repair.
  // False, with the list as given, for an odd number of tiles (warning); false and an empty list
  // for an empty face list, a block outside the grid, a repair that would leave the grid, tiles
  // that can never become free (tiles of one layer overlapping so that the play ends with tiles
  // undealt), or when MaxAttempts attempts all ended in dead ends (one error line each).
  static bool GenerateData(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data,
                           const std::vector<int32_t>& elementIdList, int row, int col, int repeatCount, bool isLock);

  // --- Reshuffle -------------------------------------------------------------------------------
  // Deals the faces still on the board again, pair for pair, over the tiles that remain. Record i
  // of TileUsedList belongs to ElementList[size - 1 - i]. A tile's cell may be moved by the repair.
  // `layer`: number of layers; `row`, `col`: grid size. False and an empty list when a cell is
  // outside the grid, a repair would leave it, tiles can never become free (the play ends with
  // pairs of faces undealt), or MaxAttempts attempts failed (one error line each).
  static bool NormalShuffle(const PresentedTileList& ElementList, MahjongBaseDataList& TileUsedList, int layer,
                            int row, int col);
  // The same; freeCount takes no part.
  static bool Shuffle(const PresentedTileList& ElementList, MahjongBaseDataList& TileUsedList, int layer, int row,
                      int col, int freeCount);
  // A record of the tile: its face, layer, order and lock flag, and a cell of its own.
  static MahjongBaseData CreateByElement(const PresentedTile& element);
  // Builds the records and the grid from the presented tiles, the last tile first. False (one error
  // line, empty list) when a tile's block is not inside the grid.
  static bool InitGridMap(const PresentedTileList& ElementList, GridMap& gridMap, MahjongBaseDataList& TileUsedList);
  // One entry per pair of faces on the board, faces in the order first met from the last tile.
  static void GetMahjongIDList(const PresentedTileList& ElementList, std::vector<int32_t>& elementIdList);

  // --- Steps of the backwards play (on the records themselves) ---------------------------------
  // New deal: faces chosen with GetElementInfoId. True when the free list ran empty.
  static bool SetupMahjongID(FreeTileList& freeTileList, const std::vector<int32_t>& elementIdList, int repeatCount);
  // Reshuffle: entry after entry of the face list.
  static bool SetupMahjongID(FreeTileList& freeTileList, const std::vector<int32_t>& elementIdList);
  // Gives two random free tiles the face and removes them; false at a dead end (one free tile).
  static bool SetID(FreeTileList& freeTileList, FreeTileList& checkList, int32_t id);
  // A face-list index whose count is below repeatCount, drawn uniformly, and counts it; -1 when
  // every count is full.
  static int GetElementInfoId(std::vector<int32_t>& elementInfo, int repeatCount);
  // Takes the tile off its neighbours' lists and offers each neighbour to the free list.
  static void EliminateMahjong(FreeTileList& freeTileList, const FreeTileList& checkList, MahjongBaseData* element);
  static bool isContainBaseData(const FreeTileList& freeTileList, const MahjongBaseData* target);

  // --- One-free-tile repair --------------------------------------------------------------------
  // The tile to move (the last one with nothing on it, else the first) and the anchors' bounds.
  static void GetTopElement(const MahjongBaseDataList& TileUsedList, int& layerIndex, int& row, int& col,
                            AnchorBounds& rc);
  // New deal: moves the chosen tile's map cell two columns left of the layout. False (nothing
  // changed) when that would leave the grid or no cell matches.
  static bool ReplaceElement(const MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data);
  // Reshuffle: moves the chosen presented tile two rows or columns beyond the layout, the side
  // drawn at random. False (nothing changed) when that would leave the maxRow x maxCol grid or no
  // tile matches.
  static bool ReplaceElement(const PresentedTileList& ElementList, const MahjongBaseDataList& TileUsedList,
                             int maxRow, int maxCol);

  // --- Diagnostics -----------------------------------------------------------------------------
  // One error line "ID:<id> No Even!" per face id dealt an odd number of times; returns their number.
  static int DebugPairs(const MahjongBaseDataList& TileUsedList);

 private:
  static DealStats& Stats();
};

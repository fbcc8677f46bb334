#include "board/model/mahjong_solution.h"

#include <algorithm>
#include <utility>

#include "board/model/board_builder.h"
#include "board/model/deal_play.h"
#include "board/model/presented_tile.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

// Tells whether all four cells of a tile's 2 x 2 block are in the grid; two opposite corners are
// enough. The first test bounds row and col, so the + 1 in the second cannot overflow.
bool BlockInside(const GridMap& grid, int layer, int row, int col) {
  return grid.InGrid(layer, row, col) && grid.InGrid(layer, row + 1, col + 1);
}

// The same test against plain sizes, with no grid made. The sums are done in 64 bits because row
// and col are still unchecked and may be the largest int. With rows = 10, row 8 passes (9 < 10)
// and row 9 does not.
bool BlockInGrid(int layers, int rows, int cols, int layer, int row, int col) {
  return layer >= 0 && layer < layers && row >= 0 && col >= 0 && int64_t{row} + 1 < rows && int64_t{col} + 1 < cols;
}

// The builder keeps the cells around the tiles of every layer; a layout spread wider than any
// board (a damaged or hostile map) is refused rather than allowed to take the memory.
constexpr int64_t kMaxKeptCells = int64_t{1} << 24;

// Multiplies the layers by the box around the anchors. The + 2 turns a difference of anchors into
// a number of cells, as a block is two cells wide: rows 0 to 8 and columns 0 to 10 on 3 layers
// give 3 * 10 * 12 = 360.
template <class ForEachCell>
bool SpreadTooWide(int layers, ForEachCell forEach) {
  AnchorBounds b;
  forEach([&](int row, int col) { b.Include(col, row); });
  if (b.Empty()) return false;
  int64_t cells = int64_t{layers} * (int64_t{b.yMax} - b.yMin + 2) * (int64_t{b.xMax} - b.xMin + 2);
  return cells > kMaxKeptCells;
}

// The records of a map's layers (bottom layer first, each layer in file order) with the links
// of the graph and, after a successful play, its faces. Written in one pass: the list is large.
void RecordsOf(const std::vector<LayerData>& data, bool isLock, size_t total, const BoardBuilder& board,
               const DealPlay* play, MahjongBaseDataList& tiles) {
  // The index i must run in the order in which cellsOfMap fills the builder's cells, because links
  // and faces are looked up by it.
  tiles.clear();
  tiles.reserve(total);  // the links point into it
  MahjongBaseData* base = nullptr;
  size_t i = 0;
  int n = static_cast<int>(data.size());
  // Copies of what the loop reads: the records' stores cannot change them.
  const BoardBuilder::LinkWriter links = board.Writer();
  // Without a play these pointers are null; the loop then writes face 0 and does not read them.
  const DealPlay::Faces faces = play ? play->FacesOf() : DealPlay::Faces{};
  for (int L = 0; L < n; ++L) {
    for (const RowCol& rc : data[n - 1 - L].ListRowCell) {
      MahjongBaseData& record = tiles.Emplace(play ? faces.Of(i, 0) : 0, L, rc.Order, isLock, rc.row, rc.col);
      if (i == 0) base = &record;
      links.Write(record, base, i);
      ++i;
    }
  }
}

// The records of the presented tiles, the last tile first, in the same way. A tile the play did
// not reach keeps its face.
void RecordsOf(const PresentedTileList& elements, const BoardBuilder& board, const DealPlay* play,
               MahjongBaseDataList& tiles) {
  tiles.clear();
  tiles.reserve(elements.size());
  MahjongBaseData* base = nullptr;
  // The same order as cellsOfBoard, so that i means one tile to the builder, the play and the
  // list.
  for (size_t i = 0; i < elements.size(); ++i) {
    const PresentedTile& tile = *elements[elements.size() - 1 - i];
    const RowCol& cell = tile.TileCell();
    MahjongBaseData& record =
        tiles.Emplace(play ? play->FaceOf(i, tile.TileID()) : tile.TileID(), tile.TileLayerIndex(),
                      tile.TileOrderInLayer(), tile.TileIsNeedLock(), cell.row, cell.col);
    if (i == 0) base = &record;
    board.WriteLinks(record, base, i);
  }
}

// Reused between calls: the graph of the last layout is kept, and a deal of the same layout
// allocates only its result list.
struct Workspace {
  std::vector<BoardBuilder::Cell> cells;
  std::vector<int32_t> orders;  // of a new deal's tiles, beside their cells
  std::vector<int32_t> faces;  // of a reshuffle
  std::vector<std::pair<int32_t, int>> faceCounts;  // in the order first met
  std::vector<int32_t> faceSlots;  // open addressing into faceCounts, 1 + index, 0 when empty
  BoardBuilder builder;
  DealPlay play;
  std::vector<int32_t> lastOrder;  // of the last deal or reshuffle that succeeded
};
// One workspace per thread, so deals on two threads do not write into each other's buffers.
Workspace& Work() {
  static thread_local Workspace work;
  return work;
}

}  // namespace

// GenerateData and NormalShuffle reset this before anything else, so it describes the calling
// thread's latest call, failed or not.
MahjongSolution::DealStats& MahjongSolution::Stats() {
  static thread_local DealStats stats;
  return stats;
}

const MahjongSolution::DealStats& MahjongSolution::LastStats() { return Stats(); }

// The numbers are positions in TileUsedList, two by two; after a reshuffle, position i is
// presented tile size - 1 - i. A failed call leaves the former order in place, and the next
// success on this thread overwrites it.
const std::vector<int32_t>& MahjongSolution::LastRemovalOrder() { return Work().lastOrder; }

// --- Grid and neighbours ---------------------------------------------------------------------------

bool MahjongSolution::InitGridMap(const std::vector<LayerData>& data, GridMap& gridMap,
                                  MahjongBaseDataList& TileUsedList, int layerNum, int /*row*/, int /*col*/,
                                  bool isNeedLock) {
  TileUsedList.clear();
  gridMap.Clear();
  int n = static_cast<int>(data.size());
  size_t total = 0;
  // Every cell is checked before the first record is made, so a failure leaves both the list and
  // the grid empty.
  for (int L = 0; L < n; ++L) {
    for (const RowCol& rc : data[n - 1 - L].ListRowCell) {
      if (L >= layerNum || !BlockInside(gridMap, L, rc.row, rc.col)) {
        engine::Log::E("InitGridMap: the tile at layer {0}, row {1}, col {2} is outside the {3} x {4} grid", L,
                       rc.row, rc.col, gridMap.Rows(), gridMap.Cols());
        return false;
      }
    }
    total += data[n - 1 - L].ListRowCell.size();
  }
  // Reserved in full: the grid links into the list and must not see it move.
  TileUsedList.reserve(total);
  for (int L = 0; L < n; ++L) {
    for (const RowCol& rc : data[n - 1 - L].ListRowCell) {
      MahjongBaseData record;
      record.LayerIndex = L;
      record.IsNeedLock = isNeedLock;
      record.CurRC = RowCol(rc.row, rc.col);
      record.OrderInLayer = rc.Order;
      record.ID = 0;
      MahjongBaseData& added = TileUsedList.Add(record);
      FillGridMap(gridMap, L, rc.row, rc.col, &added);
    }
  }
  return true;
}

// Writes the tile into all four cells of its block, whose anchor is the cell with the lowest row
// and column. Outside the grid nothing is written. Where blocks of one layer overlap, the later
// tile takes the shared cells.
bool MahjongSolution::FillGridMap(GridMap& gridMap, int layer, int row, int col, MahjongBaseData* baseData) {
  if (!BlockInside(gridMap, layer, row, col)) return false;
  gridMap.Set(layer, row + 1, col + 1, baseData);
  gridMap.Set(layer, row + 1, col, baseData);
  gridMap.Set(layer, row, col + 1, baseData);
  gridMap.Set(layer, row, col, baseData);
  return true;
}

// Finds the links by looking at the cells around each block. For a tile at row 4, column 6 these
// are column 5 and column 8 in rows 4 and 5, and the 2 x 2 cells above the block in the next
// layer. The free list comes out top layer first, then by row and column.
void MahjongSolution::ScanNeighbours(GridMap& gridMap, MahjongBaseDataList& TileUsedList,
                                     FreeTileList& freeTiletList, int layerNum, int row, int col) {
  freeTiletList.clear();
  for (int L = layerNum - 1; L >= 0; --L) {
    for (int r = 0; r < gridMap.Rows(); ++r) {
      for (int c = 0; c < gridMap.Cols(); ++c) {
        MahjongBaseData* tile = gridMap.Get(L, r, c);
        // A tile is met in up to four cells; only its anchor cell counts, so it is handled and
        // listed once.
        if (!tile || tile->CurRC.row != r || tile->CurRC.col != c) continue;
        tile->NearLeft.clear();
        if (c - 1 >= 0) GetNeighboursData(tile->NearLeft, gridMap, layerNum, L, row, col, r, c - 1, 1, 2);
        tile->NearRight.clear();
        if (c + 2 < col) GetNeighboursData(tile->NearRight, gridMap, layerNum, L, row, col, r, c + 2, 1, 2);
        tile->NearUp.clear();
        if (L + 1 < layerNum) GetNeighboursData(tile->NearUp, gridMap, layerNum, L + 1, row, col, r, c, 2, 2);
        // The free rule reads just the three lists filled above, so the down links can wait until
        // the scan is over.
        if (tile->isCanSelect()) freeTiletList.push_back(tile);
      }
    }
  }
  // The down links mirror the up links, so no second look at the grid is needed. They are added
  // without clearing NearDown, which is empty in records fresh from InitGridMap.
  for (MahjongBaseData& tile : TileUsedList)
    for (MahjongBaseData* up : tile.NearUp) MahjongBaseData::SetNear(up->NearDown, &tile);
}

// Collects the tiles found in a window of cells, clipped to the grid. A window of column 5, rows 4
// and 5 gives one tile if its anchor is (4, 4), as SetNear drops the repeat, but two if anchors
// (3, 4) and (5, 4) share that side.
void MahjongSolution::GetNeighboursData(NearList& elementList, const GridMap& gridMap, int layerTotal, int layerIdx,
                                        int GridRows, int GridColumns, int row, int col, int width, int height) {
  if (layerIdx < 0 || layerIdx >= layerTotal) return;
  if (col < 0 || col >= GridColumns) return;
  int rowEnd = std::min(row + height, GridRows);
  int colEnd = std::min(col + width, GridColumns);
  for (int r = std::max(row, 0); r < rowEnd; ++r)
    for (int c = col; c < colEnd; ++c)
      if (MahjongBaseData* tile = gridMap.Get(layerIdx, r, c)) MahjongBaseData::SetNear(elementList, tile);
}

// --- New deal --------------------------------------------------------------------------------------

bool MahjongSolution::GenerateData(MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data,
                                   const std::vector<int32_t>& elementIdList, int row, int col, int repeatCount,
                                   bool isLock) {
  DealStats& stats = Stats();
  stats = {};
  int layers = static_cast<int>(data.size());
  size_t total = 0;
  for (const LayerData& layer : data) total += layer.ListRowCell.size();
  if (total % 2 != 0) {
    engine::Log::W("麻将子数量不是偶数");
    return false;
  }
  if (total > 0 && elementIdList.empty()) {
    engine::Log::E("GenerateData: the face list is empty, the level cannot be dealt");
    TileUsedList.clear();
    return false;
  }
  // At least one pair a face: with none, no face could ever be chosen.
  if (total > 0) repeatCount = std::max({repeatCount, 1, static_cast<int>(total / elementIdList.size())});

  // The tiles' cells in the order of the records: bottom layer first, each layer in file order;
  // on the first pass also whether each block is inside the grid, and their bounds.
  Workspace& work = Work();
  size_t outside = total;  // the first tile outside the grid
  AnchorBounds bounds;
  auto cellsOfMap = [&](bool check) {
    work.cells.resize(total);
    work.orders.resize(total);
    BoardBuilder::Cell* out = work.cells.data();
    int32_t* order = work.orders.data();
    for (int L = 0; L < layers; ++L) {
      for (const RowCol& rc : data[layers - 1 - L].ListRowCell) {
        *out = {L, rc.row, rc.col};
        *order++ = rc.Order;
        if (check) {
          if (outside == total && !BlockInGrid(layers, row, col, L, rc.row, rc.col))
            outside = static_cast<size_t>(out - work.cells.data());
          bounds.Include(rc.col, rc.row);
        }
        ++out;
      }
    }
  };
  cellsOfMap(true);
  if (outside < total) {
    const BoardBuilder::Cell& p = work.cells[outside];
    engine::Log::E("GenerateData: the tile at layer {0}, row {1}, col {2} is outside the {3} x {4} grid", p.layer,
                   p.row, p.col, row, col);
    TileUsedList.clear();
    return false;
  }
  // Checked once: a repair widens the layout by two cells at a time, inside the grid.
  bool tooWide = SpreadTooWide(layers, [&](auto include) {
    if (!bounds.Empty()) {
      include(bounds.yMin, bounds.xMin);
      include(bounds.yMax, bounds.xMax);
    }
  });
  if (tooWide) {
    engine::Log::E("GenerateData: the tiles spread over more than {0} cells, the level cannot be dealt", kMaxKeptCells);
    TileUsedList.clear();
    return false;
  }

  // The same graph as InitGridMap and ScanNeighbours over the whole grid, built over the tiles
  // only, and only when the layout differs from the last one dealt.
  // A new layout gets its records in the same pass, before the play, which then only gives them
  // their faces.
  bool written;
  for (;;) {
    written = work.builder.BuildWithRecords(work.cells, work.orders, layers, col, isLock, TileUsedList);
    if (work.builder.Free().size() != 1) break;
    if (!written) RecordsOf(data, isLock, total, work.builder, nullptr, TileUsedList);
    if (!ReplaceElement(TileUsedList, data)) {
      const MahjongBaseData& only = TileUsedList[static_cast<size_t>(work.builder.Free().front())];
      engine::Log::E("GenerateData: only the tile at layer {0}, row {1}, col {2} is free and no tile can be moved "
                     "inside the grid, the level cannot be dealt",
                     only.LayerIndex, only.CurRC.row, only.CurRC.col);
      TileUsedList.clear();
      return false;
    }
    ++stats.repairs;
    cellsOfMap(false);
  }

  // The attempts run on a compact copy of the graph; the records are written once, at the end.
  work.play.Build(work.builder);
  for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
    ++stats.attempts;
    if (work.play.PlayNewDeal(elementIdList, repeatCount)) {
      // Tiles of one layer that overlap can hide a tile from every free list: the play ends with
      // that tile never dealt, and no later attempt can reach it either.
      if (work.play.Removed() != total) {
        engine::Log::E("GenerateData: {0} of {1} tiles can never become free (tiles of one layer overlap), the "
                       "level cannot be dealt",
                       total - work.play.Removed(), total);
        TileUsedList.clear();
        return false;
      }
      if (written) {
        const DealPlay::Faces faces = work.play.FacesOf();
        for (size_t i = 0; i < total; ++i) TileUsedList[i].ID = faces.Of(i, 0);
      } else {
        RecordsOf(data, isLock, total, work.builder, &work.play, TileUsedList);
      }
      work.play.CopyRemovalOrder(work.lastOrder);
      stats.ok = true;
      return true;
    }
    ++stats.deadEnds;
  }
  engine::Log::E("GenerateData: every one of {0} attempts ended with a single free tile, the level cannot be dealt",
                 MaxAttempts);
  TileUsedList.clear();
  return false;
}

// --- Reshuffle -------------------------------------------------------------------------------------

bool MahjongSolution::NormalShuffle(const PresentedTileList& ElementList, MahjongBaseDataList& TileUsedList,
                                    int layer, int row, int col) {
  DealStats& stats = Stats();
  stats = {};
  Workspace& work = Work();
  std::vector<int32_t>& elementIdList = work.faces;
  // One entry stands for one pair, so the play uses up the list at two tiles an entry.
  GetMahjongIDList(ElementList, elementIdList);

  // Record i belongs to the presented tile size - 1 - i.
  auto cellsOfBoard = [&] {
    work.cells.clear();
    work.cells.reserve(ElementList.size());
    for (size_t i = ElementList.size(); i-- > 0;) {
      const PresentedTile& tile = *ElementList[i];
      work.cells.push_back({tile.TileLayerIndex(), tile.TileCell().row, tile.TileCell().col});
    }
  };
  cellsOfBoard();
  for (size_t i = work.cells.size(); i-- > 0;) {  // the first presented tile first
    const BoardBuilder::Cell& p = work.cells[i];
    if (BlockInGrid(layer, row, col, p.layer, p.row, p.col)) continue;
    engine::Log::E("NormalShuffle: the tile at layer {0}, row {1}, col {2} is outside the {3} x {4} grid", p.layer,
                   p.row, p.col, row, col);
    TileUsedList.clear();
    return false;
  }

  bool tooWide = SpreadTooWide(layer, [&](auto include) {
    for (const BoardBuilder::Cell& p : work.cells) include(p.row, p.col);
  });
  if (tooWide) {
    engine::Log::E("NormalShuffle: the tiles spread over more than {0} cells, the board cannot be reshuffled",
                   kMaxKeptCells);
    TileUsedList.clear();
    return false;
  }

  // The cells are read again after each repair, because ReplaceElement moves the presented tile
  // itself.
  for (;; cellsOfBoard()) {
    work.builder.Build(work.cells, layer, col);
    // As in GenerateData, exactly one free tile calls for a repair, while none at all is left for
    // the play to report.
    if (work.builder.Free().size() != 1) break;
    RecordsOf(ElementList, work.builder, nullptr, TileUsedList);
    if (!ReplaceElement(ElementList, TileUsedList, row, col)) {
      const MahjongBaseData& only = TileUsedList[static_cast<size_t>(work.builder.Free().front())];
      engine::Log::E("NormalShuffle: only the tile at layer {0}, row {1}, col {2} is free and no tile can be moved "
                     "inside the grid, the board cannot be reshuffled",
                     only.LayerIndex, only.CurRC.row, only.CurRC.col);
      TileUsedList.clear();
      return false;
    }
    ++stats.repairs;
  }

  work.play.Build(work.builder);
  for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
    ++stats.attempts;
    // Running out of faces counts as success here. The play asks for a face before it looks at the
    // number of free tiles, so 9 tiles with 4 entries stop after 8 removals, and the ninth alone
    // is no dead end.
    if (work.play.PlayReshuffle(elementIdList)) {
      // Faces left over while no tile is free: the rest of the board can never become free
      // (tiles of one layer overlap). A face without its pair is not in the list, and the tile that
      // carries it keeps it.
      if (work.play.Removed() < 2 * elementIdList.size()) {
        engine::Log::E("NormalShuffle: {0} of {1} tiles can never become free (tiles of one layer overlap), the "
                       "board cannot be reshuffled",
                       2 * elementIdList.size() - work.play.Removed(), ElementList.size());
        TileUsedList.clear();
        return false;
      }
      // The new faces go into the list only; this function does not write them to the presented
      // tiles.
      RecordsOf(ElementList, work.builder, &work.play, TileUsedList);
      work.play.CopyRemovalOrder(work.lastOrder);
      stats.ok = true;
      return true;
    }
    ++stats.deadEnds;
  }
  engine::Log::E("NormalShuffle: every one of {0} attempts ended with a single free tile, the board cannot be "
                 "reshuffled",
                 MaxAttempts);
  TileUsedList.clear();
  return false;
}

// The free count plays no part, as NormalShuffle works out the free tiles from the layout.
bool MahjongSolution::Shuffle(const PresentedTileList& ElementList, MahjongBaseDataList& TileUsedList, int layer,
                              int row, int col, int /*freeCount*/) {
  return NormalShuffle(ElementList, TileUsedList, layer, row, col);
}

// The record gets a RowCol of its own, so by IsSameTile it is a new tile, and its neighbour lists
// are still empty.
MahjongBaseData MahjongSolution::CreateByElement(const PresentedTile& element) {
  MahjongBaseData record;
  record.CurRC = RowCol(element.TileCell().row, element.TileCell().col);
  record.ID = element.TileID();
  record.LayerIndex = element.TileLayerIndex();
  record.OrderInLayer = element.TileOrderInLayer();
  record.IsNeedLock = element.TileIsNeedLock();
  return record;
}

bool MahjongSolution::InitGridMap(const PresentedTileList& ElementList, GridMap& gridMap,
                                  MahjongBaseDataList& TileUsedList) {
  TileUsedList.clear();
  gridMap.Clear();
  // All tiles are checked before any is added, so a failure leaves the list and the grid empty.
  for (const PresentedTile* tile : ElementList) {
    const RowCol& rc = tile->TileCell();
    if (!BlockInside(gridMap, tile->TileLayerIndex(), rc.row, rc.col)) {
      engine::Log::E("InitGridMap: the tile at layer {0}, row {1}, col {2} is outside the {3} x {4} grid",
                     tile->TileLayerIndex(), rc.row, rc.col, gridMap.Rows(), gridMap.Cols());
      return false;
    }
  }
  // Room for all records comes first: the grid stores the address of each added record, and growth
  // would move them.
  TileUsedList.reserve(ElementList.size());
  for (size_t i = ElementList.size(); i-- > 0;) {
    MahjongBaseData& added = TileUsedList.Add(CreateByElement(*ElementList[i]));
    FillGridMap(gridMap, added.LayerIndex, added.CurRC.row, added.CurRC.col, &added);
  }
  return true;
}

void MahjongSolution::GetMahjongIDList(const PresentedTileList& ElementList, std::vector<int32_t>& elementIdList) {
  // Counts in the order the faces are first met, walking from the last tile; the faces are found
  // again through a small open-addressing table kept between calls.
  Workspace& work = Work();
  auto& counts = work.faceCounts;
  auto& slots = work.faceSlots;
  counts.clear();
  // The table is a power of two, so that the mask can wrap an index, and at least twice the number
  // of tiles. It is therefore never more than half full, and each search meets an empty slot. For
  // 100 tiles the size becomes 256.
  size_t size = 16;
  while (size < 2 * ElementList.size()) size *= 2;
  slots.assign(size, 0);
  const uint32_t mask = static_cast<uint32_t>(size - 1);
  for (size_t i = ElementList.size(); i-- > 0;) {
    const int32_t id = ElementList[i]->TileID();
    // The multiplication scatters neighbouring ids over the table; the shift is done before the
    // mask. On a collision the loop below steps to the next slot until it finds the face or a gap.
    uint32_t at = (static_cast<uint32_t>(id) * 0x9E3779B1u) >> 7 & mask;
    while (slots[at] != 0 && counts[slots[at] - 1].first != id) at = (at + 1) & mask;
    if (slots[at] == 0) {
      counts.emplace_back(id, 1);
      // The size after the insertion is the new index plus one, which keeps 0 free to mean an
      // empty slot.
      slots[at] = static_cast<int32_t>(counts.size());
    } else {
      ++counts[slots[at] - 1].second;
    }
  }
  elementIdList.clear();
  // A face met 5 times gives 2 entries, enough for 4 tiles; the odd one gets no entry.
  for (const auto& [id, count] : counts)
    for (int pair = 0; pair < count / 2; ++pair) elementIdList.push_back(id);
}

// --- Steps of the backwards play -----------------------------------------------------------------

bool MahjongSolution::SetupMahjongID(FreeTileList& freeTileList, const std::vector<int32_t>& elementIdList,
                                     int repeatCount) {
  // Counts the pairs given to each face, in step with elementIdList. checkList lives across all
  // pairs, because a tile removed earlier may still be linked to a later one and must not be
  // listed again.
  std::vector<int32_t> elementInfo(elementIdList.size(), 0);
  FreeTileList checkList;
  bool ok = true;
  while (ok && !freeTileList.empty()) {
    int k = GetElementInfoId(elementInfo, repeatCount);
    // Every face has reached its limit while tiles are still free, so the deal is incomplete.
    if (k < 0) return false;
    ok = SetID(freeTileList, checkList, elementIdList[k]);
  }
  return ok;
}

// Takes the faces in list order, one a pair. Unlike the version with a repeat count, it returns
// true when the faces run out before the free tiles.
bool MahjongSolution::SetupMahjongID(FreeTileList& freeTileList, const std::vector<int32_t>& elementIdList) {
  FreeTileList checkList;
  bool ok = true;
  for (size_t k = 0; k < elementIdList.size() && ok && !freeTileList.empty(); ++k)
    ok = SetID(freeTileList, checkList, elementIdList[k]);
  return ok;
}

// Gives one face to two random free tiles and opens up their neighbours. An empty list is no
// failure; a single tile is a dead end, and the list is then emptied as well.
bool MahjongSolution::SetID(FreeTileList& freeTileList, FreeTileList& checkList, int32_t id) {
  int n = static_cast<int>(freeTileList.size());
  if (n == 0) return true;
  if (n == 1) {
    freeTileList.clear();
    engine::Log::I("可消除的元素不成对 length:{0}", n);
    return false;
  }
  // Erasing closes the gap and keeps the order of the rest, so the second draw covers n - 1 places
  // and cannot hit the first tile.
  auto take = [&](int at) {
    MahjongBaseData* tile = freeTileList[at];
    freeTileList.erase(freeTileList.begin() + at);
    checkList.push_back(tile);
    tile->SetID(id);
    return tile;
  };
  MahjongBaseData* first = take(engine::Random::Range(0, n));
  MahjongBaseData* second = take(engine::Random::Range(0, n - 1));
  // Both tiles are taken before either is unlinked. Otherwise a tile opened by the first could be
  // drawn as its partner, though the two were not free together.
  EliminateMahjong(freeTileList, checkList, first);
  EliminateMahjong(freeTileList, checkList, second);
  return true;
}

// Draws until it hits a face below its limit. The test before the loop is what makes it end, and
// it also returns -1 for an empty list. With counts 2, 1, 2 and a limit of 2, only index 1 can
// come out, and the next call gives -1.
int MahjongSolution::GetElementInfoId(std::vector<int32_t>& elementInfo, int repeatCount) {
  int entries = static_cast<int>(elementInfo.size());
  if (std::none_of(elementInfo.begin(), elementInfo.end(), [&](int32_t c) { return c < repeatCount; })) return -1;
  int k;
  do {
    k = engine::Random::Range(0, entries);
  } while (elementInfo[k] >= repeatCount);
  ++elementInfo[k];
  return k;
}

// Takes the element out of the opposite list of each neighbour and offers that neighbour to the
// free list. The element's own lists stay as they are while they are walked. The order of the four
// loops decides the order of the new free tiles, and so which tile a later random index picks.
void MahjongSolution::EliminateMahjong(FreeTileList& freeTileList, const FreeTileList& checkList,
                                       MahjongBaseData* element) {
  // A neighbour may already be removed or listed, for instance when both tiles of a pair touch it;
  // the two searches keep it from being listed twice.
  auto offer = [&](MahjongBaseData* tile) {
    if (tile->isCanSelect() && !isContainBaseData(checkList, tile) && !isContainBaseData(freeTileList, tile))
      freeTileList.push_back(tile);
  };
  for (MahjongBaseData* up : element->NearUp) {
    up->ClearNearDown(element);
    offer(up);
  }
  for (MahjongBaseData* down : element->NearDown) {
    down->ClearNearUp(element);
    offer(down);
  }
  for (MahjongBaseData* left : element->NearLeft) {
    left->ClearNearRight(element);
    offer(left);
  }
  for (MahjongBaseData* right : element->NearRight) {
    right->ClearNearLeft(element);
    offer(right);
  }
}

// Compares by identity, not by coordinates: a copy of a record would not be found.
bool MahjongSolution::isContainBaseData(const FreeTileList& freeTileList, const MahjongBaseData* target) {
  for (const MahjongBaseData* tile : freeTileList)
    if (tile->IsSameTile(*target)) return true;
  return false;
}

// --- One-free-tile repair --------------------------------------------------------------------------

void MahjongSolution::GetTopElement(const MahjongBaseDataList& TileUsedList, int& layerIndex, int& row, int& col,
                                    AnchorBounds& rc) {
  // The bounds take in the anchors of all tiles, covered or not, because the repair needs a place
  // outside the whole layout.
  rc = AnchorBounds{};
  // Record 0 is the fallback if every tile has something on it. Otherwise the last uncovered
  // record wins, which for a map's records, listed bottom layer first, lies in the highest layer
  // that has one.
  int chosen = TileUsedList.empty() ? -1 : 0;
  for (size_t i = 0; i < TileUsedList.size(); ++i) {
    const MahjongBaseData& tile = TileUsedList[i];
    rc.Include(tile.CurRC.col, tile.CurRC.row);
    if (tile.NearUp.empty()) chosen = static_cast<int>(i);
  }
  if (chosen < 0) {
    layerIndex = row = col = -1;
    return;
  }
  const MahjongBaseData& tile = TileUsedList[chosen];
  layerIndex = tile.LayerIndex;
  row = tile.CurRC.row;
  col = tile.CurRC.col;
}

bool MahjongSolution::ReplaceElement(const MahjongBaseDataList& TileUsedList, std::vector<LayerData>& data) {
  int layerIndex, row, col;
  AnchorBounds rc;
  GetTopElement(TileUsedList, layerIndex, row, col, rc);
  int n = static_cast<int>(data.size());
  // Layers count from the bottom but the map stores the top one first: with 3 layers, layer 2 is
  // entry 0.
  int entry = n - 1 - layerIndex;
  if (layerIndex < 0 || entry < 0 || entry >= n) return false;
  auto& cells = data[entry].ListRowCell;
  for (size_t i = cells.size(); i-- > 0;) {
    if (cells[i].row != row || cells[i].col != col) continue;
    // Two columns left of the leftmost anchor the block is clear of all others: with xMin = 6 it
    // fills columns 4 and 5. Nothing then lies on the tile or to its left, so it is free.
    int newCol = rc.xMin - 2;
    if (newCol < 0) return false;  // would leave the grid on the left
    // This changes the caller's map, so the new place remains after the deal.
    cells[i].col = newCol;
    return true;
  }
  return false;
}

bool MahjongSolution::ReplaceElement(const PresentedTileList& ElementList, const MahjongBaseDataList& TileUsedList,
                                     int maxRow, int maxCol) {
  int layerIndex, row, col;
  AnchorBounds rc;
  GetTopElement(TileUsedList, layerIndex, row, col, rc);
  if (layerIndex < 0) return false;
  // The tile is found again by layer and anchor, as the record has no link back to the presented
  // tile.
  for (size_t i = ElementList.size(); i-- > 0;) {
    PresentedTile& tile = *ElementList[i];
    RowCol& cell = tile.TileCell();
    if (tile.TileLayerIndex() != layerIndex || cell.row != row || cell.col != col) continue;
    int newRow = row, newCol = col;
    // One of the four sides is drawn at random. Each place is two cells beyond the outermost
    // anchor, so the moved block overlaps no other tile in any layer.
    switch (engine::Random::Range(0, 4)) {
      case 0: newCol = rc.xMax + 2; break;
      case 1: newCol = rc.xMin - 2; break;
      case 2: newRow = rc.yMin - 2; break;
      default: newRow = rc.yMax + 2; break;
    }
    // The whole block has to fit: with xMax = 10 the first case gives column 12, which fills 12
    // and 13 and needs maxCol of at least 14.
    if (newRow < 0 || newCol < 0 || newRow + 1 >= maxRow || newCol + 1 >= maxCol) return false;
    cell.Set(newRow, newCol);
    return true;
  }
  return false;
}

// --- Diagnostics -----------------------------------------------------------------------------------

int MahjongSolution::DebugPairs(const MahjongBaseDataList& TileUsedList) {
  // Counts how often each face occurs and returns how many faces occur an odd number of times, so
  // 0 means that every tile has a partner. Four tiles of face 5 and three of face 7 log face 7 and
  // return 1.
  std::vector<std::pair<int32_t, int>> counts;  // in the order first met
  for (size_t i = TileUsedList.size(); i-- > 0;) {
    int32_t id = TileUsedList[i].ID;
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == id; });
    if (it == counts.end())
      counts.emplace_back(id, 1);
    else
      ++it->second;
  }
  int odd = 0;
  for (const auto& [id, count] : counts) {
    if (count % 2 == 0) continue;
    engine::Log::E("ID:{0} No Even!", id);
    ++odd;
  }
  return odd;
}

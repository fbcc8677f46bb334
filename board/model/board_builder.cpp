#include "board/model/board_builder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The tile at a byte offset of the record list (offsets are never negative: unsigned division
// is the cheaper one).
inline int32_t IndexAt(int64_t offset) {
  return static_cast<int32_t>(static_cast<uint64_t>(offset) / sizeof(MahjongBaseData));
}

}  // namespace

bool BoardBuilder::IsLast(const std::vector<Cell>& cells, int layers, int cols) const {
  // Cells are three ints without padding: compared as bytes, in one call.
  static_assert(sizeof(Cell) == 3 * sizeof(int32_t));
  return built_ && layers == layers_ && cols == cols_ && cells.size() == cells_.size() &&
         (cells.empty() || std::memcmp(cells.data(), cells_.data(), cells.size() * sizeof(Cell)) == 0);
}

BoardBuilder::Window BoardBuilder::WindowOf(const std::vector<Cell>& cells, int layers) {
  // Columns from one left of the leftmost block to one right of the rightmost, rows of the
  // blocks, the layers with an empty one below and above them. Cells outside the grid are never
  // anyone's, so the scan may look at them.
  AnchorBounds b;
  for (const Cell& p : cells) b.Include(p.col, p.row);
  Window window;
  window.r0 = b.yMin;
  window.c0 = b.xMin - 1;
  window.w = b.xMax + 3 - window.c0;
  window.layerSize = (b.yMax + 2 - window.r0) * window.w;
  window.layers = layers;
  const size_t need = static_cast<size_t>(window.layerSize) * static_cast<size_t>(layers + 2);
  if (grid_.size() < need) grid_.resize(need, -1);
  return window;
}

void BoardBuilder::FreeInScanOrder(const Window& window) {
  // Scanned anchors are distinct cells, so the keys are distinct and give back their tiles.
  std::sort(scanKey_.begin(), scanKey_.end());
  free_.clear();
  free_.reserve(scanKey_.size());
  const int32_t* cell = grid_.data();
  for (int32_t key : scanKey_) free_.push_back(cell[window.CellOfKey(key)]);
}

void BoardBuilder::Build(const std::vector<Cell>& cells, int layers, int cols) {
  if (IsLast(cells, layers, cols) && linksBuilt_) return;
  built_ = true;
  linksBuilt_ = true;
  ++generation_;
  layers_ = layers;
  cols_ = cols;
  cells_ = cells;

  const int n = static_cast<int>(cells.size());
  free_.clear();
  counters_.resize(static_cast<size_t>(n));
  downBegin_.assign(static_cast<size_t>(n) + 1, 0);
  touchBegin_.assign(static_cast<size_t>(n) + 1, 0);
  down_.clear();
  touch_.clear();
  images_.resize(static_cast<size_t>(n));
  if (n == 0) return;

  const Window window = WindowOf(cells, layers);
  const int w = window.w, layerSize = window.layerSize;
  anchor_.resize(static_cast<size_t>(n));
  int32_t* cell = grid_.data();
  for (int i = 0; i < n; ++i) {
    const int at = window.At(cells[i]);
    anchor_[i] = at;
    cell[at] = cell[at + 1] = cell[at + w] = cell[at + w + 1] = i;
  }

  // Each list keeps the tiles in the order the cells are visited, each tile once (a tile covering
  // two visited cells is found twice). Worked out in registers without branches on what the
  // cells hold and stored field by field: a record put together on the stack and copied whole
  // would be read back before its parts are written.
  constexpr int64_t kSize = static_cast<int64_t>(sizeof(MahjongBaseData));
  scanKey_.clear();
  uint32_t* counters = counters_.data();
  Image* images = images_.data();
  int32_t* downCount = downBegin_.data() + 1;
  const int32_t* anchor = anchor_.data();
  for (int32_t i = 0; i < n; ++i) {
    const int at = anchor[i];
    Image& m = images[i];
    if (cell[at] != i) {  // overwritten by a later tile: not scanned
      counters[i] = 0;
      m.count[0] = m.count[1] = m.count[2] = 0;
      continue;
    }
    const int32_t l0 = cell[at - 1], l1 = cell[at + w - 1];
    const int32_t r0 = cell[at + 2], r1 = cell[at + w + 2];
    const int above = at + layerSize;
    const int32_t q0 = cell[above], q1 = cell[above + 1], q2 = cell[above + w], q3 = cell[above + w + 1];
    const int left = (l0 >= 0) + ((l1 >= 0) & (l1 != l0));
    const int right = (r0 >= 0) + ((r1 >= 0) & (r1 != r0));
    // The cells above that hold a tile not met before, packed to the front of the list by
    // selects: an index into a list just written would be read before the write lands.
    int u;
    int32_t up0, up1, up2, up3;
    if (((q0 ^ q1) | (q0 ^ q2) | (q0 ^ q3)) == 0) {
      // Nothing on it, or one tile lying square on it: most tiles of most layouts.
      u = q0 >= 0;
      up0 = up1 = up2 = up3 = q0;
    } else {
      const bool v0 = q0 >= 0, v1 = (q1 >= 0) & (q1 != q0), v2 = (q2 >= 0) & (q2 != q0) & (q2 != q1);
      const bool v3 = (q3 >= 0) & (q3 != q0) & (q3 != q1) & (q3 != q2);
      u = v0 + v1 + v2 + v3;
      const int before2 = v0 + v1;
      up0 = v0 ? q0 : v1 ? q1 : v2 ? q2 : q3;
      up1 = (v1 & v0) ? q1 : (v2 & (before2 == 1)) ? q2 : q3;
      up2 = (v2 & (before2 == 2)) ? q2 : q3;
      up3 = q3;
    }
    const int32_t leftOf0 = l0 >= 0 ? l0 : l1, rightOf0 = r0 >= 0 ? r0 : r1;
    counters[i] = static_cast<uint32_t>(u) * kUpOne + static_cast<uint32_t>(left) * kLeftOne +
                  static_cast<uint32_t>(right) * kRightOne;
    m.count[0] = static_cast<uint32_t>(left);
    m.count[1] = static_cast<uint32_t>(right);
    m.count[2] = static_cast<uint32_t>(u);
    // Slots past a count are never read as links: whatever they get is fine.
    m.offset[0] = leftOf0 * kSize;
    m.offset[1] = l1 * kSize;
    m.offset[4] = rightOf0 * kSize;
    m.offset[5] = r1 * kSize;
    m.offset[8] = up0 * kSize;
    m.offset[9] = up1 * kSize;
    m.offset[10] = up2 * kSize;
    m.offset[11] = up3 * kSize;
    if (u > 0) ++downCount[up0];
    if (u > 1) ++downCount[up1];
    if (u > 2) ++downCount[up2];
    if (u > 3) ++downCount[up3];
    // The scan meets anchors layer by layer from the top, then by row and column: the position
    // of the anchor in a window whose layers are turned over.
    if (u == 0 && (left == 0 || right == 0)) scanKey_.push_back(window.ScanKey(cells[i].layer, at));
  }
  FreeInScanOrder(window);

  // NearDown is the inverse of NearUp, each list in tile-list order; a removal offers the tiles
  // below it first, then those beside it. The window is left empty for the next build.
  int32_t* downBegin = downBegin_.data();
  int32_t* touchBegin = touchBegin_.data();
  for (int32_t i = 0, downs = 0, touches = 0; i < n; ++i) {
    const int at = anchor[i];
    cell[at] = cell[at + 1] = cell[at + w] = cell[at + w + 1] = -1;
    const int32_t below = downCount[i];
    images[i].count[3] = static_cast<uint32_t>(below);
    downBegin[i] = downs;
    touchBegin[i] = touches;
    downs += below;
    touches += below + static_cast<int32_t>(images[i].count[0] + images[i].count[1]);
    downBegin[i + 1] = downs;
    touchBegin[i + 1] = touches;
  }
  down_.resize(static_cast<size_t>(downBegin[n]));
  touch_.resize(static_cast<size_t>(touchBegin[n]));
  fill_.assign(downBegin_.begin(), downBegin_.end() - 1);
  int32_t* fill = fill_.data();
  int32_t* down = down_.data();
  Touch* touch = touch_.data();
  // A side neighbour's count drops only when its own list holds the removed tile.
  auto holds = [](const int64_t* list, uint32_t count, int64_t tile) {
    return (count > 0 && list[0] == tile) || (count > 1 && list[1] == tile);
  };
  for (int32_t i = 0; i < n; ++i) {
    const Image& k = images[i];
    for (uint32_t j = 0; j < k.count[2]; ++j) {
      const int32_t above = IndexAt(k.offset[8 + j]);
      const int32_t slot = fill[above]++;
      const int32_t at = slot - downBegin[above];
      down[slot] = i;
      touch[touchBegin[above] + at] = {i, kUpOne};
      if (at < 4) images[above].offset[12 + at] = i * kSize;
    }
    Touch* out = touch + touchBegin[i] + (downBegin[i + 1] - downBegin[i]);
    const int64_t self = i * kSize;
    for (uint32_t j = 0; j < k.count[0]; ++j) {
      const int32_t t = IndexAt(k.offset[j]);
      *out++ = {t, holds(images[t].offset + 4, images[t].count[1], self) ? kRightOne : 0};
    }
    for (uint32_t j = 0; j < k.count[1]; ++j) {
      const int32_t t = IndexAt(k.offset[4 + j]);
      *out++ = {t, holds(images[t].offset + 0, images[t].count[0], self) ? kLeftOne : 0};
    }
  }
}

namespace {

// The entries of q0 .. q3 whose flag is set, moved to the front in their order; their number.
// Worked out by selects: an index into a list just written would be read before the write lands.
inline int Pack(int32_t q0, int32_t q1, int32_t q2, int32_t q3, bool v0, bool v1, bool v2, bool v3, int32_t* p) {
  const int before2 = v0 + v1;
  p[0] = v0 ? q0 : v1 ? q1 : v2 ? q2 : q3;
  p[1] = (v1 & v0) ? q1 : (v2 & (before2 == 1)) ? q2 : q3;
  p[2] = (v2 & (before2 == 2)) ? q2 : q3;
  p[3] = q3;
  return before2 + v2 + v3;
}

// One touch in one store where the layout of the pair allows it.
inline void Put(BoardBuilder::Touch* at, int32_t tile, uint32_t drop) {
  if constexpr (std::endian::native == std::endian::little && sizeof(BoardBuilder::Touch) == sizeof(uint64_t)) {
    const uint64_t both = uint64_t{static_cast<uint32_t>(tile)} | uint64_t{drop} << 32;
    std::memcpy(at, &both, sizeof both);
  } else {
    *at = {tile, drop};
  }
}

}  // namespace

bool BoardBuilder::BuildWithRecords(const std::vector<Cell>& cells, const std::vector<int32_t>& orders, int layers,
                                    int cols, bool lock, MahjongBaseDataList& records) {
  const int n = static_cast<int>(cells.size());
  if (n == 0 || IsLast(cells, layers, cols)) {
    Build(cells, layers, cols);
    return false;
  }
  const Window window = WindowOf(cells, layers);
  const int w = window.w, layerSize = window.layerSize;
  anchor_.resize(static_cast<size_t>(n));
  int32_t* cell = grid_.data();
  int32_t* anchor = anchor_.data();
  // Every cell is empty (-1, all bits set) until its tile is placed: a tile that finds one of its
  // cells taken shares it with another tile of its layer.
  int32_t empty = -1;
  for (int i = 0; i < n; ++i) {
    const int at = window.At(cells[i]);
    anchor[i] = at;
    empty &= cell[at] & cell[at + 1] & cell[at + w] & cell[at + w + 1];
    cell[at] = cell[at + 1] = cell[at + w] = cell[at + w + 1] = i;
  }
  auto emptyWindow = [&] {
    for (int i = 0; i < n; ++i) {
      const int at = anchor[i];
      cell[at] = cell[at + 1] = cell[at + w] = cell[at + w + 1] = -1;
    }
  };
  if (empty >= 0) {
    // Overlapping tiles: some lists are one-sided, some tiles are not scanned, a tile may lie on
    // more than four. The general build handles them.
    emptyWindow();
    Build(cells, layers, cols);
    return false;
  }
  built_ = true;
  linksBuilt_ = false;
  ++generation_;
  layers_ = layers;
  cols_ = cols;
  cells_ = cells;

  // Every tile owns the four cells of its block, so every tile is scanned, side lists are
  // mutual, and the tiles a tile lies on are those of the four cells below it (at most four):
  // its NearDown, in tile-list order, is read here instead of turned round from the NearUp lists.
  counters_.resize(static_cast<size_t>(n));
  touchBegin_.resize(static_cast<size_t>(n) + 1);
  // Each tile's touches are written as eight entries, of which the first ones count.
  if (touch_.size() < static_cast<size_t>(8 * n + 8)) touch_.resize(static_cast<size_t>(8 * n + 8));
  records.clear();
  records.reserve(static_cast<size_t>(n));
  // The links point at records not made yet: their addresses are known, the list has room for all.
  scanKey_.clear();
  uint32_t* counters = counters_.data();
  int32_t* touchBegin = touchBegin_.data();
  Touch* touch = touch_.data();
  const uintptr_t base = reinterpret_cast<uintptr_t>(records.Slots());
  auto link = [&base](int32_t tile) {
    return reinterpret_cast<MahjongBaseData*>(base +
                                              static_cast<uintptr_t>(static_cast<intptr_t>(tile)) * sizeof(MahjongBaseData));
  };
  int32_t touches = 0;
  touchBegin[0] = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int at = anchor[i];
    const int32_t l0 = cell[at - 1], l1 = cell[at + w - 1];
    const int32_t r0 = cell[at + 2], r1 = cell[at + w + 2];
    const int above = at + layerSize, below = at - layerSize;
    const int32_t q0 = cell[above], q1 = cell[above + 1], q2 = cell[above + w], q3 = cell[above + w + 1];
    int32_t d0 = cell[below], d1 = cell[below + 1], d2 = cell[below + w], d3 = cell[below + w + 1];
    const int left = (l0 >= 0) + ((l1 >= 0) & (l1 != l0));
    const int right = (r0 >= 0) + ((r1 >= 0) & (r1 != r0));
    const int32_t leftOf0 = l0 >= 0 ? l0 : l1, rightOf0 = r0 >= 0 ? r0 : r1;
    int u;
    int32_t up[4];
    if (((q0 ^ q1) | (q0 ^ q2) | (q0 ^ q3)) == 0) {
      // Nothing on it, or one tile lying square on it: most tiles of most layouts.
      u = q0 >= 0;
      up[0] = up[1] = up[2] = up[3] = q0;
    } else {
      u = Pack(q0, q1, q2, q3, q0 >= 0, (q1 >= 0) & (q1 != q0), (q2 >= 0) & (q2 != q0) & (q2 != q1),
               (q3 >= 0) & (q3 != q0) & (q3 != q1) & (q3 != q2), up);
    }
    int d;
    int32_t down[4];
    if (((d0 ^ d1) | (d0 ^ d2) | (d0 ^ d3)) == 0) {
      d = d0 >= 0;
      down[0] = down[1] = down[2] = down[3] = d0;
    } else {
      // In tile-list order: sorted, each tile once (empty cells, -1, come first).
      auto order = [](int32_t& a, int32_t& b) {
        const int32_t lo = std::min(a, b), hi = std::max(a, b);
        a = lo;
        b = hi;
      };
      order(d0, d1);
      order(d2, d3);
      order(d0, d2);
      order(d1, d3);
      order(d1, d2);
      d = Pack(d0, d1, d2, d3, d0 >= 0, (d1 >= 0) & (d1 != d0), (d2 >= 0) & (d2 != d1), (d3 >= 0) & (d3 != d2),
               down);
    }
    counters[i] = static_cast<uint32_t>(u) * kUpOne + static_cast<uint32_t>(left) * kLeftOne +
                  static_cast<uint32_t>(right) * kRightOne;
    // What removing the tile offers: the tiles below it, then left, then right, all of them
    // losing the removed tile. All eight slots are written; the counts say which are kept.
    Touch* out = touch + touches;
    Put(out + 0, down[0], kUpOne);
    Put(out + 1, down[1], kUpOne);
    Put(out + 2, down[2], kUpOne);
    Put(out + 3, down[3], kUpOne);
    out += d;
    Put(out + 0, leftOf0, kRightOne);
    Put(out + 1, l1, kRightOne);
    out += left;
    Put(out + 0, rightOf0, kLeftOne);
    Put(out + 1, r1, kLeftOne);
    touches += d + left + right;
    touchBegin[i + 1] = touches;
    if (u == 0 && (left == 0 || right == 0)) scanKey_.push_back(window.ScanKey(cells[i].layer, at));

    const Cell& p = cells[i];
    records.Emplace(
        0, p.layer, orders[i], lock, p.row, p.col,
        NearList::Four{{link(leftOf0), link(l1), link(l1), link(l1)}, static_cast<uint32_t>(left)},
        NearList::Four{{link(rightOf0), link(r1), link(r1), link(r1)}, static_cast<uint32_t>(right)},
        NearList::Four{{link(up[0]), link(up[1]), link(up[2]), link(up[3])}, static_cast<uint32_t>(u)},
        NearList::Four{{link(down[0]), link(down[1]), link(down[2]), link(down[3])}, static_cast<uint32_t>(d)});
  }
  FreeInScanOrder(window);
  emptyWindow();
  return true;
}

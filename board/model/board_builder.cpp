#include "board/model/board_builder.h"

#include <algorithm>
#include <cstring>

namespace {

// The tile at a byte offset of the record list (offsets are never negative: unsigned division
// is the cheaper one).
inline int32_t IndexAt(int64_t offset) {
  return static_cast<int32_t>(static_cast<uint64_t>(offset) / sizeof(MahjongBaseData));
}

}  // namespace

void BoardBuilder::Build(const std::vector<Cell>& cells, int layers, int cols) {
  // Cells are three ints without padding: compared as bytes, in one call.
  static_assert(sizeof(Cell) == 3 * sizeof(int32_t));
  if (built_ && layers == layers_ && cols == cols_ && cells.size() == cells_.size() &&
      (cells.empty() || std::memcmp(cells.data(), cells_.data(), cells.size() * sizeof(Cell)) == 0))
    return;
  built_ = true;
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

  // The window: columns from one left of the leftmost block to one right of the rightmost, rows
  // of the blocks, the layers and an empty one above them. Cells outside the grid are never
  // anyone's, so the scan may look at them.
  AnchorBounds b;
  for (const Cell& p : cells) b.Include(p.col, p.row);
  const int r0 = b.yMin, c0 = b.xMin - 1;
  const int h = b.yMax + 2 - r0, w = b.xMax + 3 - c0;
  const int layerSize = h * w;
  const size_t need = static_cast<size_t>(layerSize) * static_cast<size_t>(layers + 1);
  if (grid_.size() < need) grid_.resize(need, -1);
  anchor_.resize(static_cast<size_t>(n));
  int32_t* cell = grid_.data();
  for (int i = 0; i < n; ++i) {
    const Cell& p = cells[i];
    const int at = p.layer * layerSize + (p.row - r0) * w + (p.col - c0);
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
    if (u == 0 && (left == 0 || right == 0))
      scanKey_.push_back((layers - 1 - 2 * cells[i].layer) * layerSize + at);
  }
  // Scanned anchors are distinct cells, so the keys are distinct and give back their tiles.
  std::sort(scanKey_.begin(), scanKey_.end());
  free_.reserve(scanKey_.size());
  for (int32_t key : scanKey_) {
    const int layer = layers - 1 - key / layerSize;
    free_.push_back(cell[layer * layerSize + key % layerSize]);
  }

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

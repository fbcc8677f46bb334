#include "board/model/board_builder.h"

#include <algorithm>

void BoardBuilder::Build(const std::vector<Cell>& cells, int layers, int cols) {
  if (built_ && layers == layers_ && cols == cols_ && cells == cells_) {
    repeated_ = true;
    return;
  }
  built_ = true;
  repeated_ = false;
  imagesReady_ = false;
  ++generation_;
  layers_ = layers;
  cols_ = cols;
  cells_ = cells;

  const int n = static_cast<int>(cells.size());
  free_.clear();
  links_.resize(static_cast<size_t>(n));  // every entry is set below
  downBegin_.assign(static_cast<size_t>(n) + 1, 0);
  down_.clear();
  images_.clear();
  if (n == 0) return;

  AnchorBounds b;
  for (const Cell& p : cells) b.Include(p.col, p.row);
  const int r0 = b.yMin, c0 = b.xMin;
  const int h = b.yMax + 2 - r0, w = b.xMax + 2 - c0;
  const int layerSize = h * w;
  grid_.assign(static_cast<size_t>(layerSize) * static_cast<size_t>(layers), -1);
  anchor_.resize(static_cast<size_t>(n));
  int32_t* cell = grid_.data();
  for (int i = 0; i < n; ++i) {
    const Cell& p = cells[i];
    const int at = p.layer * layerSize + (p.row - r0) * w + (p.col - c0);
    anchor_[i] = at;
    cell[at] = cell[at + 1] = cell[at + w] = cell[at + w + 1] = i;
  }

  // Each list keeps the tiles in the order the cells are visited, each tile once (a tile covering
  // two visited cells is found twice). Written without branches on what the cells hold.
  scanKey_.clear();
  for (int32_t i = 0; i < n; ++i) {
    const Cell& p = cells[i];
    const int at = anchor_[i], c = p.col;
    Links& k = links_[i];
    k.left = k.right = k.up = 0;
    if (cell[at] != i) continue;  // overwritten by a later tile: not scanned
    if (c - 1 >= c0) {
      const int32_t a = cell[at - 1], b2 = cell[at + w - 1];
      k.leftOf[0] = a;
      k.left = a >= 0;
      k.leftOf[k.left] = b2;
      k.left += (b2 >= 0) & (b2 != a);
    }
    if (c + 2 < c0 + w && c + 2 < cols) {
      const int32_t a = cell[at + 2], b2 = cell[at + w + 2];
      k.rightOf[0] = a;
      k.right = a >= 0;
      k.rightOf[k.right] = b2;
      k.right += (b2 >= 0) & (b2 != a);
    }
    if (p.layer + 1 < layers) {
      const int above = at + layerSize;
      const int32_t q0 = cell[above], q1 = cell[above + 1], q2 = cell[above + w], q3 = cell[above + w + 1];
      uint8_t u = 0;
      k.upOf[u] = q0;
      u += q0 >= 0;
      k.upOf[u] = q1;
      u += (q1 >= 0) & (q1 != q0);
      k.upOf[u] = q2;
      u += (q2 >= 0) & (q2 != q0) & (q2 != q1);
      k.upOf[u] = q3;  // u is at most 3 here
      u += (q3 >= 0) & (q3 != q0) & (q3 != q1) & (q3 != q2);
      k.up = u;
      // Counted here for NearDown, the inverse of NearUp.
      for (uint8_t j = 0; j < u; ++j) ++downBegin_[k.upOf[j] + 1];
    }
    // The scan meets anchors layer by layer from the top, then by row and column: the position
    // of the anchor in a window whose layers are turned over.
    if (k.up == 0 && (k.left == 0 || k.right == 0)) scanKey_.push_back((layers - 1 - 2 * p.layer) * layerSize + at);
  }
  // Scanned anchors are distinct cells, so the keys are distinct and give back their tiles.
  std::sort(scanKey_.begin(), scanKey_.end());
  free_.reserve(scanKey_.size());
  for (int32_t key : scanKey_) {
    const int layer = layers - 1 - key / layerSize;
    free_.push_back(cell[layer * layerSize + key % layerSize]);
  }

  // NearDown is the inverse of NearUp, each list in tile-list order.
  for (int i = 0; i < n; ++i) downBegin_[i + 1] += downBegin_[i];
  down_.resize(static_cast<size_t>(downBegin_[n]));
  downFill_.assign(downBegin_.begin(), downBegin_.end() - 1);
  for (int i = 0; i < n; ++i)
    for (uint8_t u = 0; u < links_[i].up; ++u) down_[downFill_[links_[i].upOf[u]]++] = i;
}

void BoardBuilder::PrepareImages() {
  if (imagesReady_ || !repeated_) return;
  imagesReady_ = true;
  const int n = static_cast<int>(links_.size());
  constexpr int32_t kSize = static_cast<int32_t>(sizeof(MahjongBaseData));
  images_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Image& m = images_[i];
    const Links& k = links_[i];
    const int32_t downCount = downBegin_[i + 1] - downBegin_[i];
    for (int32_t& o : m.offset) o = 0;
    m.count[0] = k.left;
    m.count[1] = k.right;
    m.count[2] = k.up;
    m.count[3] = static_cast<uint32_t>(downCount);
    for (uint8_t j = 0; j < k.left; ++j) m.offset[j] = k.leftOf[j] * kSize;
    for (uint8_t j = 0; j < k.right; ++j) m.offset[4 + j] = k.rightOf[j] * kSize;
    for (uint8_t j = 0; j < k.up; ++j) m.offset[8 + j] = k.upOf[j] * kSize;
    if (downCount <= 4)
      for (int32_t j = 0; j < downCount; ++j) m.offset[12 + j] = down_[downBegin_[i] + j] * kSize;
  }
}

#include "board/model/board_builder.h"

#include <algorithm>

void BoardBuilder::Build(MahjongBaseDataList& tiles, int layers, int /*rows*/, int cols, FreeTileList& freeList) {
  freeList.clear();
  free_.clear();
  const int n = static_cast<int>(tiles.size());
  links_.assign(static_cast<size_t>(n), Links{});
  downBegin_.assign(static_cast<size_t>(n) + 1, 0);
  down_.clear();
  if (n == 0) return;

  // The records are large; every pass but the last works on their cells alone.
  places_.resize(static_cast<size_t>(n));
  AnchorBounds b;
  for (int i = 0; i < n; ++i) {
    const MahjongBaseData& t = tiles[i];
    places_[i] = {t.CurRC.row, t.CurRC.col, t.LayerIndex, 0};
    b.Include(t.CurRC.col, t.CurRC.row);
  }
  const int r0 = b.yMin, c0 = b.xMin;
  const int h = b.yMax + 2 - r0, w = b.xMax + 2 - c0;
  const int layerSize = h * w;
  cells_.assign(static_cast<size_t>(layerSize) * static_cast<size_t>(layers), -1);
  int32_t* cell = cells_.data();
  for (int i = 0; i < n; ++i) {
    Place& p = places_[i];
    p.at = p.layer * layerSize + (p.row - r0) * w + (p.col - c0);
    cell[p.at] = cell[p.at + 1] = cell[p.at + w] = cell[p.at + w + 1] = i;
  }

  // Each list keeps the tiles in the order the cells are visited, each tile once (a tile covering
  // two visited cells is found twice). Written without branches on what the cells hold.
  for (int32_t i = 0; i < n; ++i) {
    const Place& p = places_[i];
    const int at = p.at, c = p.col;
    if (cell[at] != i) continue;  // overwritten by a later tile: not scanned
    Links& k = links_[i];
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
    }
    if (k.up == 0 && (k.left == 0 || k.right == 0)) free_.push_back(i);
  }
  std::sort(free_.begin(), free_.end(), [&](int32_t a, int32_t c) {
    const Place &x = places_[a], &y = places_[c];
    if (x.layer != y.layer) return x.layer > y.layer;
    return x.row < y.row || (x.row == y.row && x.col < y.col);
  });

  // NearDown is the inverse of NearUp, each list in tile-list order.
  for (int i = 0; i < n; ++i)
    for (uint8_t u = 0; u < links_[i].up; ++u) ++downBegin_[links_[i].upOf[u] + 1];
  for (int i = 0; i < n; ++i) downBegin_[i + 1] += downBegin_[i];
  down_.resize(static_cast<size_t>(downBegin_[n]));
  downFill_.assign(downBegin_.begin(), downBegin_.end() - 1);
  for (int i = 0; i < n; ++i)
    for (uint8_t u = 0; u < links_[i].up; ++u) down_[downFill_[links_[i].upOf[u]]++] = i;

  MahjongBaseData* base = &tiles[0];
  for (int i = 0; i < n; ++i) {
    MahjongBaseData& t = tiles[i];
    const Links& k = links_[i];
    t.NearLeft.Assign(base, k.leftOf, k.left);
    t.NearRight.Assign(base, k.rightOf, k.right);
    t.NearUp.Assign(base, k.upOf, k.up);
    t.NearDown.Assign(base, down_.data() + downBegin_[i], static_cast<uint32_t>(downBegin_[i + 1] - downBegin_[i]));
  }
  for (int32_t i : free_) freeList.push_back(base + i);
}

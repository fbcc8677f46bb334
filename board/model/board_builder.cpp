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
    places_[i] = {t.CurRC.row, t.CurRC.col, t.LayerIndex};
    b.Include(t.CurRC.col, t.CurRC.row);
  }
  const int r0 = b.yMin, c0 = b.xMin;
  const int h = b.yMax + 2 - r0, w = b.xMax + 2 - c0;
  const size_t layerSize = static_cast<size_t>(h) * static_cast<size_t>(w);
  cells_.assign(layerSize * static_cast<size_t>(layers), -1);
  auto cell = [&](int layer, int row, int col) -> int32_t& {
    return cells_[static_cast<size_t>(layer) * layerSize + static_cast<size_t>(row - r0) * w + (col - c0)];
  };
  for (int i = 0; i < n; ++i) {
    const Place& p = places_[i];
    cell(p.layer, p.row, p.col) = cell(p.layer, p.row, p.col + 1) = cell(p.layer, p.row + 1, p.col) =
        cell(p.layer, p.row + 1, p.col + 1) = i;
  }

  // Each list keeps the tiles in the order the cells are visited, each tile once (a tile covering
  // two visited cells is found twice). Written without branches on what the cells hold.
  for (int32_t i = 0; i < n; ++i) {
    const int r = places_[i].row, c = places_[i].col, L = places_[i].layer;
    if (cell(L, r, c) != i) continue;  // overwritten by a later tile: not scanned
    Links& k = links_[i];
    if (c - 1 >= c0) {
      const int32_t a = cell(L, r, c - 1), b = cell(L, r + 1, c - 1);
      k.leftOf[0] = a;
      k.left = a >= 0;
      k.leftOf[k.left] = b;
      k.left += (b >= 0) & (b != a);
    }
    if (c + 2 < c0 + w && c + 2 < cols) {
      const int32_t a = cell(L, r, c + 2), b = cell(L, r + 1, c + 2);
      k.rightOf[0] = a;
      k.right = a >= 0;
      k.rightOf[k.right] = b;
      k.right += (b >= 0) & (b != a);
    }
    if (L + 1 < layers) {
      const int32_t p = cell(L + 1, r, c), q = cell(L + 1, r, c + 1);
      const int32_t s = cell(L + 1, r + 1, c), t = cell(L + 1, r + 1, c + 1);
      uint8_t u = 0;
      k.upOf[u] = p;
      u += p >= 0;
      k.upOf[u] = q;
      u += (q >= 0) & (q != p);
      k.upOf[u] = s;
      u += (s >= 0) & (s != p) & (s != q);
      if (u < 4) k.upOf[u] = t;
      u += (t >= 0) & (t != p) & (t != q) & (t != s);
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
    for (uint8_t j = 0; j < k.left; ++j) t.NearLeft.push_back(base + k.leftOf[j]);
    for (uint8_t j = 0; j < k.right; ++j) t.NearRight.push_back(base + k.rightOf[j]);
    for (uint8_t j = 0; j < k.up; ++j) t.NearUp.push_back(base + k.upOf[j]);
    for (int32_t d = downBegin_[i]; d < downBegin_[i + 1]; ++d) t.NearDown.push_back(base + down_[d]);
  }
  for (int32_t i : free_) freeList.push_back(base + i);
}

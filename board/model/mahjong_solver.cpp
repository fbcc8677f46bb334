#include "board/model/mahjong_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "board/model/board_builder.h"
#include "board/model/presented_tile.h"

namespace {

constexpr int kWords = MahjongSolver::MaxTiles / 64;
using Bits = std::array<uint64_t, kWords>;

inline bool Test(const Bits& b, int i) { return (b[i >> 6] >> (i & 63)) & 1u; }
inline void Set(Bits& b, int i) { b[i >> 6] |= uint64_t{1} << (i & 63); }
inline void Reset(Bits& b, int i) { b[i >> 6] &= ~(uint64_t{1} << (i & 63)); }

// Cells beyond this distance from 0, or a layout spread over more cells than this, is no board.
constexpr int32_t kMaxCoordinate = 1 << 20;
constexpr int64_t kMaxWindowCells = int64_t{1} << 22;

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Positions already shown to lead nowhere, by two independent hashes of the tiles on the board
// (a false match of both needs about 2^64 positions). Open addressing; it stops growing at
// kMaxSlots and then simply forgets, which costs time, never a wrong verdict.
class DeadSet {
 public:
  bool Contains(uint64_t h1, uint64_t h2) const {
    if (slots_.empty()) return false;
    h1 |= 1;
    for (size_t at = h1 & mask_;; at = (at + 1) & mask_) {
      if (slots_[at].first == 0) return false;
      if (slots_[at].first == h1 && slots_[at].second == h2) return true;
    }
  }
  void Insert(uint64_t h1, uint64_t h2) {
    if (2 * (used_ + 1) > slots_.size()) {
      if (slots_.size() >= kMaxSlots) return;
      Grow();
    }
    h1 |= 1;
    size_t at = h1 & mask_;
    while (slots_[at].first != 0) {
      if (slots_[at].first == h1 && slots_[at].second == h2) return;
      at = (at + 1) & mask_;
    }
    slots_[at] = {h1, h2};
    ++used_;
  }

 private:
  static constexpr size_t kMaxSlots = size_t{1} << 21;  // 32 MB
  void Grow() {
    std::vector<std::pair<uint64_t, uint64_t>> old = std::move(slots_);
    slots_.assign(old.empty() ? size_t{1} << 12 : old.size() * 2, {0, 0});
    mask_ = slots_.size() - 1;
    used_ = 0;
    for (const auto& s : old)
      if (s.first != 0) Insert(s.first, s.second);
  }
  std::vector<std::pair<uint64_t, uint64_t>> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};

// Depth-first over the matches on offer, with:
// - faces whose tiles on the board are all free cleared at once (no choice is lost by it);
// - positions shown dead remembered, so that another order of the same matches is not tried again;
// - two deadlocks seen without searching: a tile whose partners all lie above it, and pairs that
//   wait for each other in a circle;
// - runs of growing length, the first in the plain order (most tiles freed first), the later ones
//   with near-ties broken at random, so that one wrong turn high up does not cost the whole budget.
// The random source is the search's own, seeded the same every time: one position, one answer.
class Search {
 public:
  Search(const std::vector<SolverTile>& tiles, const BoardBuilder& board, const MahjongSolver::Budget& budget);
  MahjongSolver::Result Run();

 private:
  enum Counter : uint8_t { kUp, kLeft, kRight };
  struct Affected {
    int32_t tile;
    Counter counter;
  };

  bool IsFree(int i) const {
    const uint8_t* c = &count_[3 * i];
    return !lock_[i] || (c[kUp] == 0 && (c[kLeft] == 0 || c[kRight] == 0));
  }
  void MarkFree(int i);
  void MarkBlocked(int i);
  void Remove(int t);
  void Restore(int t);
  void UndoTo(size_t removedMark, size_t lineMark);
  bool FaceDead(int f) const;
  bool PairsDeadlocked();
  bool Dfs(int depth);
  struct Option {
    int32_t a, b;
    int score;
  };
  struct Scratch {
    std::vector<Option> options;
  };
  static constexpr int64_t kFirstRun = 2000;

  int n_;
  // The layout, fixed for the search.
  std::vector<int32_t> face_;  // compact face index of each tile
  std::vector<uint8_t> lock_;
  std::vector<int32_t> affBegin_;  // what a tile's leaving touches: aff_[affBegin_[t] .. affBegin_[t + 1])
  std::vector<Affected> aff_;
  std::vector<Bits> pred_;      // tiles that must all have left before the tile can be free
  std::vector<Bits> faceMask_;  // tiles of each face
  std::vector<uint64_t> z1_, z2_;
  int faces_ = 0;

  // The position.
  std::vector<uint8_t> count_;  // tiles on the board above, left and right of each tile
  Bits alive_{}, free_{};
  std::vector<int32_t> aliveOfFace_, freeOfFace_;
  int freeTotal_ = 0;
  int aliveCount_ = 0;
  uint64_t h1_ = 0, h2_ = 0;
  std::vector<int32_t> removed_;
  std::vector<std::pair<int32_t, int32_t>> line_;

  std::vector<int32_t> cover_;  // tiles each tile lies over, directly or through others
  std::vector<Scratch> scratch_;  // per depth, reused
  std::vector<int32_t> faceTiles_;  // n_ per depth
  std::vector<Bits> needs_;       // of PairsDeadlocked, by slot
  std::vector<int32_t> slot_;     // of PairsDeadlocked, by face

  DeadSet dead_;
  int64_t nodes_ = 0;
  int64_t maxNodes_;
  int64_t limit_ = 0;  // of the current run
  const std::atomic<bool>* stop_;
  bool cancelled_ = false;
  bool spent_ = false;  // the run stopped before it was done
  int noise_ = 0;
  uint64_t rng_ = 0x5EED;
};

Search::Search(const std::vector<SolverTile>& tiles, const BoardBuilder& board, const MahjongSolver::Budget& budget)
    : n_(static_cast<int>(tiles.size())), maxNodes_(budget.MaxNodes), stop_(budget.Stop) {
  // Faces as small indices, by key.
  face_.resize(n_);
  {
    std::vector<int32_t> order(n_);
    for (int i = 0; i < n_; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return tiles[a].Face < tiles[b].Face; });
    for (int k = 0; k < n_; ++k) {
      int i = order[k];
      if (k == 0 || tiles[order[k - 1]].Face != tiles[i].Face) ++faces_;
      face_[i] = faces_ - 1;
    }
  }
  faceMask_.assign(faces_, Bits{});
  aliveOfFace_.assign(faces_, 0);
  lock_.resize(n_);
  for (int i = 0; i < n_; ++i) {
    lock_[i] = tiles[i].IsNeedLock;
    Set(faceMask_[face_[i]], i);
    ++aliveOfFace_[face_[i]];
    Set(alive_, i);
  }
  aliveCount_ = n_;

  // Counters and what each tile's leaving touches, from the scan's lists.
  count_.resize(3 * static_cast<size_t>(n_));
  affBegin_.assign(n_ + 1, 0);
  for (int i = 0; i < n_; ++i) {
    const BoardBuilder::Links k = board.LinksOf(i);
    count_[3 * i + kUp] = k.up;
    count_[3 * i + kLeft] = k.left;
    count_[3 * i + kRight] = k.right;
    for (uint8_t j = 0; j < k.up; ++j) ++affBegin_[k.upOf[j] + 1];
    for (uint8_t j = 0; j < k.left; ++j) ++affBegin_[k.leftOf[j] + 1];
    for (uint8_t j = 0; j < k.right; ++j) ++affBegin_[k.rightOf[j] + 1];
  }
  for (int i = 0; i < n_; ++i) affBegin_[i + 1] += affBegin_[i];
  aff_.resize(affBegin_[n_]);
  std::vector<int32_t> fill(affBegin_.begin(), affBegin_.end() - 1);
  for (int i = 0; i < n_; ++i) {
    const BoardBuilder::Links k = board.LinksOf(i);
    for (uint8_t j = 0; j < k.up; ++j) aff_[fill[k.upOf[j]]++] = {i, kUp};
    for (uint8_t j = 0; j < k.left; ++j) aff_[fill[k.leftOf[j]]++] = {i, kLeft};
    for (uint8_t j = 0; j < k.right; ++j) aff_[fill[k.rightOf[j]]++] = {i, kRight};
  }
  freeOfFace_.assign(faces_, 0);
  for (int i = 0; i < n_; ++i)
    if (IsFree(i)) MarkFree(i);

  // A locked tile is free only once every tile on it has left, and a locked tile on it only once
  // every tile on that one has: the tiles above, through locked tiles, from the top layer down.
  pred_.assign(n_, Bits{});
  std::vector<int32_t> byLayer(n_);
  for (int i = 0; i < n_; ++i) byLayer[i] = i;
  std::sort(byLayer.begin(), byLayer.end(),
            [&](int a, int b) { return tiles[a].LayerIndex > tiles[b].LayerIndex; });
  for (int i : byLayer) {
    if (!lock_[i]) continue;
    const BoardBuilder::Links k = board.LinksOf(i);
    for (uint8_t j = 0; j < k.up; ++j) {
      const int u = k.upOf[j];
      Set(pred_[i], u);
      if (lock_[u])
        for (int w = 0; w < kWords; ++w) pred_[i][w] |= pred_[u][w];
    }
  }
  cover_.assign(n_, 0);
  for (int i = 0; i < n_; ++i)
    for (int w = 0; w < kWords; ++w)
      for (uint64_t bits = pred_[i][w]; bits; bits &= bits - 1) ++cover_[w * 64 + std::countr_zero(bits)];

  uint64_t seed = 0x6D61686A6F6E67ull;
  z1_.resize(n_);
  z2_.resize(n_);
  for (int i = 0; i < n_; ++i) {
    z1_[i] = SplitMix(seed);
    z2_[i] = SplitMix(seed);
    h1_ ^= z1_[i];
    h2_ ^= z2_[i];
  }
  removed_.reserve(n_);
  line_.reserve(n_ / 2);
  scratch_.resize(n_ / 2 + 2);  // every level of the search takes one pair
  faceTiles_.resize(scratch_.size() * static_cast<size_t>(n_));
  needs_.resize(faces_);
  slot_.resize(faces_);
}

void Search::MarkFree(int i) {
  if (Test(free_, i)) return;
  Set(free_, i);
  ++freeOfFace_[face_[i]];
  ++freeTotal_;
}

void Search::MarkBlocked(int i) {
  if (!Test(free_, i)) return;
  Reset(free_, i);
  --freeOfFace_[face_[i]];
  --freeTotal_;
}

void Search::Remove(int t) {
  MarkBlocked(t);
  Reset(alive_, t);
  --aliveOfFace_[face_[t]];
  --aliveCount_;
  h1_ ^= z1_[t];
  h2_ ^= z2_[t];
  removed_.push_back(t);
  for (int32_t k = affBegin_[t]; k < affBegin_[t + 1]; ++k) {
    const Affected& a = aff_[k];
    --count_[3 * a.tile + a.counter];
    if (Test(alive_, a.tile) && IsFree(a.tile)) MarkFree(a.tile);
  }
}

void Search::Restore(int t) {
  for (int32_t k = affBegin_[t + 1]; k-- > affBegin_[t];) {
    const Affected& a = aff_[k];
    ++count_[3 * a.tile + a.counter];
    if (!IsFree(a.tile)) MarkBlocked(a.tile);
  }
  Set(alive_, t);
  MarkFree(t);  // it was free when it left
  ++aliveOfFace_[face_[t]];
  ++aliveCount_;
  h1_ ^= z1_[t];
  h2_ ^= z2_[t];
  removed_.pop_back();
}

void Search::UndoTo(size_t removedMark, size_t lineMark) {
  while (removed_.size() > removedMark) Restore(removed_.back());
  line_.resize(lineMark);
}

bool Search::FaceDead(int f) const {
  // A tile whose partners all lie above it can never be matched: they must leave first, in pairs
  // among themselves, and they are an odd number.
  const int others = aliveOfFace_[f] - 1;
  if (others < 1) return false;
  const Bits& mask = faceMask_[f];
  for (int w = 0; w < kWords; ++w) {
    for (uint64_t bits = mask[w] & alive_[w]; bits; bits &= bits - 1) {
      const int x = w * 64 + std::countr_zero(bits);
      if (!lock_[x]) continue;
      int above = 0;
      for (int v = 0; v < kWords; ++v) above += std::popcount(pred_[x][v] & mask[v] & alive_[v]);
      if (above == others) return true;
    }
  }
  return false;
}

bool Search::PairsDeadlocked() {
  // Faces down to their last two tiles are pairs that can only be matched with each other. A pair
  // with a tile of another such pair above one of its tiles must wait for that pair; waiting in
  // a circle, none of them can ever go.
  int32_t fixed[MahjongSolver::MaxTiles / 2];
  int count = 0;
  Bits fixedTiles{};
  for (int f = 0; f < faces_; ++f) {
    if (aliveOfFace_[f] != 2) continue;
    slot_[f] = count;
    fixed[count++] = f;
    for (int w = 0; w < kWords; ++w) fixedTiles[w] |= faceMask_[f][w] & alive_[w];
  }
  if (count < 2) return false;
  Bits waiting{};
  for (int k = 0; k < count; ++k) {
    const int f = fixed[k];
    Bits above{};
    for (int w = 0; w < kWords; ++w)
      for (uint64_t b = faceMask_[f][w] & alive_[w]; b; b &= b - 1) {
        const int x = w * 64 + std::countr_zero(b);
        for (int v = 0; v < kWords; ++v) above[v] |= pred_[x][v];
      }
    Bits& needs = needs_[k];
    needs = Bits{};
    for (int w = 0; w < kWords; ++w)
      for (uint64_t b = above[w] & alive_[w] & fixedTiles[w]; b; b &= b - 1)
        Set(needs, slot_[face_[w * 64 + std::countr_zero(b)]]);
    Set(waiting, k);
  }
  // Take away the pairs that wait for none still waiting, until none can be taken.
  int left = count;
  for (bool progress = true; progress && left > 0;) {
    progress = false;
    for (int k = 0; k < count; ++k) {
      if (!Test(waiting, k)) continue;
      bool free = true;
      for (int w = 0; w < kWords && free; ++w) free = (needs_[k][w] & waiting[w]) == 0;
      if (!free) continue;
      Reset(waiting, k);
      --left;
      progress = true;
    }
  }
  return left > 0;
}

bool Search::Dfs(int depth) {
  if (++nodes_ > limit_ || ((nodes_ & 1023) == 1 && stop_ && stop_->load(std::memory_order_relaxed))) {
    if (nodes_ <= limit_) cancelled_ = true;
    spent_ = true;
    return false;
  }
  const size_t removedMark = removed_.size(), lineMark = line_.size();
  Scratch& here = scratch_[depth];  // sized for the deepest line: never moves
  // The tiles of one face, kept off the stack: a worker's stack may be small.
  int32_t* tiles = faceTiles_.data() + static_cast<size_t>(depth) * static_cast<size_t>(n_);
  // The tiles of a face that are in `bits`, by index.
  auto tilesOf = [&](int f, const Bits& bits) {
    int count = 0;
    for (int w = 0; w < kWords; ++w)
      for (uint64_t b = faceMask_[f][w] & bits[w]; b; b &= b - 1) tiles[count++] = w * 64 + std::countr_zero(b);
    return count;
  };

  // A face whose tiles on the board are all free is cleared at once: its tiles match only each
  // other, and taking free tiles away never blocks anything.
  for (bool again = true; again;) {
    again = false;
    for (int f = 0; f < faces_; ++f) {
      if (aliveOfFace_[f] < 2 || freeOfFace_[f] != aliveOfFace_[f]) continue;
      const int count = tilesOf(f, free_);
      for (int k = 0; k + 1 < count; k += 2) {
        line_.emplace_back(tiles[k], tiles[k + 1]);
        Remove(tiles[k]);
        Remove(tiles[k + 1]);
      }
      again = true;
    }
  }
  if (aliveCount_ == 0) return true;
  if (dead_.Contains(h1_, h2_)) {
    UndoTo(removedMark, lineMark);
    return false;
  }
  if (PairsDeadlocked()) {
    dead_.Insert(h1_, h2_);
    UndoTo(removedMark, lineMark);
    return false;
  }

  // Every match on offer: first the ones that free the most tiles, then the ones that lie over
  // the most tiles; after the first run, near-ties are broken at random.
  std::vector<Option>& options = here.options;
  options.clear();
  const int freeNow = freeTotal_;
  for (int f = 0; f < faces_; ++f) {
    if (freeOfFace_[f] < 2) continue;
    const int count = tilesOf(f, free_);
    for (int i = 0; i < count; ++i) {
      for (int j = i + 1; j < count; ++j) {
        const int a = tiles[i], b = tiles[j];
        Remove(a);
        Remove(b);
        const int freed = freeTotal_ - (freeNow - 2);
        const bool finishes = aliveOfFace_[f] == 0;
        Restore(b);
        Restore(a);
        int score = 64 * freed + 16 * (finishes ? 1 : 0) + cover_[a] + cover_[b];
        if (noise_ > 0) score += static_cast<int>(SplitMix(rng_) % static_cast<uint64_t>(noise_));
        options.push_back({a, b, score});
      }
    }
  }
  std::stable_sort(options.begin(), options.end(), [](const Option& x, const Option& y) { return x.score > y.score; });

  for (size_t k = 0; k < options.size(); ++k) {
    const Option o = options[k];
    line_.emplace_back(o.a, o.b);
    Remove(o.a);
    Remove(o.b);
    if (!FaceDead(face_[o.a]) && Dfs(depth + 1)) return true;
    Restore(o.b);
    Restore(o.a);
    line_.pop_back();
    if (spent_) break;
  }
  if (!spent_) dead_.Insert(h1_, h2_);
  UndoTo(removedMark, lineMark);
  return false;
}

MahjongSolver::Result Search::Run() {
  MahjongSolver::Result result;
  bool dead = false;
  for (int f = 0; f < faces_ && !dead; ++f) dead = aliveOfFace_[f] % 2 != 0 || FaceDead(f);
  if (dead) {
    result.verdict = MahjongSolver::Verdict::NotWinnable;
    return result;
  }
  // Runs of growing length: a run that took a wrong turn high up gives way to one that orders the
  // matches a little differently. What a run proved dead stays proved for the next.
  bool won = false, proved = false;
  int64_t run = kFirstRun;
  for (int k = 0; !won && !proved && !cancelled_ && nodes_ < maxNodes_; ++k) {
    limit_ = std::min(maxNodes_, nodes_ + run);
    spent_ = false;
    noise_ = k == 0 ? 0 : 48;
    won = Dfs(0);
    proved = !won && !spent_;
    run *= 2;
  }
  result.Nodes = nodes_;
  if (won) {
    result.verdict = MahjongSolver::Verdict::Winnable;
    result.WinningLine = line_;
  } else if (proved) {
    result.verdict = MahjongSolver::Verdict::NotWinnable;
  } else {
    result.verdict = MahjongSolver::Verdict::Unknown;
    result.Cancelled = cancelled_;
    result.BudgetSpent = !cancelled_;
  }
  return result;
}

}  // namespace

MahjongSolver::Result MahjongSolver::Solve(const std::vector<SolverTile>& position, const Budget& budget) {
  Result refused;
  refused.Refused = true;
  const int n = static_cast<int>(position.size());
  if (n == 0) {
    Result empty;
    empty.verdict = Verdict::Winnable;
    return empty;
  }
  if (n > MaxTiles) return refused;
  AnchorBounds bounds;
  int32_t layers = 0;
  for (const SolverTile& t : position) {
    if (t.LayerIndex < 0 || t.LayerIndex >= kMaxCoordinate || std::abs(t.Row) > kMaxCoordinate ||
        std::abs(t.Col) > kMaxCoordinate)
      return refused;
    bounds.Include(t.Col, t.Row);
    layers = std::max(layers, t.LayerIndex + 1);
  }
  const int64_t window =
      int64_t{layers} * (int64_t{bounds.yMax} - bounds.yMin + 2) * (int64_t{bounds.xMax} - bounds.xMin + 2);
  if (window > kMaxWindowCells) return refused;

  std::vector<BoardBuilder::Cell> cells;
  cells.reserve(position.size());
  for (const SolverTile& t : position) cells.push_back({t.LayerIndex, t.Row, t.Col});
  BoardBuilder board;
  board.Build(cells, layers, bounds.xMax + 2);
  Search search(position, board, budget);
  return search.Run();
}

MahjongSolver::Result MahjongSolver::Solve(const std::vector<SolverTile>& position) {
  return Solve(position, Budget{});
}

std::vector<SolverTile> MahjongSolver::FromRecords(const MahjongBaseDataList& tiles) {
  std::vector<SolverTile> position;
  position.reserve(tiles.size());
  for (const MahjongBaseData& t : tiles)
    position.push_back({t.ID, t.LayerIndex, t.CurRC.row, t.CurRC.col, t.IsNeedLock});
  return position;
}

std::vector<SolverTile> MahjongSolver::FromPresented(const PresentedTileList& ElementList) {
  std::vector<SolverTile> position;
  position.reserve(ElementList.size());
  for (const PresentedTile* t : ElementList)
    position.push_back({t->TileID(), t->TileLayerIndex(), t->TileCell().row, t->TileCell().col, t->TileIsNeedLock()});
  return position;
}

bool MahjongSolver::CanMatch(const std::vector<SolverTile>& position, const std::vector<bool>& removed, int32_t a,
                             int32_t b) {
  const int32_t n = static_cast<int32_t>(position.size());
  if (a == b || a < 0 || b < 0 || a >= n || b >= n || removed.size() != position.size()) return false;
  if (removed[a] || removed[b] || position[a].Face != position[b].Face) return false;
  // Whether tile x covers the cell (row, col) of its layer.
  auto covers = [](const SolverTile& x, int32_t row, int32_t col) {
    return row >= x.Row && row <= x.Row + 1 && col >= x.Col && col <= x.Col + 1;
  };
  auto isFree = [&](int32_t t) {
    const SolverTile& p = position[t];
    if (!p.IsNeedLock) return true;
    bool left = false, right = false;
    for (int32_t i = 0; i < n; ++i) {
      if (i == t || removed[i]) continue;
      const SolverTile& q = position[i];
      if (q.LayerIndex == p.LayerIndex + 1) {
        for (int dr = 0; dr < 2; ++dr)
          for (int dc = 0; dc < 2; ++dc)
            if (covers(q, p.Row + dr, p.Col + dc)) return false;
      } else if (q.LayerIndex == p.LayerIndex) {
        left = left || covers(q, p.Row, p.Col - 1) || covers(q, p.Row + 1, p.Col - 1);
        right = right || covers(q, p.Row, p.Col + 2) || covers(q, p.Row + 1, p.Col + 2);
      }
    }
    return !(left && right);
  };
  return isFree(a) && isFree(b);
}

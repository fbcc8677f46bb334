#include "board/model/deal_play.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "engine/random.h"

namespace {

// Free-list slots past the last entry that the shifts below may read and write.
constexpr size_t kSlack = 8;

// Takes the entries at lo < hi out of f[0 .. n), the others keeping their order. Every entry
// from the block of lo on is rewritten, four at a time, each from the place it comes from: a
// pass of whole blocks costs less than loops that stop at random places. Blocks may run up to
// five entries past the end (kSlack covers them); a block reads only entries no block has
// written yet.
inline void TakeTwo(int32_t* f, int lo, int hi, int n) {
  for (int i = lo & ~3; i < n - 2; i += 4) {
    int32_t here[4], next[4], after[4], out[4];
    std::memcpy(here, f + i, sizeof here);
    std::memcpy(next, f + i + 1, sizeof next);
    std::memcpy(after, f + i + 2, sizeof after);
    for (int j = 0; j < 4; ++j) {
      // All ones from the first gap on, and from the second (hi - 1 >= lo).
      const int32_t pastLo = -static_cast<int32_t>(i + j >= lo);
      const int32_t pastHi = -static_cast<int32_t>(i + j >= hi - 1);
      const int32_t v = (here[j] & ~pastLo) | (next[j] & pastLo);
      out[j] = (v & ~pastHi) | (after[j] & pastHi);
    }
    std::memcpy(f + i, out, sizeof out);
  }
}

}  // namespace

void DealPlay::Build(const BoardBuilder& board) {
  if (built_ && generation_ == board.Generation()) return;
  built_ = true;
  generation_ = board.Generation();
  const auto& links = board.TileLinks();
  const auto& downBegin = board.DownBegin();
  const auto& down = board.Down();
  const int32_t n = static_cast<int32_t>(links.size());
  free0_ = board.Free();
  state0_.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) state0_[i] = links[i].up * kUp + links[i].left * kLeft + links[i].right * kRight;
  for (int32_t t : free0_) state0_[t] |= kInFree;

  // In the order of the record form: the tiles above, below, left and right of the removed tile.
  // The tiles above are left out: a tile is removed only once nothing lies on it, so they are
  // gone and would be refused. A side neighbour's count drops only when its own list holds the
  // removed tile (overlapping tiles can make the lists one-sided). No count drops below zero: a
  // tile's count is the number of tiles its list holds, and each is removed once.
  auto holds = [](const int32_t* list, uint8_t count, int32_t tile) {
    for (uint8_t k = 0; k < count; ++k)
      if (list[k] == tile) return true;
    return false;
  };
  size_t sides = 0;
  for (const BoardBuilder::Links& k : links) sides += k.left + k.right;
  touchBegin_.resize(static_cast<size_t>(n) + 1);
  touch_.resize(down.size() + sides);
  Touch* out = touch_.data();
  for (int32_t e = 0; e < n; ++e) {
    touchBegin_[e] = static_cast<int32_t>(out - touch_.data());
    for (int32_t d = downBegin[e]; d < downBegin[e + 1]; ++d) *out++ = {down[d], kUp};
    const BoardBuilder::Links& k = links[e];
    for (uint8_t j = 0; j < k.left; ++j) {
      const int32_t t = k.leftOf[j];
      *out++ = {t, holds(links[t].rightOf, links[t].right, e) ? kRight : 0};
    }
    for (uint8_t j = 0; j < k.right; ++j) {
      const int32_t t = k.rightOf[j];
      *out++ = {t, holds(links[t].leftOf, links[t].left, e) ? kLeft : 0};
    }
  }
  touchBegin_[n] = static_cast<int32_t>(touch_.size());

  state_.resize(state0_.size());
  ids_.resize(static_cast<size_t>(n));
  free_.assign(static_cast<size_t>(n) + kSlack, 0);
  order_.clear();
  order_.reserve(static_cast<size_t>(n));
}

void DealPlay::Reset() {
  std::copy(state0_.begin(), state0_.end(), state_.begin());
  std::copy(free0_.begin(), free0_.end(), free_.begin());
  freeCount_ = static_cast<int>(free0_.size());
  order_.clear();
}

int DealPlay::PickFace(int repeatCount) {
  int entries = static_cast<int>(faceCounts_.size());
  if (fullFaces_ >= entries) return -1;
  int k;
  do {
    k = engine::Random::Range(0, entries);
  } while (faceCounts_[k] >= repeatCount);
  if (++faceCounts_[k] >= repeatCount) ++fullFaces_;
  return k;
}

bool DealPlay::PlayNewDeal(const std::vector<int32_t>& faces, int repeatCount) {
  Reset();
  faceCounts_.assign(faces.size(), 0);
  fullFaces_ = repeatCount <= 0 ? static_cast<int>(faces.size()) : 0;
  bool ok = true;
  while (ok && freeCount_ > 0) {
    int k = PickFace(repeatCount);
    if (k < 0) return false;
    ok = Step(faces[k]);
  }
  return ok;
}

bool DealPlay::PlayReshuffle(const std::vector<int32_t>& faces) {
  Reset();
  bool ok = true;
  for (size_t k = 0; k < faces.size() && ok && freeCount_ > 0; ++k) ok = Step(faces[k]);
  return ok;
}

bool DealPlay::Step(int32_t id) {
  const int n = freeCount_;
  if (n == 0) return true;
  if (n == 1) {
    freeCount_ = 0;
    engine::Log::I("可消除的元素不成对 length:{0}", n);
    return false;
  }
  // The first tile is drawn from the whole list, the second from the list without the first;
  // both leave it at once, the others keeping their order.
  const int a = engine::Random::Range(0, n);
  int b = engine::Random::Range(0, n - 1);
  if (b >= a) ++b;
  int32_t* f = free_.data();
  const int32_t first = f[a], second = f[b];
  TakeTwo(f, std::min(a, b), std::max(a, b), n);
  freeCount_ = n - 2;
  for (int32_t t : {first, second}) {
    state_[t] = (state_[t] & ~(kRemoved | kInFree)) | kRemoved;
    ids_[t] = id;
    order_.push_back(t);
  }
  Eliminate(first);
  Eliminate(second);
  return true;
}

void DealPlay::Eliminate(int32_t tile) {
  // Each neighbour is offered to the free list: kept when it is free and neither removed nor
  // listed yet. Written without branches on the outcome, which is as random as the deal.
  uint32_t* state = state_.data();
  int32_t* f = free_.data();
  const Touch* touch = touch_.data();
  int fc = freeCount_;
  for (int32_t k = touchBegin_[tile], end = touchBegin_[tile + 1]; k < end; ++k) {
    const int32_t t = touch[k].tile;
    const uint32_t w = state[t] - touch[k].drop;
    const uint32_t keep = ((w & 0xFF0000FFu) == 0) & (((w & 0x0000FF00u) == 0) | ((w & 0x00FF0000u) == 0));
    state[t] = w | (keep * kInFree);
    f[fc] = t;
    fc += static_cast<int>(keep);
  }
  freeCount_ = fc;
}

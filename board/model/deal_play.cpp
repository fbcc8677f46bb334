#include "board/model/deal_play.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"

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
  board_ = &board;
  const size_t n = board.Counters().size();
  state_.resize(n);
  ids_.resize(n);
  if (free_.size() < n + kSlack) free_.assign(n + kSlack, 0);
  order_.resize(n);
  removed_ = 0;
}

void DealPlay::Reset() {
  const std::vector<uint32_t>& counters = board_->Counters();
  std::copy(counters.begin(), counters.end(), state_.begin());
  const std::vector<int32_t>& free0 = board_->Free();
  for (int32_t t : free0) state_[t] |= kInFree;
  std::copy(free0.begin(), free0.end(), free_.begin());
  freeCount_ = static_cast<int>(free0.size());
  removed_ = 0;
}

bool DealPlay::PlayNewDeal(const std::vector<int32_t>& faces, int repeatCount) {
  Reset();
  const int entries = static_cast<int>(faces.size());
  faceCounts_.assign(faces.size(), 0);
  int fullFaces = repeatCount <= 0 ? entries : 0;
  engine::Random::Stream random = engine::Random::Take();
  bool ok = true;
  while (ok && freeCount_ > 0) {
    // A face whose count is below repeatCount, drawn uniformly.
    if (fullFaces >= entries) {
      ok = false;
      break;
    }
    int k;
    do {
      k = random.Range(0, entries);
    } while (faceCounts_[k] >= repeatCount);
    if (++faceCounts_[k] >= repeatCount) ++fullFaces;
    ok = Step<false>(random, faces[k]);
  }
  engine::Random::Put(random);
  return ok;
}

bool DealPlay::PlayReshuffle(const std::vector<int32_t>& faces) {
  Reset();
  engine::Random::Stream random = engine::Random::Take();
  bool ok = true;
  for (size_t k = 0; k < faces.size() && ok && freeCount_ > 0; ++k) ok = Step<true>(random, faces[k]);
  engine::Random::Put(random);
  return ok;
}

template <bool kKeepOrder>
bool DealPlay::Step(engine::Random::Stream& random, int32_t id) {
  const int n = freeCount_;
  if (n == 0) return true;
  if (n == 1) {
    freeCount_ = 0;
    engine::Log::I("可消除的元素不成对 length:{0}", n);
    return false;
  }
  // The first tile is drawn from the whole list, the second from the list without the first.
  const int a = random.Range(0, n);
  int b = random.Range(0, n - 1);
  int32_t* f = free_.data();
  int32_t first, second;
  if constexpr (kKeepOrder) {
    if (b >= a) ++b;
    first = f[a];
    second = f[b];
    TakeTwo(f, std::min(a, b), std::max(a, b), n);
  } else {
    first = f[a];
    f[a] = f[n - 1];
    second = f[b];
    f[b] = f[n - 2];
  }
  freeCount_ = n - 2;
  uint32_t* state = state_.data();
  state[first] = (state[first] & ~kInFree) | kRemoved;
  state[second] = (state[second] & ~kInFree) | kRemoved;
  ids_[first] = id;
  ids_[second] = id;
  order_[removed_] = first;
  order_[removed_ + 1] = second;
  removed_ += 2;
  Eliminate(first);
  Eliminate(second);
  return true;
}

void DealPlay::Eliminate(int32_t tile) {
  // Each neighbour is offered to the free list: kept when it is free and neither removed nor
  // listed yet. Written without branches on the outcome, which is as random as the deal.
  uint32_t* state = state_.data();
  int32_t* f = free_.data();
  const BoardBuilder::Touch* touch = board_->Touches().data();
  const int32_t* begin = board_->TouchBegin().data();
  int fc = freeCount_;
  for (int32_t k = begin[tile], end = begin[tile + 1]; k < end; ++k) {
    const int32_t t = touch[k].tile;
    const uint32_t w = state[t] - touch[k].drop;
    const uint32_t keep = ((w & 0xFF0000FFu) == 0) & (((w & 0x0000FF00u) == 0) | ((w & 0x00FF0000u) == 0));
    state[t] = w | (keep * kInFree);
    f[fc] = t;
    fc += static_cast<int>(keep);
  }
  freeCount_ = fc;
}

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
  const int entries = static_cast<int>(faces.size());
  faceCounts_.assign(faces.size(), 0);
  int32_t* counts = faceCounts_.data();
  int fullFaces = repeatCount <= 0 ? entries : 0;
  // A face whose count is below repeatCount, drawn uniformly; none when every count is full.
  return Play<false>(false, [&](engine::Random::Stream& random, int32_t& id) {
    if (fullFaces >= entries) return false;
    int k;
    do {
      k = random.Range(0, entries);
    } while (counts[k] >= repeatCount);
    if (++counts[k] >= repeatCount) ++fullFaces;
    id = faces[k];
    return true;
  });
}

bool DealPlay::PlayReshuffle(const std::vector<int32_t>& faces) {
  size_t next = 0;
  return Play<true>(true, [&](engine::Random::Stream&, int32_t& id) {
    if (next == faces.size()) return false;
    id = faces[next++];
    return true;
  });
}

template <bool kKeepOrder, class NextFace>
bool DealPlay::Play(bool whenFacesRunOut, NextFace nextFace) {
  Reset();
  // One function with the arrays and the generator in locals: the attempt is a few hundred
  // short steps, and each would otherwise read them back from memory.
  uint32_t* state = state_.data();
  int32_t* f = free_.data();
  int32_t* ids = ids_.data();
  int32_t* order = order_.data();
  const BoardBuilder::Touch* touch = board_->Touches().data();
  const int32_t* touchBegin = board_->TouchBegin().data();
  int fc = freeCount_;
  int removed = 0;
  engine::Random::Stream random = engine::Random::Take();

  // Each neighbour is offered to the free list: kept when it is free and neither removed nor
  // listed yet. Written without branches on the outcome, which is as random as the deal.
  auto eliminate = [&](int32_t tile) {
    for (int32_t k = touchBegin[tile], end = touchBegin[tile + 1]; k < end; ++k) {
      const int32_t t = touch[k].tile;
      const uint32_t w = state[t] - touch[k].drop;
      const uint32_t keep = ((w & 0xFF0000FFu) == 0) & (((w & 0x0000FF00u) == 0) | ((w & 0x00FF0000u) == 0));
      state[t] = w | (keep * kInFree);
      f[fc] = t;
      fc += static_cast<int>(keep);
    }
  };

  bool ok = true;
  while (fc > 0) {
    int32_t id = 0;
    if (!nextFace(random, id)) {
      ok = whenFacesRunOut;
      break;
    }
    const int n = fc;
    if (n == 1) {
      fc = 0;
      engine::Log::I("可消除的元素不成对 length:{0}", n);
      ok = false;
      break;
    }
    // The first tile is drawn from the whole list, the second from the list without the first.
    const int a = random.Range(0, n);
    int b = random.Range(0, n - 1);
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
    fc = n - 2;
    state[first] = (state[first] & ~kInFree) | kRemoved;
    state[second] = (state[second] & ~kInFree) | kRemoved;
    ids[first] = id;
    ids[second] = id;
    order[removed] = first;
    order[removed + 1] = second;
    removed += 2;
    eliminate(first);
    eliminate(second);
  }
  engine::Random::Put(random);
  freeCount_ = fc;
  removed_ = removed;
  return ok;
}

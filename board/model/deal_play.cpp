#include "board/model/deal_play.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"

void DealPlay::Build(const MahjongBaseDataList& tiles, const BoardBuilder& board) {
  const auto& links = board.TileLinks();
  const auto& downBegin = board.DownBegin();
  const auto& down = board.Down();
  size_t n = tiles.size();
  count0_.assign(3 * n + 1, 0);
  ids0_.resize(n);
  offerBegin_.assign(n + 1, 0);
  offers_.clear();
  offers_.reserve(8 * n);
  const int32_t spare = static_cast<int32_t>(3 * n);
  auto slot = [&](int32_t tile, Decrement what) { return 3 * tile + what; };
  auto holds = [](const int32_t* list, uint8_t count, int32_t tile) {
    for (uint8_t k = 0; k < count; ++k)
      if (list[k] == tile) return true;
    return false;
  };
  for (size_t i = 0; i < n; ++i) {
    const BoardBuilder::Links& e = links[i];
    const int32_t self = static_cast<int32_t>(i);
    count0_[3 * i + Up] = e.up;
    count0_[3 * i + Left] = e.left;
    count0_[3 * i + Right] = e.right;
    ids0_[i] = tiles[i].ID;
    offerBegin_[i] = static_cast<uint32_t>(offers_.size());
    // In the order of the record form: up, down, left, right. The tiles above are left out: a
    // tile is removed only once nothing lies on it, so they are all gone and would be refused.
    for (int32_t d = downBegin[i]; d < downBegin[i + 1]; ++d) {
      const auto& below = links[down[d]];
      offers_.push_back({down[d], holds(below.upOf, below.up, self) ? slot(down[d], Up) : spare});
    }
    for (uint8_t k = 0; k < e.left; ++k) {
      const auto& left = links[e.leftOf[k]];
      offers_.push_back({e.leftOf[k], holds(left.rightOf, left.right, self) ? slot(e.leftOf[k], Right) : spare});
    }
    for (uint8_t k = 0; k < e.right; ++k) {
      const auto& right = links[e.rightOf[k]];
      offers_.push_back({e.rightOf[k], holds(right.leftOf, right.left, self) ? slot(e.rightOf[k], Left) : spare});
    }
  }
  offerBegin_[n] = static_cast<uint32_t>(offers_.size());
  free0_ = board.Free();
}

void DealPlay::Reset() {
  const size_t n = ids0_.size();
  count_ = count0_;
  ids_ = ids0_;
  flags_.assign(n, 0);
  // Room for every tile and one spare slot: Eliminate writes before it knows whether it keeps.
  free_.resize(n + 1);
  std::copy(free0_.begin(), free0_.end(), free_.begin());
  freeCount_ = static_cast<int>(free0_.size());
  order_.clear();
  for (int32_t t : free0_) flags_[t] |= InFree;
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
  fullFaces_ = 0;
  for (int32_t c : faceCounts_)
    if (c >= repeatCount) ++fullFaces_;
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
  int n = freeCount_;
  if (n == 0) return true;
  if (n == 1) {
    freeCount_ = 0;
    engine::Log::I("可消除的元素不成对 length:{0}", n);
    return false;
  }
  auto take = [&](int at) {
    int32_t t = free_[at];
    std::copy(free_.begin() + at + 1, free_.begin() + freeCount_, free_.begin() + at);
    --freeCount_;
    flags_[t] = Removed;
    ids_[t] = id;
    order_.push_back(t);
    return t;
  };
  int32_t first = take(engine::Random::Range(0, n));
  int32_t second = take(engine::Random::Range(0, n - 1));
  Eliminate(first);
  Eliminate(second);
  return true;
}

void DealPlay::Eliminate(int32_t tile) {
  // Without branches on the outcome: which neighbours become free is as random as the deal.
  int32_t* freeList = free_.data();
  uint8_t* count = count_.data();
  uint8_t* flags = flags_.data();
  int fc = freeCount_;
  for (uint32_t o = offerBegin_[tile]; o < offerBegin_[tile + 1]; ++o) {
    const Offer& offer = offers_[o];
    const int32_t t = offer.tile;
    --count[offer.slot];  // the spare slot wraps around harmlessly
    const uint8_t* c = count + 3 * t;
    const int keep = (flags[t] == 0) & (c[Up] == 0) & ((c[Left] == 0) | (c[Right] == 0));
    freeList[fc] = t;
    fc += keep;
    flags[t] = static_cast<uint8_t>(flags[t] | (keep * InFree));
  }
  freeCount_ = fc;
}

void DealPlay::WriteIds(MahjongBaseDataList& tiles) const {
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i].ID = ids_[i];
}

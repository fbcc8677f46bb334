#include "board/model/deal_play.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"

void DealPlay::Build(const MahjongBaseDataList& tiles, const BoardBuilder& board) {
  const auto& links = board.TileLinks();
  const auto& downBegin = board.DownBegin();
  const auto& down = board.Down();
  size_t n = tiles.size();
  up0_.resize(n);
  left0_.resize(n);
  right0_.resize(n);
  ids0_.resize(n);
  offerBegin_.assign(n + 1, 0);
  offers_.clear();
  auto holds = [](const int32_t* list, uint8_t count, int32_t tile) {
    for (uint8_t k = 0; k < count; ++k)
      if (list[k] == tile) return true;
    return false;
  };
  for (size_t i = 0; i < n; ++i) {
    const BoardBuilder::Links& e = links[i];
    const int32_t self = static_cast<int32_t>(i);
    up0_[i] = e.up;
    left0_[i] = e.left;
    right0_[i] = e.right;
    ids0_[i] = tiles[i].ID;
    offerBegin_[i] = static_cast<uint32_t>(offers_.size());
    // In the order of the record form: up, down, left, right.
    for (uint8_t k = 0; k < e.up; ++k) offers_.push_back({e.upOf[k], None});
    for (int32_t d = downBegin[i]; d < downBegin[i + 1]; ++d) {
      const auto& below = links[down[d]];
      offers_.push_back({down[d], holds(below.upOf, below.up, self) ? Up : None});
    }
    for (uint8_t k = 0; k < e.left; ++k) {
      const auto& left = links[e.leftOf[k]];
      offers_.push_back({e.leftOf[k], holds(left.rightOf, left.right, self) ? Right : None});
    }
    for (uint8_t k = 0; k < e.right; ++k) {
      const auto& right = links[e.rightOf[k]];
      offers_.push_back({e.rightOf[k], holds(right.leftOf, right.left, self) ? Left : None});
    }
  }
  offerBegin_[n] = static_cast<uint32_t>(offers_.size());
  free0_ = board.Free();
}

void DealPlay::Reset() {
  up_ = up0_;
  left_ = left0_;
  right_ = right0_;
  ids_ = ids0_;
  flags_.assign(up0_.size(), 0);
  free_ = free0_;
  order_.clear();
  for (int32_t t : free_) flags_[t] |= InFree;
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
  while (ok && !free_.empty()) {
    int k = PickFace(repeatCount);
    if (k < 0) return false;
    ok = Step(faces[k]);
  }
  return ok;
}

bool DealPlay::PlayReshuffle(const std::vector<int32_t>& faces) {
  Reset();
  bool ok = true;
  for (size_t k = 0; k < faces.size() && ok && !free_.empty(); ++k) ok = Step(faces[k]);
  return ok;
}

bool DealPlay::Step(int32_t id) {
  int n = static_cast<int>(free_.size());
  if (n == 0) return true;
  if (n == 1) {
    free_.clear();
    engine::Log::I("可消除的元素不成对 length:{0}", n);
    return false;
  }
  auto take = [&](int at) {
    int32_t t = free_[at];
    free_.erase(free_.begin() + at);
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
  for (uint32_t o = offerBegin_[tile]; o < offerBegin_[tile + 1]; ++o) {
    const Offer& offer = offers_[o];
    int32_t t = offer.tile;
    switch (offer.what) {
      case Up: --up_[t]; break;
      case Left: --left_[t]; break;
      case Right: --right_[t]; break;
      case None: break;
    }
    if (flags_[t]) continue;  // removed or already free
    if (up_[t] == 0 && (left_[t] == 0 || right_[t] == 0)) {
      free_.push_back(t);
      flags_[t] = InFree;
    }
  }
}

void DealPlay::WriteIds(MahjongBaseDataList& tiles) const {
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i].ID = ids_[i];
}

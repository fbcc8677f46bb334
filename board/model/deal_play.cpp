#include "board/model/deal_play.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"

void DealPlay::Build(const MahjongBaseDataList& tiles, const BoardBuilder& board) {
  board_ = &board;
  const auto& links = board.TileLinks();
  size_t n = tiles.size();
  count0_.resize(3 * n);
  ids0_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    count0_[3 * i + Up] = links[i].up;
    count0_[3 * i + Left] = links[i].left;
    count0_[3 * i + Right] = links[i].right;
    ids0_[i] = tiles[i].ID;
  }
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
    const int32_t t = free_[at];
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

// Offers the tile to the free list: kept when it is free and neither removed nor listed yet.
// Written without branches on the outcome, which is as random as the deal.
inline void DealPlay::Offer(int32_t t, int& freeCount) {
  const uint8_t* c = &count_[3 * t];
  const int keep = (flags_[t] == 0) & (c[Up] == 0) & ((c[Left] == 0) | (c[Right] == 0));
  free_[freeCount] = t;
  freeCount += keep;
  flags_[t] = static_cast<uint8_t>(flags_[t] | (keep * InFree));
}

void DealPlay::Eliminate(int32_t tile) {
  // In the order of the record form: the tiles above, below, left and right. The tiles above are
  // left out: a tile is removed only once nothing lies on it, so they are gone and would be
  // refused.
  const auto& links = board_->TileLinks();
  const auto& downBegin = board_->DownBegin();
  const auto& down = board_->Down();
  const BoardBuilder::Links& e = links[tile];
  auto holds = [tile](const int32_t* list, uint8_t count) {
    for (uint8_t k = 0; k < count; ++k)
      if (list[k] == tile) return true;
    return false;
  };
  int fc = freeCount_;
  for (int32_t d = downBegin[tile]; d < downBegin[tile + 1]; ++d) {
    const int32_t t = down[d];
    --count_[3 * t + Up];  // the tiles below always list this one above them
    Offer(t, fc);
  }
  for (uint8_t k = 0; k < e.left; ++k) {
    const int32_t t = e.leftOf[k];
    if (holds(links[t].rightOf, links[t].right)) --count_[3 * t + Right];
    Offer(t, fc);
  }
  for (uint8_t k = 0; k < e.right; ++k) {
    const int32_t t = e.rightOf[k];
    if (holds(links[t].leftOf, links[t].left)) --count_[3 * t + Left];
    Offer(t, fc);
  }
  freeCount_ = fc;
}

void DealPlay::WriteIds(MahjongBaseDataList& tiles) const {
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i].ID = ids_[i];
}

#pragma once
// Internal to the deal: the backwards play on the builder's compact form of the neighbour graph.
//
// The graph of a layout does not change between attempts, only the random choices do, so every
// attempt starts from the builder's counters instead of rebuilding the grid and copying the
// records. A tile's count drops when, and only when, the record form would take the removed tile
// off that list, and neighbours are offered in the order of the record lists.
//
// Two orders of the free list. The reshuffle keeps it as the record form does (a taken tile
// leaves a gap the later entries close up), so the same random sequence gives the same reshuffle
// as the record form. A new deal moves the last entry into the gap instead: the list holds the
// same tiles, so every pair is as likely as before and a deal's chances (attempts, dead ends,
// faces) are those of the record form, but a seed gives another deal.
#include <cstdint>
#include <vector>

#include "board/model/board_builder.h"
#include "engine/random.h"

class DealPlay {
 public:
  // Takes the builder's graph; it must stay in place, unchanged, while the play runs.
  void Build(const BoardBuilder& board);
  // One attempt of a new deal; false at a dead end.
  bool PlayNewDeal(const std::vector<int32_t>& faces, int repeatCount);
  // One attempt of a reshuffle, entry after entry of the face list; false at a dead end.
  bool PlayReshuffle(const std::vector<int32_t>& faces);
  // The face the last attempt gave tile i, or `had` when it did not reach the tile.
  int32_t FaceOf(size_t i, int32_t had) const { return (state_[i] & kRemoved) ? ids_[i] : had; }
  // FaceOf for a loop over the tiles, as a copy that stays in registers.
  struct Faces {
    const uint32_t* state;
    const int32_t* ids;
    int32_t Of(size_t i, int32_t had) const { return (state[i] & kRemoved) ? ids[i] : had; }
  };
  Faces FacesOf() const { return {state_.data(), ids_.data()}; }
  // How many tiles the last attempt removed, and their indices in that order, two by two.
  size_t Removed() const { return static_cast<size_t>(removed_); }
  void CopyRemovalOrder(std::vector<int32_t>& out) const { out.assign(order_.begin(), order_.begin() + removed_); }

 private:
  // The builder's counters word, with the play's flags in bits 24-31.
  static constexpr uint32_t kRemoved = 1u << 24, kInFree = 2u << 24;

  void Reset();
  // One attempt: pairs of free tiles get the faces nextFace(random, id) gives until no tile is
  // free (true), a single one is (a dead end, false) or the faces run out (whenFacesRunOut).
  template <bool kKeepOrder, class NextFace>
  bool Play(bool whenFacesRunOut, NextFace nextFace);

  const BoardBuilder* board_ = nullptr;
  // One attempt.
  std::vector<uint32_t> state_;
  std::vector<int32_t> ids_;
  std::vector<int32_t> free_;  // the first freeCount_ entries, then room to spare
  int freeCount_ = 0;
  std::vector<int32_t> order_;  // the first removed_ entries
  int removed_ = 0;
  std::vector<int32_t> faceCounts_;
};

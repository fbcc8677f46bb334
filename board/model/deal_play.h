#pragma once
// Internal to the deal: the backwards play on a compact copy of the neighbour graph.
//
// The graph of a layout does not change between attempts, only the random choices do, so every
// attempt starts from saved counters over the builder's links instead of rebuilding the grid and
// copying the records. The counters follow the record lists exactly: a tile's count drops when,
// and only when, the record form would take the removed tile off that list, and neighbours are
// offered in the order of the record lists, so the same random sequence gives the same deal as
// the record form.
#include <cstdint>
#include <vector>

#include "board/model/board_builder.h"
#include "board/model/mahjong_solution.h"

class DealPlay {
 public:
  // Takes the builder's graph; nothing to do when it is the graph taken last.
  void Build(const BoardBuilder& board);
  // One attempt of a new deal; false at a dead end.
  bool PlayNewDeal(const std::vector<int32_t>& faces, int repeatCount);
  // One attempt of a reshuffle, entry after entry of the face list; false at a dead end.
  bool PlayReshuffle(const std::vector<int32_t>& faces);
  // The face the last attempt gave tile i, or `had` when it did not reach the tile.
  int32_t FaceOf(size_t i, int32_t had) const { return (state_[i] & kRemoved) ? ids_[i] : had; }
  // Tile indices in the order the last attempt removed them, two by two.
  const std::vector<int32_t>& RemovalOrder() const { return order_; }

 private:
  // One word a tile: the number of tiles on it (bits 0-7), beside it on the left (8-15) and on
  // the right (16-23), and its flags (24-31).
  static constexpr uint32_t kUp = 1, kLeft = 1u << 8, kRight = 1u << 16;
  static constexpr uint32_t kRemoved = 1u << 24, kInFree = 2u << 24;
  // A neighbour a removal offers, and what its counters lose (0 when none of its lists holds the
  // removed tile).
  struct Touch {
    int32_t tile;
    uint32_t drop;
  };

  void Reset();
  bool Step(int32_t id);
  void Eliminate(int32_t tile);
  int PickFace(int repeatCount);

  // The layout, read once.
  bool built_ = false;
  uint64_t generation_ = 0;
  std::vector<uint32_t> state0_;  // the free tiles flagged
  std::vector<int32_t> free0_;
  // The neighbours a removal of tile e offers, in the record form's order:
  // touch_[touchBegin_[e] .. touchBegin_[e + 1]).
  std::vector<int32_t> touchBegin_;
  std::vector<Touch> touch_;
  // One attempt.
  std::vector<uint32_t> state_;
  std::vector<int32_t> ids_;
  std::vector<int32_t> free_;  // the first freeCount_ entries, then room to spare
  int freeCount_ = 0;
  std::vector<int32_t> order_;
  std::vector<int32_t> faceCounts_;
  int fullFaces_ = 0;
};

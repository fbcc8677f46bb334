#pragma once
// Internal to the deal: the backwards play on a compact copy of the neighbour graph.
//
// The graph of a layout does not change between attempts, only the random choices do, so every
// attempt starts from saved counters over the builder's links instead of rebuilding the grid and
// copying the records. The counters follow the record lists exactly: a tile's count drops when,
// and only when, the record form would take the removed tile off that list, and neighbours are
// offered in the order of the record lists, so the same random sequence gives the same deal as
// the record form. The builder must outlive the attempts.
#include <cstdint>
#include <vector>

#include "board/model/board_builder.h"
#include "board/model/mahjong_solution.h"

class DealPlay {
 public:
  // Takes the graph the builder made of the records.
  void Build(const MahjongBaseDataList& tiles, const BoardBuilder& board);
  // One attempt of a new deal; false at a dead end.
  bool PlayNewDeal(const std::vector<int32_t>& faces, int repeatCount);
  // One attempt of a reshuffle, entry after entry of the face list; false at a dead end.
  bool PlayReshuffle(const std::vector<int32_t>& faces);
  // The faces of the last attempt into the records.
  void WriteIds(MahjongBaseDataList& tiles) const;
  // Tile indices in the order the last attempt removed them, two by two.
  const std::vector<int32_t>& RemovalOrder() const { return order_; }

 private:
  // The three counters of tile t are count_[3 t] (up), [3 t + 1] (left), [3 t + 2] (right).
  enum Counter : uint8_t { Up = 0, Left = 1, Right = 2 };
  enum Flag : uint8_t { Removed = 1, InFree = 2 };

  void Reset();
  bool Step(int32_t id);
  void Eliminate(int32_t tile);
  void Offer(int32_t tile, int& freeCount);
  int PickFace(int repeatCount);

  // The layout, read once.
  std::vector<uint8_t> count0_;
  std::vector<int32_t> ids0_;
  const BoardBuilder* board_ = nullptr;
  std::vector<int32_t> free0_;
  // One attempt.
  std::vector<uint8_t> count_, flags_;
  std::vector<int32_t> ids_;
  std::vector<int32_t> free_;  // the first freeCount_ entries
  int freeCount_ = 0;
  std::vector<int32_t> order_;
  std::vector<int32_t> faceCounts_;
  int fullFaces_ = 0;
};

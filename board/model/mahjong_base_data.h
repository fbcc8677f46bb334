#pragma once
// One placed tile while a board is being built, dealt or shuffled, with its four neighbour lists:
// the tiles touching it on the left and right in its layer, the tiles lying on it (layer above) and
// the tiles it lies on (layer below).
//
// Identity: two records are the same tile when their CurRC is the same object and their layers
// are equal. Each record owns its CurRC, so a copy is a different tile with equal coordinates.
// Links point at other records and own nothing; copy a whole list with MahjongBaseDataList, which
// moves the links over to the copies.
#include <cstdint>

#include "board/model/near_list.h"
#include "board/model/row_col.h"

struct MahjongBaseData {
  // Written out so that a new record is not zero-filled first (the deal makes many).
  MahjongBaseData() {}
  // A tile with these fields and no links yet, each field written once.
  MahjongBaseData(int32_t id, int32_t layer, int32_t order, bool lock, int32_t row, int32_t col)
      : ID(id), LayerIndex(layer), OrderInLayer(order), IsNeedLock(lock), CurRC(row, col) {}
  // The same with its four lists.
  MahjongBaseData(int32_t id, int32_t layer, int32_t order, bool lock, int32_t row, int32_t col,
                  const NearList::Four& left, const NearList::Four& right, const NearList::Four& up,
                  const NearList::Four& down)
      : ID(id), LayerIndex(layer), OrderInLayer(order), IsNeedLock(lock), CurRC(row, col), NearLeft(left),
        NearRight(right), NearUp(up), NearDown(down) {}

  int32_t ID = 0;  // face id; 0 until dealt
  int32_t LayerIndex = 0;  // 0 is the bottom layer
  int32_t OrderInLayer = 0;
  bool IsNeedLock = true;  // whether the blocking rule applies in play
  RowCol CurRC;
  NearList NearLeft;
  NearList NearRight;
  NearList NearUp;
  NearList NearDown;

  bool IsSameTile(const MahjongBaseData& other) const {
    return &CurRC == &other.CurRC && LayerIndex == other.LayerIndex;
  }

  // Appends data unless it is null or the list already holds the same tile.
  static void SetNear(NearList& list, MahjongBaseData* data);
  void SetNearLeft(MahjongBaseData* data) { SetNear(NearLeft, data); }
  void SetNearRight(MahjongBaseData* data) { SetNear(NearRight, data); }
  void SetNearUp(MahjongBaseData* data) { SetNear(NearUp, data); }
  void SetNearDown(MahjongBaseData* data) { SetNear(NearDown, data); }
  // Remove the first occurrence of that object.
  void ClearNearLeft(const MahjongBaseData* data) { NearLeft.RemoveFirst(data); }
  void ClearNearRight(const MahjongBaseData* data) { NearRight.RemoveFirst(data); }
  void ClearNearUp(const MahjongBaseData* data) { NearUp.RemoveFirst(data); }
  void ClearNearDown(const MahjongBaseData* data) { NearDown.RemoveFirst(data); }

  // The deal's free rule: nothing on it and at least one side open. NearDown and IsNeedLock play
  // no part.
  bool isCanSelect() const { return NearUp.empty() && (NearLeft.empty() || NearRight.empty()); }
  // The free rule in play: always free without the blocking rule, otherwise the deal's rule.
  // (A tile that is being removed is never free; the board knows that, not the record.)
  bool IsFreeInPlay() const { return !IsNeedLock || isCanSelect(); }

  void SetID(int32_t id) { ID = id; }
  void SetNeedLock(bool lock) { IsNeedLock = lock; }
  void SetOrderInLayer(int32_t order) { OrderInLayer = order; }
  void SetLayerIndex(int32_t layer) { LayerIndex = layer; }

  // One info line "ID:.., Layer:.., IsNeedLock:.., Row:.., Col:.." and a line of slashes.
  void Dump() const;
  // The tile's own fields; its links are not part of a document.
  void Map(engine::JsonMapper& m);
};

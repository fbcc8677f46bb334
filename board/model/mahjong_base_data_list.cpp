/*
 * Keeps the links between tiles right when their records get new addresses. A copy or a growth
 * first puts the records into new storage, then Relink turns each link into the old storage into
 * the same position of the new one.
 */
#include "board/model/mahjong_base_data_list.h"

#include <cstdint>
#include <functional>

MahjongBaseDataList::MahjongBaseDataList(const MahjongBaseDataList& other) : items_(other.items_) {
  Relink(other.items_.data(), other.items_.size());
}

MahjongBaseDataList& MahjongBaseDataList::operator=(const MahjongBaseDataList& other) {
  if (this == &other) return *this;
  items_ = other.items_;
  Relink(other.items_.data(), other.items_.size());
  return *this;
}

void MahjongBaseDataList::reserve(size_t n) {
  if (n <= items_.capacity()) return;
  std::vector<MahjongBaseData> bigger;
  bigger.reserve(n);
  // Base and count are noted first, because the move assignment below gives up the old storage.
  const MahjongBaseData* oldBase = items_.data();
  size_t count = items_.size();
  for (auto& item : items_) bigger.push_back(std::move(item));
  items_ = std::move(bigger);
  Relink(oldBase, count);
}

MahjongBaseData& MahjongBaseDataList::Add(const MahjongBaseData& record) {
  if (items_.size() == items_.capacity()) {
    // The record may be one of the list's own, which growing moves (and relinks).
    int own = IndexOf(&record);
    // Room goes 16, 32, 64 and so on, so relinking the whole list stays rare.
    reserve(items_.empty() ? 16 : items_.size() * 2);
    items_.push_back(own >= 0 ? items_[static_cast<size_t>(own)] : record);
    return items_.back();
  }
  items_.push_back(record);
  return items_.back();
}

void MahjongBaseDataList::Grow() { reserve(items_.empty() ? 16 : items_.size() * 2); }

int MahjongBaseDataList::IndexOf(const MahjongBaseData* record) const {
  // std::less gives a total order over unrelated pointers.
  std::less<const MahjongBaseData*> less;
  const MahjongBaseData* first = items_.data();
  if (less(record, first) || !less(record, first + items_.size())) return -1;
  return static_cast<int>(record - first);
}

// A link to the fourth old record becomes base + 3. Null and links to records outside the old
// range fail the range test and stay as they are.
void MahjongBaseDataList::Relink(const MahjongBaseData* oldBase, size_t count) {
  if (count == 0) return;
  // Compared as addresses: the old storage may already be gone.
  const uintptr_t from = reinterpret_cast<uintptr_t>(oldBase);
  const uintptr_t to = from + count * sizeof(MahjongBaseData);
  MahjongBaseData* base = items_.data();
  auto move = [&](NearList& list) {
    for (MahjongBaseData*& p : list) {
      uintptr_t at = reinterpret_cast<uintptr_t>(p);
      if (at < from || at >= to) continue;
      p = base + (at - from) / sizeof(MahjongBaseData);
    }
  };
  for (auto& item : items_) {
    move(item.NearLeft);
    move(item.NearRight);
    move(item.NearUp);
    move(item.NearDown);
  }
}

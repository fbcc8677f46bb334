#pragma once
// A list of placed tiles that owns its records. Copying the list copies every record and moves the
// links that point inside the list over to the copies, so the copy is a graph of its own (links to
// records outside the list stay as they are). Moving keeps every record where it is. Growing the
// list keeps its links right as well; links from other lists into this one do not survive growth.
#include <cstddef>
#include <utility>
#include <vector>

#include "board/model/mahjong_base_data.h"

class MahjongBaseDataList {
 public:
  MahjongBaseDataList() = default;
  MahjongBaseDataList(const MahjongBaseDataList& other);
  MahjongBaseDataList& operator=(const MahjongBaseDataList& other);
  MahjongBaseDataList(MahjongBaseDataList&&) noexcept = default;
  MahjongBaseDataList& operator=(MahjongBaseDataList&&) noexcept = default;

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  MahjongBaseData& operator[](size_t i) { return items_[i]; }
  const MahjongBaseData& operator[](size_t i) const { return items_[i]; }
  MahjongBaseData& back() { return items_.back(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void clear() { items_.clear(); }
  void reserve(size_t n);
  // Where record i is or will be while the list grows within what was reserved: links may point
  // at records still to be added.
  const MahjongBaseData* Slots() const { return items_.data(); }
  // Appends a record and returns it.
  MahjongBaseData& Add(const MahjongBaseData& record);
  // Appends a new record made from the arguments (none: a default one) and returns it.
  template <class... Args>
  MahjongBaseData& Emplace(Args&&... args) {
    if (items_.size() == items_.capacity()) Grow();
    return items_.emplace_back(std::forward<Args>(args)...);
  }
  // Position of the record in the list, or -1 when it is not one of the list's own.
  int IndexOf(const MahjongBaseData* record) const;

 private:
  // Room for more records, links kept.
  void Grow();
  // Points the links that led into [oldBase, oldBase + count) at the same positions of items_.
  void Relink(const MahjongBaseData* oldBase, size_t count);

  std::vector<MahjongBaseData> items_;
};

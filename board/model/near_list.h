#pragma once
// A neighbour list of a placed tile: non-owning links, in the order they were found. A tile has at
// most two side neighbours and four tiles above or below it on a regular map, so four links live
// inside the list; more spill into the heap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct MahjongBaseData;

class NearList {
 public:
  NearList() = default;
  // The entries of a list made whole, as a new record's lists are: the first count of four
  // links (count at most four; the others are not part of the list).
  struct Four {
    MahjongBaseData* link[4];
    uint32_t count;
  };
  explicit NearList(const Four& four)
      : inline_{four.link[0], four.link[1], four.link[2], four.link[3]}, size_(four.count) {}
  NearList(const NearList& other) { *this = other; }
  NearList& operator=(const NearList& other) {
    if (this == &other) return *this;
    size_ = other.size_;
    if (other.heap_) {
      heap_ = std::make_unique<std::vector<MahjongBaseData*>>(*other.heap_);
    } else {
      heap_.reset();
      for (uint32_t i = 0; i < size_; ++i) inline_[i] = other.inline_[i];
    }
    return *this;
  }
  // The source is left empty: its count must not outlive the heap entries it gave away.
  NearList(NearList&& other) noexcept { *this = std::move(other); }
  NearList& operator=(NearList&& other) noexcept {
    if (this == &other) return *this;
    size_ = other.size_;
    heap_ = std::move(other.heap_);
    if (!heap_)
      for (uint32_t i = 0; i < size_; ++i) inline_[i] = other.inline_[i];
    other.size_ = 0;
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  MahjongBaseData* operator[](size_t i) const { return data()[i]; }
  MahjongBaseData* const* begin() const { return data(); }
  MahjongBaseData* const* end() const { return data() + size_; }
  MahjongBaseData** begin() { return data(); }
  MahjongBaseData** end() { return data() + size_; }

  void push_back(MahjongBaseData* p) {
    if (!heap_) {
      if (size_ < kInline) {
        inline_[size_++] = p;
        return;
      }
      heap_ = std::make_unique<std::vector<MahjongBaseData*>>(inline_, inline_ + size_);
    }
    heap_->push_back(p);
    ++size_;
  }
  // Replaces the entries with base + index for each of the count indices (a template only so that
  // the record type may be incomplete here).
  template <class Record>
  void Assign(Record* base, const int32_t* index, uint32_t count) {
    if (count <= kInline) {
      heap_.reset();
      for (uint32_t i = 0; i < count; ++i) inline_[i] = base + index[i];
      size_ = count;
      return;
    }
    clear();
    for (uint32_t i = 0; i < count; ++i) push_back(base + index[i]);
  }
  // For a list that holds no heap storage: the entries become base + offset[j] bytes for the
  // first count of the four offsets (count at most four). All four slots are written, the ones
  // past count from whatever the offsets hold there: they are not part of the list.
  void AssignFour(char* base, const int64_t* offset, uint32_t count) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(base);
    for (uint32_t i = 0; i < kInline; ++i)
      inline_[i] = reinterpret_cast<MahjongBaseData*>(at + static_cast<uintptr_t>(offset[i]));
    size_ = count;
  }
  // Removes the first entry equal to p; false when there is none.
  bool RemoveFirst(const MahjongBaseData* p) {
    MahjongBaseData** d = data();
    for (uint32_t i = 0; i < size_; ++i) {
      if (d[i] != p) continue;
      for (uint32_t j = i + 1; j < size_; ++j) d[j - 1] = d[j];
      --size_;
      if (heap_) heap_->pop_back();
      return true;
    }
    return false;
  }
  bool Contains(const MahjongBaseData* p) const {
    for (MahjongBaseData* q : *this)
      if (q == p) return true;
    return false;
  }
  void clear() {
    size_ = 0;
    heap_.reset();
  }

 private:
  static constexpr uint32_t kInline = 4;
  MahjongBaseData** data() { return heap_ ? heap_->data() : inline_; }
  MahjongBaseData* const* data() const { return heap_ ? heap_->data() : inline_; }

  MahjongBaseData* inline_[kInline];  // the first size_ entries are set while heap_ is empty
  uint32_t size_ = 0;
  std::unique_ptr<std::vector<MahjongBaseData*>> heap_;  // all entries once there are more than four
};

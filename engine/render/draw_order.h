#pragma once
// The order in which world renderers are drawn (and which collider is "on top").
// A renderer's key is the path of sorting groups above it, outermost first, each as (order, z of its
// node), ending with the renderer's own (order in layer, z). Keys compare level by level: lower order
// first, then farther z (larger z: the camera looks along +z), then creation order. Whatever is drawn
// later is on top.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Node;

struct DrawKey {
  struct Level {
    int order = 0;
    float z = 0;
    uint64_t serial = 0;  // tie-break: the group or renderer made first is drawn first
  };
  // The levels, outermost first. A few are kept in place (keys are made for every renderer every
  // frame, and nesting rarely goes deeper); deeper paths continue in `more`.
  class Levels {
   public:
    static constexpr size_t kInPlace = 4;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Level& operator[](size_t i) const { return i < kInPlace ? inPlace_[i] : more_[i - kInPlace]; }
    Level& operator[](size_t i) { return i < kInPlace ? inPlace_[i] : more_[i - kInPlace]; }
    void push_back(const Level& level) {
      if (count_ < kInPlace) inPlace_[count_] = level;
      else more_.push_back(level);
      ++count_;
    }
    void Reverse() {
      for (size_t i = 0, j = count_; i + 1 < j; ++i, --j) std::swap((*this)[i], (*this)[j - 1]);
    }

   private:
    Level inPlace_[kInPlace];
    std::vector<Level> more_;
    size_t count_ = 0;
  };
  Levels levels;
};

// `serial` identifies the renderer itself (e.g. its creation number).
DrawKey MakeDrawKey(const Node& node, int orderInLayer, uint64_t serial);
// True when `a` is drawn before `b`.
bool DrawsBefore(const DrawKey& a, const DrawKey& b);

// A number per object in creation order, for tie-breaks.
uint64_t NextRenderSerial();

}  // namespace engine

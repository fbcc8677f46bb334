#pragma once
// Weak handles to scene objects. Anything that animates or schedules work on a node or component
// (tweens, routines, timers, listeners) holds a Handle and asks Get() before each use: it returns
// null once the object has been destroyed, so the holder can stop quietly instead of touching freed
// memory. Nodes and components own a Liveness block shared with their handles.
#include <memory>

namespace engine {

class Node;
class Component;

namespace detail {
struct Liveness {
  bool alive = true;
};
}  // namespace detail

template <class T>
class Handle {
 public:
  Handle() = default;
  // T must be a Node or a Component (anything with LivenessToken()); null gives an empty handle.
  Handle(T* object) : ptr_(object) {  // NOLINT: implicit on purpose, `Handle<Node> h = node;`
    if (object) life_ = object->LivenessToken();
  }
  // Null once the object is destroyed (or for an empty handle).
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when the handle was given an object that is gone now (false for an empty handle).
  bool Expired() const { return life_ && !life_->alive; }
  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }
  // Same object (both may be gone).
  bool operator==(const Handle& o) const { return ptr_ == o.ptr_ && life_ == o.life_; }

 private:
  std::shared_ptr<const detail::Liveness> life_;
  T* ptr_ = nullptr;
};

using NodeHandle = Handle<Node>;

}  // namespace engine

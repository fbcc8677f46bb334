#pragma once
// A list of callbacks a control invokes (a button's click, a toggle's new value). Listeners added or
// removed while it is being invoked take effect from the next invocation. A listener keeps its own
// state between calls (a mutable lambda counts on).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener f) {
    listeners_.push_back({++lastId_, std::make_shared<Listener>(std::move(f))});
    return lastId_;
  }
  void RemoveListener(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (const Entry& e : copy) (*e.f)(args...);
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> f;  // shared, so the snapshot taken by Invoke calls the same object
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace engine

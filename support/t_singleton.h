#pragma once
// A plain object of which one instance is made on first use, with its default constructor, under
// the class's own lock (double-checked: two threads asking at once get the same instance). The
// instance is stored first and then OnSingletonInit runs, as in ResetInstance.
// ResetInstance() replaces the instance without the lock; the replaced object is kept alive until
// the program ends, so references taken earlier stay valid.
//
//   class AssetTable : public TSingleton<AssetTable> { public: void OnSingletonInit() override; };
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "support/i_singleton.h"

template <class T>
class TSingleton : public ISingleton {
 public:
  static T& Instance() {
    T* p = m_Instance.load(std::memory_order_acquire);
    if (!p) {
      std::lock_guard<std::mutex> lock(s_lock);
      p = m_Instance.load(std::memory_order_relaxed);
      if (!p) {
        // Stored before OnSingletonInit, so that an initialisation that reaches Instance() gets
        // this object instead of waiting on the lock it already holds.
        p = Keep(std::make_unique<T>());
        m_Instance.store(p, std::memory_order_release);
        p->OnSingletonInit();
      }
    }
    return *p;
  }

  static T& ResetInstance() {
    T* p = Keep(std::make_unique<T>());
    m_Instance.store(p, std::memory_order_release);
    p->OnSingletonInit();
    return *p;
  }

  void OnSingletonInit() override {}

 protected:
  static inline std::atomic<T*> m_Instance{nullptr};
  static inline std::mutex s_lock;

 private:
  static T* Keep(std::unique_ptr<T> made) {
    static std::mutex keptLock;
    static std::vector<std::unique_ptr<T>> kept;
    std::lock_guard<std::mutex> lock(keptLock);
    kept.push_back(std::move(made));
    return kept.back().get();
  }
};

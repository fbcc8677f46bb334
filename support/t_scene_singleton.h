#pragma once
// A scene component of which one instance is made on first use (see support/scene_singleton.h for
// where it is made). Instance() creates under the class's own lock with a double check, so two
// threads asking at once get the same instance; the first call must come from the main thread,
// since scene nodes are only made there.
//
//   class ResManager : public TSceneSingleton<ResManager> { ... };
//   ResManager* m = ResManager::Instance();   // null once the application began to quit
#include <atomic>
#include <mutex>

#include "engine/handle.h"
#include "support/i_singleton.h"
#include "support/scene_singleton.h"

template <class T>
class TSceneSingleton : public DAdodaDuda::SceneSingleton, public ISingleton {
 public:
  static T* Instance() {
    if (T* p = Alive()) return p;
    std::lock_guard<std::mutex> lock(s_lock);
    if (T* p = Alive()) return p;
    T* made = DAdodaDuda::SceneSingleton::CreateSceneSingleton<T>();
    s_handle = engine::Handle<engine::Component>(made);
    m_Instance.store(made, std::memory_order_release);
    return made;
  }

  void OnSingletonInit() override {}

 private:
  // The published instance while its component lives.
  static T* Alive() {
    T* p = m_Instance.load(std::memory_order_acquire);
    return p && s_handle.Get() ? p : nullptr;
  }

  static inline std::atomic<T*> m_Instance{nullptr};
  static inline engine::Handle<engine::Component> s_handle;
  static inline std::mutex s_lock;
};

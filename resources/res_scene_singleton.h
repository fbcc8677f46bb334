#pragma once
// The scene singleton of the resource service's components (the resource manager and the two
// downloaders). The same rules as the game's TSceneSingleton, kept here because this library sits
// below the game's: the first T in the current scene, else a new T on a new node
// "Singleton of <kSingletonName>"; OnSingletonInit() on the result; none once the application began
// to quit or without a current scene. Creation takes the class's lock with a double check.
#include <atomic>
#include <mutex>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "support/i_singleton.h"
#include "support/scene_singleton.h"

template <class T>
class ResSceneSingleton : public DAdodaDuda::SceneSingleton, public ISingleton {
 public:
  static T* Instance() {
    if (T* p = Alive()) return p;
    std::lock_guard<std::mutex> lock(s_lock);
    if (T* p = Alive()) return p;
    T* made = Create();
    s_handle = engine::Handle<engine::Component>(made);
    m_Instance.store(made, std::memory_order_release);
    return made;
  }
  // The live instance, without creating one.
  static T* Existing() { return Alive(); }

  void OnSingletonInit() override {}

 private:
  static T* Create() {
    if (DAdodaDuda::SceneSingleton::isApplicationQuit()) return nullptr;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    T* result = scene->FindComponentOfType<T>(true);
    if (!result) {
      engine::Node* node = scene->CreateNode(std::string("Singleton of ") + T::kSingletonName);
      result = node->AddComponent<T>();
    }
    if (result) result->OnSingletonInit();
    return result;
  }
  static T* Alive() {
    T* p = m_Instance.load(std::memory_order_acquire);
    return p && s_handle.Get() ? p : nullptr;
  }

  static inline std::atomic<T*> m_Instance{nullptr};
  static inline engine::Handle<engine::Component> s_handle;
  static inline std::mutex s_lock;
};

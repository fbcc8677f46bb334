#pragma once
// Base of scene components of which one instance exists, reached through ShareInstance(). The
// first component of type T that is created becomes the instance; the node of any later one is
// destroyed (at the end of the frame; its OnSingletonInit still runs, as every creation step's
// does). ShareInstance() makes a node named after T with a T component when there is none.
//
//   class QZAudio : public QZSingleton<QZAudio> {
//    public:
//     QZAudio() { isPersistant = true; }   // set before the creation step runs
//     void OnSingletonInit() override;
//   };
//
// Contract: a derived class that overrides Awake or OnDestroy calls the base version.
#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "support/scene_object_helper.h"
#include "support/type_name.h"

template <class T>
class QZSingleton : public engine::Component {
 public:
  // The instance survives scene changes.
  bool isPersistant = false;

  // The instance; made on a new node in the current scene when there is none (null without a scene).
  static T* ShareInstance() {
    if (!Instance) {
      engine::Scene* scene = engine::Scene::Current();
      if (!scene) return nullptr;
      engine::Log::I("Instance ~~ {0}", engine::Time::RealTimeSinceStart());
      engine::Node* node = scene->CreateNode(TypeNameOf<T>());
      node->AddComponent<T>();  // its creation step makes it the instance
    }
    return Instance;
  }
  static bool HasInstance() { return Instance != nullptr; }
  // Set once an instance has been destroyed.
  static bool OnDestoryCalled() { return _OnDestory; }

  void Awake() override {
    InstantiationCheck();
    OnSingletonInit();
  }
  void OnDestroy() override {
    engine::Log::I("{0} destroyed", TypeNameOf<T>());
    _OnDestory = true;
    if (Instance == this) Instance = nullptr;
  }
  virtual void OnSingletonInit() {}

 private:
  void InstantiationCheck() {
    T* self = static_cast<T*>(this);
    if (!Instance) {
      Instance = self;
      GetNode().SetName(TypeNameOf<T>());
      if (isPersistant) SceneObjectHelper::DontDestroyOnLoad(GetNode());
    } else if (Instance != self) {
      engine::Destroy(&GetNode());
    } else if (isPersistant) {
      SceneObjectHelper::DontDestroyOnLoad(GetNode());
    }
  }

  static inline T* Instance = nullptr;
  static inline bool _OnDestory = false;
};

#pragma once
// Scene singletons made on demand: SceneSingleton is the base component of TSceneSingleton
// (support/t_scene_singleton.h) and holds the creation rules.
//
// A singleton class names the node that must carry it by declaring
//   static constexpr TSceneSingletonAttribute SingletonAttribute{"A/B"};
// (a base class's declaration counts too). Without it the component goes on a new node
// "Singleton of <class name>".
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/scene_object_helper.h"
#include "support/type_name.h"

struct TSceneSingletonAttribute {
  constexpr explicit TSceneSingletonAttribute(std::string_view relativePath) : m_AbsolutePath(relativePath) {}
  constexpr std::string_view AbsolutePath() const { return m_AbsolutePath; }

 private:
  std::string_view m_AbsolutePath;
};

template <class T>
concept HasSceneSingletonAttribute = requires {
  { T::SingletonAttribute.AbsolutePath() } -> std::convertible_to<std::string_view>;
};

namespace DAdodaDuda {

class SceneSingleton : public engine::Component {
 public:
  // Once set, no new singleton component is made.
  static bool isApplicationQuit() { return m_IsApplicationQuit; }
  static void setApplicationQuit(bool quit) { m_IsApplicationQuit = quit; }

  virtual void OnSingletonInit() {}

  // Null after the application began to quit or without a current scene. Otherwise the first T in
  // the scene, else a new T on the node its attribute names, else on a new node "Singleton of <T>";
  // the result gets OnSingletonInit().
  template <class T>
  static T* CreateSceneSingleton() {
    if (m_IsApplicationQuit) return nullptr;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    T* result = scene->FindComponentOfType<T>(true);
    if (!result) {
      if constexpr (HasSceneSingletonAttribute<T>) {
        result = CreateComponentOnNode<T>(std::string(T::SingletonAttribute.AbsolutePath()), true);
      } else {
        engine::Node* node = scene->CreateNode("Singleton of " + TypeNameOf<T>());
        SceneObjectHelper::DontDestroyOnLoad(*node);
        result = node->AddComponent<T>();
      }
    }
    if (result) result->OnSingletonInit();
    return result;
  }

  // A new T on the node at path (found or built); on a new node "Singleton of <T>" when the path
  // gives none. Null without a current scene.
  template <class T>
  static T* CreateComponentOnNode(const std::string& path, bool dontDestroy) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    engine::Node* node = SceneObjectHelper::FindNode(*scene, path, true, dontDestroy);
    if (!node) {
      node = scene->CreateNode("Singleton of " + TypeNameOf<T>());
      if (dontDestroy) SceneObjectHelper::DontDestroyOnLoad(*node);
    }
    return node->AddComponent<T>();
  }

 private:
  static inline bool m_IsApplicationQuit = false;
};

}  // namespace DAdodaDuda

/*
 * Holds one instance in a function-local static, made on first use, and finds or creates the scene
 * node "Main" through a handle.
 */
#include "support/main_component_manger.h"

#include "engine/scene.h"
#include "support/scene_object_helper.h"

namespace {
std::unique_ptr<MainComponentManger>& Slot() {
  static std::unique_ptr<MainComponentManger> instance;
  return instance;
}
}  // namespace

MainComponentManger& MainComponentManger::SharedInstance() {
  if (!Slot()) CreateInstance();
  return *Slot();
}

void MainComponentManger::CreateInstance() {
  if (Slot()) return;
  Slot() = std::make_unique<MainComponentManger>();
  // Takes the node early. Without a current scene this yields null, and AddMainComponent tries
  // again on its next call.
  Slot()->MainNode();
}

void MainComponentManger::Dispose() { Slot().reset(); }

bool MainComponentManger::HasInstance() { return Slot() != nullptr; }

engine::Node* MainComponentManger::MainNode() {
  // A handle that still resolves skips the search by name.
  if (engine::Node* node = main_.Get()) return node;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  engine::Node* node = SceneObjectHelper::FindNode(*scene, "Main", false, false);
  if (!node) {
    node = scene->CreateNode("Main");
    SceneObjectHelper::DontDestroyOnLoad(*node);
  }
  main_ = node;
  return node;
}

#pragma once
// Shared components on the scene's node "Main" (made, and marked to survive scene changes, when the
// scene has none).
#include <memory>

#include "engine/handle.h"
#include "engine/node.h"

class MainComponentManger {
 public:
  // The node carrying the shared components (null without a scene).
  engine::Node* main() const { return main_.Get(); }

  static MainComponentManger& SharedInstance();
  // Makes the instance unless one exists.
  static void CreateInstance();
  // Forgets the instance; the "Main" node stays.
  static void Dispose();
  static bool HasInstance();

  // The T component of "Main", added first if it has none. Null without a scene.
  template <class T>
  T* AddMainComponent() {
    engine::Node* node = MainNode();
    if (!node) return nullptr;
    if (T* existing = node->GetComponent<T>()) return existing;
    return node->AddComponent<T>();
  }

 private:
  // "Main", looked up again (or made) when the one taken before is gone.
  engine::Node* MainNode();
  engine::NodeHandle main_;
};

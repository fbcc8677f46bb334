#pragma once
// Finding and building scene nodes by path, and the mark of nodes that are meant to survive scene
// changes. The engine runs one scene per program, so the mark is only recorded: a loader that
// switches scenes keeps the marked nodes.
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

class SceneObjectHelper {
 public:
  // The node at path ("A/B/C") in the current scene. The first part is looked up among all nodes
  // of the scene, each later part among the children of the node before. A missing part is built
  // when build is true (at the top for the first part, which is then marked to survive scene
  // changes when dontDestroy is true); otherwise the result is null and nothing changes. An empty
  // path, or no current scene, gives null.
  static engine::Node* FindNode(const std::string& path, bool build, bool dontDestroy);
  static engine::Node* FindNode(engine::Scene& scene, const std::string& path, bool build, bool dontDestroy);

  static void DontDestroyOnLoad(engine::Node& node);
  static bool IsDontDestroyOnLoad(const engine::Node& node);
};

/*
 * Resolves a path one part at a time, and keeps a program-wide list of handles to the nodes marked
 * as survivors. Once a part has to be built, the parts after it are built beneath it too. The walk
 * marks a top node only when it has just created it; a node that was found keeps its current mark.
 */
#include "support/scene_object_helper.h"

#include <vector>

#include "engine/handle.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

std::vector<engine::NodeHandle>& Survivors() {
  static std::vector<engine::NodeHandle> survivors;
  return survivors;
}

// Empty parts are kept: "A//B" gives "A", "", "B", and a trailing slash adds a final "". Such a
// part is looked up, or built, under an empty name.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Depth-first among the nodes below the scene's root (the root itself is not a scene node).
engine::Node* FindAnywhere(engine::Scene& scene, const std::string& name) {
  engine::Node& root = scene.Root();
  for (int i = 0; i < root.ChildCount(); ++i)
    if (engine::Node* n = root.GetChild(i)->FindInDescendants(name)) return n;
  return nullptr;
}

}  // namespace

engine::Node* SceneObjectHelper::FindNode(const std::string& path, bool build, bool dontDestroy) {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  return FindNode(*scene, path, build, dontDestroy);
}

engine::Node* SceneObjectHelper::FindNode(engine::Scene& scene, const std::string& path, bool build,
                                          bool dontDestroy) {
  if (path.empty()) return nullptr;
  const std::vector<std::string> parts = SplitPath(path);
  // Without building, a miss returns before anything was made, so it changes nothing.
  engine::Node* node = nullptr;
  for (size_t i = 0; i < parts.size(); ++i) {
    engine::Node* found = i == 0 ? FindAnywhere(scene, parts[i]) : node->FindChild(parts[i]);
    if (!found) {
      if (!build) return nullptr;
      found = i == 0 ? scene.CreateNode(parts[i]) : node->CreateChild(parts[i]);
      if (i == 0 && dontDestroy) DontDestroyOnLoad(*found);
    }
    node = found;
  }
  return node;
}

void SceneObjectHelper::DontDestroyOnLoad(engine::Node& node) {
  auto& survivors = Survivors();
  // Handles of destroyed nodes are dropped first, so the list does not keep growing as marked
  // nodes come and go. The check after it keeps a node from being listed twice.
  std::erase_if(survivors, [](const engine::NodeHandle& h) { return !h; });
  if (!IsDontDestroyOnLoad(node)) survivors.emplace_back(&node);
}

bool SceneObjectHelper::IsDontDestroyOnLoad(const engine::Node& node) {
  for (const auto& h : Survivors())
    if (h.Get() == &node) return true;
  return false;
}

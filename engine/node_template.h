#pragma once
// Templates: a template is a function that builds a fresh, detached node subtree for a scene
// ("a copy of the template"). Pools and screens call it; nothing copies nodes field by field.
//
//   engine::NodeTemplate tile = [](engine::Scene& s) {
//     auto n = s.NewDetachedNode("Tile");
//     n->AddComponent<TileView>();
//     return n;
//   };
//   engine::Node* t = engine::Instantiate(tile, *board);
#include <functional>
#include <memory>

namespace engine {

class Node;
class Scene;

using NodeTemplate = std::function<std::unique_ptr<Node>(Scene&)>;

// Builds a copy under `parent` (kept at its local position) and returns it; the subtree's
// components get OnEnable there if it is active. Null (and an error line) when the template is
// empty or builds nothing.
Node* Instantiate(const NodeTemplate& tmpl, Node& parent);
// The same at the top of the scene.
Node* Instantiate(const NodeTemplate& tmpl, Scene& scene);

}  // namespace engine

/*
 * Runs a template to build a detached subtree and only then adopts it, so activation happens once
 * the subtree is complete.
 */
#include "engine/node_template.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

Node* Instantiate(const NodeTemplate& tmpl, Node& parent) {
  if (!tmpl) {
    Log::E("Instantiate: empty template under {0}", parent.Name());
    return nullptr;
  }
  std::unique_ptr<Node> copy = tmpl(parent.GetScene());
  if (!copy) {
    Log::E("Instantiate: the template built nothing under {0}", parent.Name());
    return nullptr;
  }
  // Null also comes back when AddChild refuses the node, for example one from another scene.
  return parent.AddChild(std::move(copy));
}

Node* Instantiate(const NodeTemplate& tmpl, Scene& scene) { return Instantiate(tmpl, scene.Root()); }

}  // namespace engine

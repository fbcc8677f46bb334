/*
 * Walks from the node to the root; a disabled group is skipped and blocks nothing.
 */
#include "engine/ui/canvas_group.h"

namespace engine {

bool CanvasGroup::InteractableAt(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent())
    if (auto* g = n->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable) return false;
  return true;
}

}  // namespace engine

#pragma once
// Settings for a whole interface subtree: an alpha multiplied into everything drawn below it, and
// whether the elements below catch the pointer and accept input.
#include "engine/color_holder.h"
#include "engine/component.h"

namespace engine {

// As a colour holder it fades: the alpha is the colour's alpha.
class CanvasGroup : public Component, public ColorHolder {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;

  Color GetColor() const override { return {1, 1, 1, alpha}; }
  void SetColor(Color c) override { alpha = c.a; }
  // False when this node or a parent has a group that is not interactable.
  static bool InteractableAt(const Node& node);
};

}  // namespace engine

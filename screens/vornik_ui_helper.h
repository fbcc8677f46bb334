#pragma once
// Static helpers that slide panels in from the right and out again, and push a panel below the top
// inset.
#include <functional>

#include "engine/ease.h"

namespace engine {
class RectTransform;
}

class VornikUIHelper {
 public:
  // Lowers the panel's top edge (upper offset) by TopSafe.
  static void PanelAddTopSafe(engine::RectTransform* panel, float TopSafe);
  // From one panel width to the right to anchored x 0 over `time`.
  static void ShowPanelWithSwipeEnter(engine::RectTransform* Panel, float time, engine::Ease ease,
                                      std::function<void()> callBack);
  // To one panel width to the right over `time`.
  static void HidePanelWithSwipeOut(engine::RectTransform* Panel, float time, engine::Ease ease,
                                    std::function<void()> callBack);
};

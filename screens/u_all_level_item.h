#pragma once
// One row of the package list: the package's picture, name, stars and completion, and either the
// play content or, when the player has too few stars, what it takes to open it.
#include "engine/component.h"
#include "screens/gv_scroll_item.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

struct DPackageConfigure;

class UAllLevelItem : public GVScrollItem<DPackageConfigure*> {
 public:
  engine::Image* Image_Package = nullptr;
  engine::Text* Text_LevelName = nullptr;
  engine::Text* Text_LevelCompleted = nullptr;
  engine::Text* Text_LevelStar = nullptr;
  engine::Node* PlayRoot = nullptr;
  engine::Node* LockByStarRoot = nullptr;
  engine::Text* Text_LockStarNeeds = nullptr;

  void Show() override;
  void OnClick();

  void OnEnable() override;

  // Whole percent of the package's levels with at least one star (2 of 3 give 66).
  static int CompletedPercent(const DPackageConfigure& package);
  // The package needs more stars than the player has (and the debug switch is off).
  static bool IsLockedByStars(const DPackageConfigure& package);

 private:
  bool showing_ = false;
};

#pragma once
// The statistics screen: a popup over the start screen with the totals of all levels (played, won,
// failed, best and mean time, tools used, current and best streak of wins without tools) and a
// scrolling list of every level played so far, in package order. Opened by its button on the start
// screen (the back key or its close button close it); every opening reads the statistics afresh.
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class Node;
class RectTransform;
class Text;
}  // namespace engine
class UIGameStart;

class UIStatistics : public engine::Component {
 public:
  static inline UIStatistics* ShareInstance = nullptr;

  // The totals, one value label a row, in the order of TotalCaptions.
  static inline const std::vector<std::string> TotalCaptions{"Played",     "Won",           "Failed",
                                                             "Best time",  "Mean time",     "Tools used",
                                                             "Current streak", "Best streak"};
  std::vector<engine::Text*> TotalValues;
  engine::RectTransform* ListContent = nullptr;  // the scrolled column of level rows
  engine::Text* EmptyText = nullptr;             // shown while no level has been played

  // Builds the screen under `overlays` (hidden) and its opening button on the start screen.
  static UIStatistics* Build(engine::Node& overlays, UIGameStart* startScreen);

  void Show();
  void Close();
  // Rereads the statistics into the labels and the level list.
  void Reflash();

  // The rows currently listed: "Package 001" names, in order.
  std::vector<std::string> ListedLevels() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Node* Row(size_t index);

  std::vector<engine::Node*> rows_;
  size_t rowsShown_ = 0;
};

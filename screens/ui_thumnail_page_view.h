#pragma once
// One page of the older level selection: four thumbnails, drawn one per frame.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

class UILevelThumnail;
struct LevelStageData;

class UIThumnailPageView : public engine::Component {
 public:
  std::vector<UILevelThumnail*> ListThumnailPageView;

  // Draws one thumbnail per frame with the levels' own lock, number, time and stars, then hides
  // the thumbnails beyond the last level, one per frame.
  void InitPageView(std::vector<LevelStageData*> listData, float tileWidth, float tileHeight);
  // Hides every thumbnail and gives its cells back.
  void HildThumChildView();
  bool IsLoading() const { return loading_.IsRunning(); }

 private:
  engine::Routine Load(std::vector<LevelStageData*> listData, float tileWidth, float tileHeight);
  engine::RoutineHandle loading_;
};

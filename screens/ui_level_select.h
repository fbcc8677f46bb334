#pragma once
// The older level selection over the difficulty-mode level lists: pages of four thumbnails, with
// the visible page and its two neighbours drawn. Its two animations (into the game, back home) end
// in OnGotoGameSceneCallback and OnReturnHomeCallback.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/sequence.h"
#include "flow/notification.h"

namespace engine {
class Image;
class Node;
class Sprite;
}  // namespace engine

class UICustomPageView;
class UIScrollViewIndicator;
class UIThumnailPageView;
struct LevelStageData;

class UILevelSelect : public engine::Component {
 public:
  static constexpr int kLevelsPerPage = 4;

  engine::Node* ScrollViewRoot = nullptr;
  UICustomPageView* UIPageView = nullptr;
  UIScrollViewIndicator* UIIndicator = nullptr;
  engine::Image* TileTemplate = nullptr;  // its picture gives the cell size
  engine::Image* LevelModleImage = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> LevelModleImageList;  // one per difficulty
  std::vector<UIThumnailPageView*> ListThumPageView;
  std::vector<LevelStageData*> ListLevelStageData;
  int32_t PageCount = 0;
  float TileWidth = 0, TileHeight = 0;
  std::vector<std::string> AnimationTriggerList{"EnterGameScene", "ReturnHome"};
  float AnimationTime = 0.3f;  // length of each of the two animations

  void InitLevelSelect();
  void InitPageView();
  void ScrollPageView(int pageIndex);
  void OnClickReturn();
  void OnReturnHomeCallback();
  void OnGotoGameSceneCallback();
  // Fires one of the animation triggers.
  void SetTrigger(const std::string& trigger);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  bool IsLoadingPages() const { return loading_.IsRunning(); }

 private:
  void Clean();
  void ResetTriggers();
  void OnScrollToPage(const DAdodaDuda::Notification& n);
  void OnSelectLevel(const DAdodaDuda::Notification& n);
  engine::Routine LoadPages(int begin, int end);

  engine::RoutineHandle loading_;
  engine::Sequence animation_;
  bool subscribed_ = false;
};

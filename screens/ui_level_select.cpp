/*
 * Fills pooled thumbnail pages with the levels of the chosen difficulty and fades the screen out
 * towards the game or home. InitPageView lists the levels and creates the pages, and
 * ScrollPageView then draws those around the current page through a routine that handles one page
 * per frame. InitLevelSelect should come before InitPageView, since it returns the old pages to
 * the pool. Level choices and page changes arrive as messages, and the end of a fade goes out as
 * one.
 */
#include "screens/ui_level_select.h"

#include <algorithm>

#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/node.h"
#include "engine/render/sprite.h"
#include "engine/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "screens/ui_custom_page_view.h"
#include "screens/ui_scroll_view_indicator.h"
#include "screens/ui_thumnail_page_view.h"
#include "support/pool_manager.h"
#include "support/utils_helper.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::OnNotificationDelegate;

namespace {
// Without a message centre the event is dropped silently.
void Post(const char* name) {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(name);
}
}  // namespace

void UILevelSelect::Awake() {
  if (TileTemplate && TileTemplate->sprite) {
    engine::Vec2 size = TileTemplate->sprite->WorldSize();
    // World size times 100 gives the cell size that is later handed to each thumbnail page;
    // without a template picture the sizes keep their earlier values.
    TileWidth = size.x * 100;
    TileHeight = size.y * 100;
  }
}

void UILevelSelect::OnEnable() { ResetTriggers(); }

void UILevelSelect::Start() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(MsgTag::doScrollToPageMsg, OnNotificationDelegate(this, &UILevelSelect::OnScrollToPage));
    center->addEventListener(MsgTag::doSelectLevel, OnNotificationDelegate(this, &UILevelSelect::OnSelectLevel));
    subscribed_ = true;
  }
}

void UILevelSelect::OnDestroy() {
  if (subscribed_) {
    if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
      center->removeEventListener(MsgTag::doScrollToPageMsg, OnNotificationDelegate(this, &UILevelSelect::OnScrollToPage));
      center->removeEventListener(MsgTag::doSelectLevel, OnNotificationDelegate(this, &UILevelSelect::OnSelectLevel));
    }
  }
  // The end callback of the fade captures this object, so the sequence must be stopped before the
  // component goes away.
  animation_.Kill();
  Clean();
}

void UILevelSelect::Clean() {
  if (ScrollViewRoot) {
    // The children are copied to a list first, so the loop stays valid even if recycling changes
    // the root's child list.
    std::vector<engine::Node*> children;
    for (int i = 0; i < ScrollViewRoot->ChildCount(); ++i) children.push_back(ScrollViewRoot->GetChild(i));
    auto* pools = DAdodaDuda::PoolManager::SharedInstance;
    for (engine::Node* child : children) {
      // The page gives up its thumbnails before it goes back to the pool itself.
      if (auto* page = child->GetComponent<UIThumnailPageView>()) page->HildThumChildView();
      if (pools) pools->Recycle(child);
    }
  }
  ListThumPageView.clear();
}

void UILevelSelect::InitLevelSelect() {
  Clean();
  int difficulty = GlobalData::SharedInstance().DifficultLevel;
  // A difficulty without a picture leaves the image as it was.
  if (LevelModleImage && difficulty >= 0 && difficulty < static_cast<int>(LevelModleImageList.size())) {
    LevelModleImage->SetEnabled(true);
    LevelModleImage->sprite = LevelModleImageList[difficulty];
  }
}

void UILevelSelect::InitPageView() {
  GlobalData& global = GlobalData::SharedInstance();
  ListLevelStageData.clear();
  int difficulty = global.DifficultLevel;
  // The list holds plain pointers; GlobalData keeps ownership, so the level data must outlive this
  // screen's use of it. A difficulty out of range leaves the list empty and gives zero pages.
  if (difficulty >= 0 && difficulty < static_cast<int>(global.DLevelStageData.size()))
    for (const auto& level : global.DLevelStageData[difficulty]) ListLevelStageData.push_back(level.get());
  PageCount = static_cast<int32_t>(ListLevelStageData.size()) / kLevelsPerPage;
  auto* pools = DAdodaDuda::PoolManager::SharedInstance;
  for (int p = 0; p < PageCount && pools && ScrollViewRoot; ++p) {
    engine::Node* node = pools->GetObject("UIThumPageView");
    if (!node) continue;
    node->SetParent(ScrollViewRoot, false);
    node->SetLocalScale(engine::Vec3::One());
    node->SetActive(true);
    if (auto* page = node->GetComponent<UIThumnailPageView>()) ListThumPageView.push_back(page);
  }
  if (UIIndicator) UIIndicator->InitIndicator(PageCount);
  if (UIPageView) UIPageView->Init();
}

void UILevelSelect::ScrollPageView(int pageIndex) {
  if (PageCount == 0) return;
  // An earlier load is cut off so that two routines never fill and hide pages against each other.
  // Its skipped hiding step is no loss, because the new load hides everything outside its own
  // range.
  StopRoutine(loading_);
  // The range is half open: the page, one before and one after. Out of 10 pages, index 3 gives 2
  // to 5, so pages 2, 3 and 4; index 0 gives 0 to 2; index 9 gives 8 to 10. The end is at least 1
  // even for a far negative index.
  int begin = std::clamp(pageIndex - 1, 0, static_cast<int>(PageCount));
  int end = pageIndex + 2 <= 0 ? 1 : std::min(pageIndex + 2, static_cast<int>(PageCount));
  loading_ = StartRoutine(LoadPages(begin, end));
}

engine::Routine UILevelSelect::LoadPages(int begin, int end) {
  int count = static_cast<int>(ListLevelStageData.size());
  for (int p = begin; p < end && p < static_cast<int>(ListThumPageView.size()); ++p) {
    std::vector<LevelStageData*> levels;
    for (int i = kLevelsPerPage * p; i < std::min(kLevelsPerPage * p + kLevelsPerPage, count); ++i)
      levels.push_back(ListLevelStageData[i]);
    ListThumPageView[p]->InitPageView(std::move(levels), TileWidth, TileHeight);
    // Yielding after each page spreads the building of thumbnails over several frames.
    co_await engine::NextFrame{};
  }
  // Runs after the wanted pages are drawn and frees the thumbnails of all the others.
  for (int p = 0; p < static_cast<int>(ListThumPageView.size()); ++p)
    if (p < begin || p >= end) ListThumPageView[p]->HildThumChildView();
}

void UILevelSelect::OnScrollToPage(const DAdodaDuda::Notification& n) {
  if (const int32_t* idx = n.TryGet<int32_t>("idx")) ScrollPageView(*idx);
}

void UILevelSelect::OnSelectLevel(const DAdodaDuda::Notification& n) {
  const int32_t* level = n.TryGet<int32_t>("level");
  if (!level) return;
  // Set before the fade begins, so the choice is in place when doGotoGameScene is posted at its
  // end.
  GlobalData::SharedInstance().LevelIndex = *level;
  SetTrigger(AnimationTriggerList.size() > 0 ? AnimationTriggerList[0] : "EnterGameScene");
  UtilsHelper::PlaySound("menuclick", 1, false);
}

void UILevelSelect::OnClickReturn() {
  SetTrigger(AnimationTriggerList.size() > 1 ? AnimationTriggerList[1] : "ReturnHome");
  UtilsHelper::PlaySound("menuclick", 1, false);
}

void UILevelSelect::OnReturnHomeCallback() { Post(MsgTag::doReturnHomeFromLevelSelect); }

void UILevelSelect::OnGotoGameSceneCallback() { Post(MsgTag::doGotoGameScene); }

void UILevelSelect::ResetTriggers() {
  animation_.Kill();
  // The fade leaves the group at alpha 0, so a screen that is shown again would stay invisible
  // without this.
  if (auto* group = GetNode().GetComponent<engine::CanvasGroup>()) group->alpha = 1;
}

void UILevelSelect::SetTrigger(const std::string& trigger) {
  bool toGame = AnimationTriggerList.size() > 0 && trigger == AnimationTriggerList[0];
  bool home = AnimationTriggerList.size() > 1 && trigger == AnimationTriggerList[1];
  // A name that is not one of the first two triggers leaves a running fade untouched.
  if (!toGame && !home) return;
  // A second trigger during a fade replaces the first, so just the later one reaches its callback.
  animation_.Kill();
  animation_ = engine::Tween::NewSequence(GetScene());
  // The screen fades away; the end of the fade is the end of the animation.
  if (auto* group = GetNode().GetComponent<engine::CanvasGroup>())
    animation_.Append(engine::Tween::Fade(group, 0, AnimationTime));
  else
    animation_.AppendInterval(AnimationTime);
  animation_.AppendCallback([this, toGame] {
    if (toGame)
      OnGotoGameSceneCallback();
    else
      OnReturnHomeCallback();
  });
  animation_.SetTarget(&GetNode());
}

#pragma once
// A horizontal pager over records of type T (a pointer or shared pointer: a default T is "none").
// Pages are laid out side by side in the content; only the pages in sight get an item, made from
// ItemObject on demand and recycled when the page leaves the window. A drag longer than
// DragSensitiveness screen pixels turns the page; a shorter one springs back. When a turn comes to
// rest the pager posts ScrollToPageMsg (data "idx") on the scene's event centre.
//
// Set-up: ItemObject (a template whose root carries a GVPageItem<T>), content (the node the pages
// live in; by default the content of scrollRect), ScrollContent (the node that moves; by default
// content), PageWidth / PageHeight. Then AddData for each page and InitData().
//
// Sections: settings | state | operations | drag handlers | internals.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/node_template.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tween.h"
#include "screens/gv_page_item.h"
#include "screens/gv_page_item_bound.h"

// Non-template helpers shared by the pagers (screens/gv_page_view.cpp).
namespace gv_page {
// Posts `message` with "idx" = index on the scene's event centre (nothing when it is empty or the
// centre does not exist).
void PostPageMessage(const std::string& message, int32_t index);
// Screen pixels to the local units of `node`'s parent (the content's coordinate system).
float PixelsToParentUnits(const engine::Node& node, float pixels);
// The engine's fixed step: the duration of the tween that follows the finger.
inline constexpr float kDragStepSeconds = 1.0f / 60;
}  // namespace gv_page

template <class T>
class GVPageView : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  enum class ScrollDirection { ScrollDirection_hor = 0, ScrollDirection_ver = 1 };

  // ---- settings
  float DragSensitiveness = 150;  // screen pixels
  engine::RectTransform* ScrollContent = nullptr;
  float PageWidth = 0, PageHeight = 0;
  float ScrollSpeed = 0.3f;
  std::string ScrollToPageMsg = "ScrollToPageMsg";
  ScrollDirection DirectionType = ScrollDirection::ScrollDirection_hor;

  // ---- state
  engine::Vec2 PosBegin, PosBeginContent;
  int32_t CurrentPageIndex = 0;
  int32_t TotalPageIndex = 0;
  engine::ScrollRect* scrollRect = nullptr;
  bool flag_Deactive = true;
  engine::NodeTemplate ItemObject;
  engine::RectTransform* content = nullptr;
  float LeftPadding = 0, RightPadding = 0, TopPadding = 0, BottomPadding = 0, Space = 0;
  std::vector<T> ListData;
  std::vector<GVPageItemBound<T>*> ListItemBound;
  std::vector<std::unique_ptr<GVPageItemBound<T>>> ListItemBoundPool;
  std::vector<GVPageItem<T>*> ListItemObjectPool;
  float contentWidth = 0;
  bool flag_init = false;
  float viewTopPos = 0, viewBottomPos = 0, viewLeftPos = 0, viewRightPos = 0;
  engine::Vec2 ItemBound_Left_HorizontalPosition;

  // ---- operations
  void AddData(T data) { ListData.push_back(std::move(data)); }

  virtual void InitData() {
    InitPool();
    engine::Vec2 start{LeftPadding, -PageHeight / 2};
    ItemBound_Left_HorizontalPosition = start;
    for (size_t i = 0; i < ListData.size(); ++i) {
      if (i > 0) ItemBound_Left_HorizontalPosition.x += Space;
      GVPageItemBound<T>* bound = FreeBound();
      bound->Data = ListData[i];
      float x = ItemBound_Left_HorizontalPosition.x;
      bound->LeftPos = x;
      bound->RightPos = x + PageWidth;
      bound->Pos = {x + PageWidth / 2, -PageHeight / 2};
      bound->UpPos = 0;
      bound->DownPos = -PageHeight;
      ItemBound_Left_HorizontalPosition.x = bound->RightPos;
      if (content) content->SetSizeDelta({bound->RightPos + RightPadding, PageHeight});
      ListItemBound.push_back(bound);
    }
    CurrentPageIndex = 0;
    TotalPageIndex = static_cast<int32_t>(ListData.size());
    ScrollToPage(0, true);
  }

  void CleanData() {
    for (GVPageItemBound<T>* bound : ListItemBound) {
      if (bound->ItemObject) bound->ItemObject->Hide(flag_Deactive);
      bound->ItemObject = nullptr;
      bound->Data = T{};
    }
    ListItemBound.clear();
    ListData.clear();
    for (GVPageItem<T>* item : ListItemObjectPool) {
      item->Clean();
      item->Hide(flag_Deactive);
    }
    TotalPageIndex = 0;
    CurrentPageIndex = 0;
    SetScrollTop(0);
  }

  void SetScrollTop(float time) {
    if (scrollRect) scrollRect->StopMovement();
    engine::RectTransform* moving = Moving();
    if (moving) {
      pageTween_.Kill();
      if (time > 0) {
        pageTween_ = engine::UiTween::AnchorPos(moving, {0, 0}, time);
        pageTween_.OnUpdate([this] { OnValueChange(); });
      } else {
        moving->SetAnchoredPosition({0, 0});
      }
    }
    OnValueChange();
  }

  // Shows the items of the pages in sight and frees those of the others.
  void OnValueChange() {
    if (!GetNode().ActiveInHierarchy() || !flag_init) return;
    engine::Vec2 offset = content ? content->AnchoredPosition() : engine::Vec2{};
    for (size_t n = ListItemBound.size(); n-- > 0;) {
      GVPageItemBound<T>* bound = ListItemBound[n];
      bool inSight;
      if (IsVertical())
        inSight = !(bound->UpPos + offset.y < viewBottomPos || bound->DownPos + offset.y > viewTopPos);
      else
        inSight = !(bound->RightPos + offset.x < viewLeftPos || bound->LeftPos + offset.x > viewRightPos);
      if (inSight) {
        if (bound->ItemObject) {
          bound->ItemObject->GetNode().SetActive(true);
          PlaceItem(*bound->ItemObject, bound->Pos);
        } else {
          GVPageItem<T>* item = FreeItem();
          if (!item) continue;
          bound->ItemObject = item;
          if (auto* rt = item->GetNode().template GetComponent<engine::RectTransform>())
            rt->SetSizeDelta({PageWidth, PageHeight});
          PlaceItem(*item, bound->Pos);
          item->InitData(bound->Data);
          item->Show();
        }
        Show(bound->ItemObject, bound->Data);
      } else if (bound->ItemObject) {
        bound->ItemObject->Hide(flag_Deactive);
        bound->ItemObject = nullptr;
      }
    }
  }

  void ScrollToPage(int index, bool IsImmediately) {
    if (index > TotalPageIndex - 1) index = TotalPageIndex - 1;
    if (index < 0) index = 0;
    CurrentPageIndex = index;
    engine::RectTransform* moving = Moving();
    pageTween_.Kill();
    if (!moving) return;
    engine::Vec2 target = PageOffset(index);
    float time = IsImmediately ? 0 : ScrollSpeed;
    if (time <= 0) {
      // The move is at once; the page message follows in the frame's tween pass, as a turn of no
      // length would, so that listeners set up right after this call still hear it.
      moving->SetAnchoredPosition(target);
      OnValueChange();
      pageTween_ = engine::Tween::DelayedCall(0, [this] { EndScroll(); }).SetTarget(&GetNode());
      return;
    }
    pageTween_ = engine::UiTween::AnchorPos(moving, target, time);
    pageTween_.OnUpdate([this] { OnValueChange(); }).OnComplete([this] { EndScroll(); });
    OnValueChange();
  }
  void ScrollToNext() {
    if (CurrentPageIndex < TotalPageIndex - 1) ScrollToPage(CurrentPageIndex + 1, false);
  }
  void ScrollToLast() {
    if (CurrentPageIndex > 0) ScrollToPage(CurrentPageIndex - 1, false);
  }
  // A page turn is under way.
  bool IsTurning() const { return pageTween_.IsActive(); }

  // ---- drag handlers
  void OnBeginDrag(engine::PointerEventData& e) override {
    // Measured from the press: the few pixels before the drag was recognised count too.
    PosBegin = e.pressPosition;
    if (engine::RectTransform* moving = Moving()) PosBeginContent = moving->AnchoredPosition();
  }
  void OnDrag(engine::PointerEventData& e) override {
    engine::RectTransform* moving = Moving();
    if (!moving) return;
    float d = IsVertical() ? e.position.y - PosBegin.y : e.position.x - PosBegin.x;
    d = gv_page::PixelsToParentUnits(moving->GetNode(), d);
    engine::Vec2 target = PosBeginContent;
    (IsVertical() ? target.y : target.x) += d;
    pageTween_.Kill();
    pageTween_ = engine::UiTween::AnchorPos(moving, target, gv_page::kDragStepSeconds);
    pageTween_.OnUpdate([this] { OnValueChange(); });
    OnValueChange();
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    float d = IsVertical() ? e.position.y - PosBegin.y : e.position.x - PosBegin.x;
    if (std::fabs(d) > DragSensitiveness) {
      if (d > 0)
        ScrollToPage(CurrentPageIndex - 1, false);
      else
        ScrollToPage(CurrentPageIndex + 1, false);
    } else {
      ScrollToPage(CurrentPageIndex, false);
    }
    OnValueChange();
  }

  void OnEnable() override { OnValueChange(); }
  // Hidden in the middle of a turn or a drag: the content settles on the current page at once,
  // so that the list is not shown again between two pages.
  void OnDisable() override {
    if (!pageTween_.IsActive()) return;
    pageTween_.Kill();
    if (engine::RectTransform* moving = Moving()) moving->SetAnchoredPosition(PageOffset(CurrentPageIndex));
  }

 protected:
  // Called for every page in sight; empty by default.
  virtual void Show(GVPageItem<T>* /*ItemObject*/, T /*Data*/) {}
  // Makes a new page item from the template; null (and an error line) when it has no GVPageItem.
  virtual GVPageItem<T>* SpawnItemDataObject() {
    if (!content || !ItemObject) return nullptr;
    engine::Node* node = engine::Instantiate(ItemObject, content->GetNode());
    if (!node) return nullptr;
    auto* item = node->template GetComponent<GVPageItem<T>>();
    if (!item) {
      engine::Destroy(node);
      return nullptr;
    }
    return item;
  }

 private:
  engine::Vec2 PageOffset(int index) const {
    return IsVertical() ? engine::Vec2{0, -PageHeight * index} : engine::Vec2{-PageWidth * index, 0};
  }
  bool IsVertical() const {
    if (scrollRect) return scrollRect->vertical && !scrollRect->horizontal;
    return DirectionType == ScrollDirection::ScrollDirection_ver;
  }
  engine::RectTransform* Moving() const { return ScrollContent ? ScrollContent : content; }

  void InitPool() {
    if (flag_init) return;
    if (!scrollRect) scrollRect = GetNode().template GetComponent<engine::ScrollRect>();
    if (!content && scrollRect) content = scrollRect->content.Get();
    if (!ScrollContent) ScrollContent = content;
    contentWidth = PageWidth;
    engine::RectTransform* view = scrollRect ? &scrollRect->ViewRect() : GetNode().template GetComponent<engine::RectTransform>();
    engine::Vec2 size = view ? view->Size() : engine::Vec2{PageWidth, PageHeight};
    if (IsVertical()) {
      viewTopPos = 0;
      viewBottomPos = -size.y;
    } else {
      viewLeftPos = 0;
      viewRightPos = size.x;
    }
    for (int i = 0; i < 50; ++i) ListItemBoundPool.push_back(std::make_unique<GVPageItemBound<T>>());
    flag_init = true;
  }

  GVPageItemBound<T>* FreeBound() {
    for (auto& b : ListItemBoundPool)
      if (!b->Data && std::find(ListItemBound.begin(), ListItemBound.end(), b.get()) == ListItemBound.end())
        return b.get();
    ListItemBoundPool.push_back(std::make_unique<GVPageItemBound<T>>());
    return ListItemBoundPool.back().get();
  }

  GVPageItem<T>* FreeItem() {
    for (GVPageItem<T>* item : ListItemObjectPool) {
      if (!IsBusy(item) &&
          (flag_Deactive ? !item->GetNode().ActiveSelf()
                         : item->GetNode().LocalPosition().x >= 1e8f && item->GetNode().LocalPosition().y >= 1e8f))
        return item;
    }
    GVPageItem<T>* item = SpawnItemDataObject();
    if (!item) return nullptr;
    engine::Node& node = item->GetNode();
    node.SetAsLastSibling();
    node.SetActive(true);
    node.SetLocalScale(engine::Vec3::One());
    node.SetLocalPosition({});
    if (auto* rt = node.template GetComponent<engine::RectTransform>()) {
      rt->SetPivot({0.5f, 0.5f});
      rt->SetAnchors({0, 1}, {0, 1});
    }
    item->PageView = this;
    ListItemObjectPool.push_back(item);
    return item;
  }
  bool IsBusy(const GVPageItem<T>* item) const {
    for (const GVPageItemBound<T>* b : ListItemBound)
      if (b->ItemObject == item) return true;
    return false;
  }
  static void PlaceItem(GVPageItem<T>& item, engine::Vec2 pos) {
    if (auto* rt = item.GetNode().template GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition(pos);
    else
      item.GetNode().SetLocalPosition({pos, 0});
  }

  void EndScroll() {
    engine::RectTransform* moving = Moving();
    if (!ScrollToPageMsg.empty() && moving && moving->GetNode().ChildCount() > 0)
      gv_page::PostPageMessage(ScrollToPageMsg, CurrentPageIndex);
    OnValueChange();
  }

  engine::TweenHandle pageTween_;
};

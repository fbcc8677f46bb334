/*
 * Lays the records out once, then moves a small set of items over them. InitData runs Prepare,
 * sets up the lanes with LayoutColumns or LayoutRows, and gives each record a bound that Place
 * puts at the end of a lane. From then on OnValueChange, called on scrolling and on enabling,
 * compares the bounds with the window and ties items to them or lets them go. InitData adds a
 * bound for everything in ListData, so CleanData has to come before a refill.
 */
#pragma once
// A scrolling list over records of type T (a pointer or shared pointer: a default T is "none") in
// one or more lanes: columns of a vertical list, rows of a horizontal one. Each record goes to the
// shortest lane; only the records in sight get an item, made from ItemObject on demand and recycled
// when the record leaves the window.
//
// Set-up: scrollRect (the scroll area; its content holds the items), ItemObject (a template whose
// root carries a GVScrollItem<T>), ItemWidth / ItemHeight, ColCount or ItemSizeForce, paddings and
// spacings. Then AddData for each record and InitData().
//
// Sections: settings | state | operations | hooks | internals.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/node_template.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "screens/gv_scroll_item.h"
#include "screens/gv_scroll_item_bound.h"

template <class T>
class GVScrollView : public engine::Component {
 public:
  // ---- settings
  bool flag_Log = false;
  // Chooses how items are hidden, by deactivating or by parking far away. FreeItem looks for the
  // same sign, so a change while items are hidden keeps it from finding them again.
  bool flag_Deactive = true;
  // The number of lanes; in a vertical list ItemSizeForce replaces it with as many as fit.
  int32_t ColCount = 1;
  float SpacingX = 0, SpacingY = 0;
  float LeftPadding = 0, RightPadding = 0, TopPadding = 0, BottomPadding = 0;
  // Overwrites both spacings with an even share of the space left across the lanes.
  bool AutoSpaceX = false;
  bool ItemSizeForce = false;
  // A negative size across the lanes is replaced by the size of this node during layout.
  float ItemWidth = -1, ItemHeight = -1;
  engine::NodeTemplate ItemObject;
  engine::ScrollRect* scrollRect = nullptr;
  engine::RectTransform* content = nullptr;

  // ---- state
  std::vector<engine::Vec2> ListColVerctor;
  // Points into ListItemBoundPool, whose unique_ptr elements keep the bounds in place while the
  // pool grows.
  std::vector<GVScrollItemBound<T>*> ListItemBound;
  std::vector<std::unique_ptr<GVScrollItemBound<T>>> ListItemBoundPool;
  std::vector<T> ListData;
  std::vector<GVScrollItem<T>*> ListItemObjectPool;
  float viewTopPos = 0, viewBottomPos = 0, viewLeftPos = 0, viewRightPos = 0;
  float contentWidth = 0, contextHeight = 0;
  engine::Image* ScrollImage = nullptr;
  bool flag_init = false;

  // ---- operations
  void AddData(T data) { ListData.push_back(std::move(data)); }

  virtual void InitData() {
    Prepare();
    if (!content) return;
    if (IsVertical()) {
      if (contentWidth <= 0) contentWidth = content->Size().x;
      // Place only ever enlarges the content, so it has to start from nothing to fit a shorter
      // list.
      content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 0);
      LayoutColumns();
    } else {
      if (contextHeight <= 0) contextHeight = content->Size().y;
      content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 0);
      LayoutRows();
    }
    for (size_t i = 0; i < ListData.size(); ++i) {
      GVScrollItemBound<T>* bound = FreeBound();
      bound->Data = ListData[i];
      ListItemBound.push_back(bound);
      Place(*bound, ItemWidth, ItemHeight);
    }
    SetEnabled(true);
    OnValueChange();
  }

  void CleanData() {
    for (GVScrollItemBound<T>* bound : ListItemBound) {
      if (bound->ItemObject) bound->ItemObject->Hide(flag_Deactive);
      bound->ItemObject = nullptr;
      // An empty Data is what lets FreeBound hand the bound out again.
      bound->Data = T{};
      bound->ForceToShow = bound->ForceToHide = false;
    }
    ListItemBound.clear();
    ListData.clear();
    // The items stay in the pool for the next fill, but drop their records so that shared ones are
    // not kept alive.
    for (GVScrollItem<T>* item : ListItemObjectPool) {
      item->Clean();
      item->Hide(flag_Deactive);
    }
    if (scrollRect) scrollRect->StopMovement();
    if (content) content->SetAnchoredPosition({0, 0});
  }

  // Visibility pass: items for the records in sight, freed for the others.
  void OnValueChange() {
    // OnEnable can come before InitData; without the flag the window edges would not be set yet.
    if (!GetNode().ActiveInHierarchy() || !flag_init || !content) return;
    engine::Vec2 offset = content->AnchoredPosition();
    // An item let go by a later record can be reused by an earlier one in the same pass.
    for (size_t n = ListItemBound.size(); n-- > 0;) {
      GVScrollItemBound<T>* bound = ListItemBound[n];
      bool inSight;
      // The content offset moves a record into window coordinates, and touching an edge counts as
      // in sight. In a window 400 high, a record from -500 to -600 is hidden at offset 0 (-500 is
      // below -400) and shown at offset 150, where it spans -350 to -450.
      if (IsVertical())
        inSight = !(bound->UpPos + offset.y < viewBottomPos || bound->DownPos + offset.y > viewTopPos);
      else
        inSight = !(bound->RightPos + offset.x < viewLeftPos || bound->LeftPos + offset.x > viewRightPos);
      // Once a record has an item, the item's answer replaces the bound's flag. ForceToHide is
      // tested last and wins over both.
      if (bound->ItemObject ? bound->ItemObject->ForceToShow() : bound->ForceToShow) inSight = true;
      if (bound->ForceToHide) inSight = false;
      if (inSight) {
        if (bound->ItemObject) {
          bound->ItemObject->GetNode().SetActive(true);
          PlaceItem(*bound->ItemObject, bound->Pos);
        } else {
          GVScrollItem<T>* item = FreeItem();
          // The record stays without an item and is tried again on the next pass.
          if (!item) continue;
          bound->ItemObject = item;
          float h = CalcItemHeight(bound->Data);
          ItemHeight = h;
          if (auto* rt = item->GetNode().template GetComponent<engine::RectTransform>())
            rt->SetSizeDelta({ItemWidth, h});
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

  void OnEnable() override { OnValueChange(); }
  void OnDestroy() override {
    // The listener captures this object, so it must not outlive it.
    if (scrollRect && listenerId_) scrollRect->onValueChanged.RemoveListener(listenerId_);
  }

 protected:
  // ---- hooks
  virtual float CalcItemHeight(T /*data*/) { return ItemHeight; }
  // Runs on every pass for each record that has an item in sight, not only when the item appears.
  virtual void Show(GVScrollItem<T>* /*ItemObject*/, T /*Data*/) {}
  // Runs once, after the window is measured and before the first layout, so an override can still
  // adjust the settings.
  virtual void ExtenInit() {}
  virtual GVScrollItem<T>* SpawnItemDataObject() {
    if (!content || !ItemObject) return nullptr;
    engine::Node* node = engine::Instantiate(ItemObject, content->GetNode());
    if (!node) return nullptr;
    auto* item = node->template GetComponent<GVScrollItem<T>>();
    if (!item) {
      // The copy is already under the content, so a template of the wrong kind must not leave it
      // there.
      engine::Destroy(node);
      return nullptr;
    }
    return item;
  }

 private:
  // Without a scroll area the list is vertical, and so is one that scrolls both ways.
  bool IsVertical() const { return !scrollRect || scrollRect->vertical; }

  void Prepare() {
    if (flag_init) return;
    if (!scrollRect) scrollRect = GetNode().template GetComponent<engine::ScrollRect>();
    if (!content && scrollRect) content = scrollRect->content.Get();
    // The flag stays false here, so a later InitData tries again.
    if (!content) return;
    contentWidth = content->Size().x;
    engine::RectTransform* view = scrollRect ? &scrollRect->ViewRect() : GetNode().template GetComponent<engine::RectTransform>();
    engine::Vec2 size = view ? view->Size() : engine::Vec2{};
    if (IsVertical()) {
      viewTopPos = 0;
      viewBottomPos = -size.y;
    } else {
      viewLeftPos = 0;
      viewRightPos = size.x;
    }
    if (scrollRect) listenerId_ = scrollRect->onValueChanged.AddListener([this](engine::Vec2) { OnValueChange(); });
    ExtenInit();
    if (ListItemBoundPool.empty())
      for (int i = 0; i < 50; ++i) ListItemBoundPool.push_back(std::make_unique<GVScrollItemBound<T>>());
    flag_init = true;
  }

  void LayoutColumns() {
    if (ItemWidth < 0) {
      auto* own = GetNode().template GetComponent<engine::RectTransform>();
      ItemWidth = own ? own->Size().x : contentWidth;
    }
    // Whole lanes only: width 640 with paddings of 10 and items of 200 gives 620 / 200, so 3
    // lanes.
    if (ItemSizeForce && ItemWidth > 0)
      ColCount = static_cast<int32_t>((contentWidth - LeftPadding - RightPadding) / ItemWidth);
    if (ColCount < 1) ColCount = 1;
    float rest = contentWidth - ItemWidth * ColCount;
    float margin;
    if (AutoSpaceX) {
      // Width 640 with three items of 200 leaves 40, shared by four gaps of 10; the lane centres
      // are 110, 320 and 530.
      SpacingX = SpacingY = rest / (ColCount + 1);
      margin = SpacingX;
    } else {
      margin = (rest - SpacingX * (ColCount - 1)) / 2;
    }
    ListColVerctor.clear();
    for (int32_t c = 0; c < ColCount; ++c)
      ListColVerctor.push_back({margin + ItemWidth / 2 + c * (ItemWidth + SpacingX), -TopPadding});
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, TopPadding);
  }

  void LayoutRows() {
    if (ItemHeight < 0) {
      auto* own = GetNode().template GetComponent<engine::RectTransform>();
      ItemHeight = own ? own->Size().y : contextHeight;
    }
    if (ColCount < 1) ColCount = 1;
    // Height 320 with two rows of 100 leaves 120, so three gaps of 40.
    if (AutoSpaceX) SpacingX = SpacingY = (contextHeight - ItemHeight * ColCount) / (ColCount + 1);
    ListColVerctor.clear();
    for (int32_t r = 0; r < ColCount; ++r)
      ListColVerctor.push_back({LeftPadding, -ItemHeight / 2 - TopPadding - r * (ItemHeight + SpacingY)});
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, LeftPadding + RightPadding);
  }

  void Place(GVScrollItemBound<T>& bound, float w, float h) {
    if (ListColVerctor.empty()) return;
    if (IsVertical()) {
      size_t lane = 0;
      // Heights run downwards as negative values, so the shortest column is the one with the
      // largest y. On a tie the first lane wins.
      for (size_t i = 1; i < ListColVerctor.size(); ++i)
        if (ListColVerctor[i].y > ListColVerctor[lane].y) lane = i;
      engine::Vec2 p = ListColVerctor[lane];
      bound.UpPos = p.y;
      bound.DownPos = p.y - h;
      bound.Pos = {p.x, p.y - h / 2};
      bound.Width = w;
      bound.Height = h;
      ListColVerctor[lane].y = bound.DownPos - SpacingY;
      // With TopPadding 10, height 100, SpacingY 5 and BottomPadding 20, the first record spans
      // -10 to -110, the lane moves to -115 and the content becomes 135 high.
      float height = BottomPadding - ListColVerctor[lane].y;
      if (height > content->Size().y) content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    } else {
      size_t lane = 0;
      for (size_t i = 1; i < ListColVerctor.size(); ++i)
        if (ListColVerctor[i].x < ListColVerctor[lane].x) lane = i;
      engine::Vec2 p = ListColVerctor[lane];
      bound.LeftPos = p.x;
      bound.RightPos = p.x + w;
      bound.Pos = {p.x + w / 2, p.y};
      bound.Width = w;
      bound.Height = h;
      if (w > 0) ListColVerctor[lane].x = bound.RightPos + SpacingX;
      // The gap after the last record is taken off again: a lane at 115 with RightPadding 20 and
      // SpacingX 5 needs 130.
      float width = ListColVerctor[lane].x + RightPadding - SpacingX;
      if (width > content->Size().x) content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    }
  }

  GVScrollItemBound<T>* FreeBound() {
    // A record may itself be "none", so empty Data alone does not prove a bound free; the list is
    // searched as well.
    for (auto& b : ListItemBoundPool)
      if (!b->Data && std::find(ListItemBound.begin(), ListItemBound.end(), b.get()) == ListItemBound.end())
        return b.get();
    ListItemBoundPool.push_back(std::make_unique<GVScrollItemBound<T>>());
    return ListItemBoundPool.back().get();
  }

  GVScrollItem<T>* FreeItem() {
    for (GVScrollItem<T>* item : ListItemObjectPool) {
      bool busy = false;
      for (const GVScrollItemBound<T>* b : ListItemBound) busy = busy || b->ItemObject == item;
      if (busy) continue;
      // A parked item is still active and is known by its far position alone.
      if (flag_Deactive ? !item->GetNode().ActiveSelf()
                        : item->GetNode().LocalPosition().x >= 1e8f && item->GetNode().LocalPosition().y >= 1e8f)
        return item;
    }
    GVScrollItem<T>* item = SpawnItemDataObject();
    if (!item) return nullptr;
    engine::Node& node = item->GetNode();
    node.SetAsLastSibling();
    node.SetActive(true);
    node.SetLocalScale(engine::Vec3::One());
    node.SetLocalPosition({});
    // Centre pivot and top left anchors make the anchored position mean the same as a bound's Pos:
    // the item's centre, measured from the content's top left corner.
    if (auto* rt = node.template GetComponent<engine::RectTransform>()) {
      rt->SetPivot({0.5f, 0.5f});
      rt->SetAnchors({0, 1}, {0, 1});
    }
    item->Scroll = this;
    ListItemObjectPool.push_back(item);
    return item;
  }

  static void PlaceItem(GVScrollItem<T>& item, engine::Vec2 pos) {
    if (auto* rt = item.GetNode().template GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition(pos);
    else
      item.GetNode().SetLocalPosition({pos, 0});
  }

  // Zero until Prepare adds the listener.
  int listenerId_ = 0;
};

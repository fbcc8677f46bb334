#pragma once
// A pager over pages that already exist as the children of ScrollContent. Same drag-to-snap rule
// and page message as GVPageView; its horizontal step is PageHeight and its vertical step PageWidth
// (scenes set both to the page size).
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/tween.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class RectTransform;
}

class UICustomPageView : public engine::Component,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
 public:
  enum class ScrollDirection { ScrollDirection_hor = 0, ScrollDirection_ver = 1 };

  float DragSensitiveness = 150;
  engine::RectTransform* ScrollContent = nullptr;
  int32_t PageWidth = 0, PageHeight = 0;
  float ScrollSpeed = 0.3f;
  std::string ScrollToPageMsg = "ScrollToPageMsg";
  ScrollDirection DirectionType = ScrollDirection::ScrollDirection_hor;
  engine::Vec2 PosBegin, PosBeginContent;
  int32_t CurrentPageIndex = 0;
  int32_t TotalPageIndex = 0;

  void Init();
  void ScrollToPage(int index, bool IsImmediately);

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnDisable() override;

 private:
  bool IsVertical() const { return DirectionType == ScrollDirection::ScrollDirection_ver; }
  void EndScroll();

  engine::TweenHandle tween_;
};

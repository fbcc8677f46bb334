#pragma once
// Bookkeeping of one record of a GVScrollView: its edges, size and centre in content coordinates,
// the record, the item showing it while in sight, and the flags that override visibility.
#include "engine/math.h"

template <class T>
class GVScrollItem;

template <class T>
struct GVScrollItemBound {
  float UpPos = 0, DownPos = 0, LeftPos = 0, RightPos = 0;
  float Width = 0, Height = 0;
  engine::Vec2 Pos;
  T Data{};  // none when the bound is free
  GVScrollItem<T>* ItemObject = nullptr;
  bool ForceToShow = false, ForceToHide = false;
};

#pragma once
// Bookkeeping of one page of a GVPageView: its edges and centre in content coordinates, the page
// record, and the item showing it while the page is in sight.
#include "engine/math.h"

template <class T>
class GVPageItem;

template <class T>
struct GVPageItemBound {
  float UpPos = 0, DownPos = 0, LeftPos = 0, RightPos = 0;
  float Width = 0, Height = 0;  // not set by the pager
  engine::Vec2 Pos;             // the page centre
  T Data{};                     // none when the bound is free
  GVPageItem<T>* ItemObject = nullptr;
};

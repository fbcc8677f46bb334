#pragma once
// Base of an item of a GVScrollView<T>. T is the record handle (a pointer or shared pointer: a
// default T is "none"). Derived items override Show / Hide and call the base version.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/node.h"

template <class T>
class GVScrollView;

template <class T>
class GVScrollItem : public engine::Component {
 public:
  GVScrollView<T>* Scroll = nullptr;
  T Data{};

  virtual bool ForceToShow() { return false; }
  virtual bool ForceToHide() { return false; }
  virtual void InitData(T data) { Data = std::move(data); }
  virtual void Hide(bool flag_Deactive) {
    if (flag_Deactive)
      GetNode().SetActive(false);
    else
      HideWithoutDeactive();
  }
  virtual void HideWithoutDeactive() { GetNode().SetLocalPosition({1e8f, 1e8f, 0}); }
  virtual void Show() { GetNode().SetActive(true); }
  void Clean() { Data = T{}; }
};

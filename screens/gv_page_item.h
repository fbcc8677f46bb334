#pragma once
// Base of a page item of a GVPageView<T>. T is the page record handle (a pointer or shared pointer:
// a default T is "none"). Derived items override Show / Hide and call the base version.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/node.h"

template <class T>
class GVPageView;

template <class T>
class GVPageItem : public engine::Component {
 public:
  GVPageView<T>* PageView = nullptr;
  T Data{};

  virtual void InitData(T data) { Data = std::move(data); }
  virtual void Show() { GetNode().SetActive(true); }
  virtual void Hide(bool flag_Deactive) {
    if (flag_Deactive)
      GetNode().SetActive(false);
    else
      HideWithoutDeactive();
  }
  // Parks the node far outside any window; the pager finds it again by this position.
  virtual void HideWithoutDeactive() { GetNode().SetLocalPosition({HidePosition(), 0}); }
  engine::Vec2 HidePosition() const { return {1e8f, 1e8f}; }
  void Clean() { Data = T{}; }
};

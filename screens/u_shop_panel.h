#pragma once
// The shop: a vertical list of sections, one per object type, that opens on a given section.
// disable_callback runs once the next time the shop is hidden (callers resume play with it).
#include <functional>
#include <vector>

#include "catalogue/e_object_type.h"
#include "engine/component.h"
#include "engine/tween.h"
#include "screens/shop_item_title.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

class UShopPanel : public engine::Component {
 public:
  using CallBackFunction = std::function<void()>;

  engine::RectTransform* Frame = nullptr;
  engine::RectTransform* VerticalLayout = nullptr;  // the scrolled content
  engine::RectTransform* Rect_BottomFrame = nullptr;
  engine::RectTransform* Rect_TopFrame = nullptr;
  engine::ScrollRect* Scroll = nullptr;
  std::vector<ShopItemTitle> ListShopTitle;
  static inline UShopPanel* ShareInstance = nullptr;
  CallBackFunction disable_callback;
  bool flag_initOffset = false;

  // Shows the shop (at the top when it was closed) and scrolls its list so that the heading of the
  // section `tag` sits at the top, over t seconds (at once when t <= 0).
  void GotoTag(EObjectType tag, float t);
  void Show();
  void OnClickClosed();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FitListBetweenBars();
  bool flag_initBars_ = false;
  engine::TweenHandle scrollTween_;
};

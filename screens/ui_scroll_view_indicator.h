#pragma once
// The row of page dots under a paged list. The dot of the page the list settled on is chosen
// ("ScrollToPageMsg", data "idx"); no dot is chosen before the first such message.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "flow/notification.h"
#include "support/qz_node_pool.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class UIScrollViewIndicator : public engine::Component {
 public:
  int32_t PageViewCount = 0;
  std::shared_ptr<engine::Sprite> Sprite_Choose, Sprite_UnChoose;
  QZNodePool IndicatorPool;
  std::vector<engine::Image*> ListIndicatorImage;
  float DotSpacing = 40;  // centre to centre, in canvas units

  void InitIndicator(int pageCount);
  // The dot chosen last, -1 for none.
  int ChosenIndex() const { return chosen_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnScrollToPage(const DAdodaDuda::Notification& n);
  bool subscribed_ = false;
  int chosen_ = -1;
};

#pragma once
// A red dot: shows its node while one of its notices is active in the notice manager, hides it
// otherwise. Refreshes on its first frame and on every "Key_UpdateRedTips" of the static centre;
// a hidden dot keeps listening.
#include <string>
#include <vector>

#include "engine/component.h"
#include "flow/gv_notification.h"
#include "player/d_red_data.h"

class URed : public engine::Component {
 public:
  std::vector<DRedData> ListRedData;  // the notices this dot stands for (scene data)

  void UpdateRed();
  // Appends v to every notice's qualifiers, emptying them first when clear is set.
  void AddListData(const std::string& v, bool clear);

  void Start() override;
  void OnDestroy() override;

 private:
  void OnUpdateRedTips(const Vornik::Notification& n);
};

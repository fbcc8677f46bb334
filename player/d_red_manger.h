#pragma once
// The red-dot notice manager: rebuilds the set of active notices on its first frame and on every
// "Key_UpdateRedManager" of the static centre, then posts "Key_UpdateRedTips" there for the dots.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "flow/gv_notification.h"
#include "player/d_red_data.h"

class DRedManger : public engine::Component {
 public:
  static DRedManger* ShareInstance;  // set at creation, cleared when destroyed

  bool flag_dump = false;  // log the notices after each recomputation
  // Notice -> value (1 = active). Notices are keys by identity; lookups walk the entries with Equals.
  std::vector<std::pair<std::shared_ptr<DRedData>, int32_t>> Dict_Data;

  void UpdateRed();
  void UpdateDailyCoin();
  bool GetMatchRedData(const DRedData& redData) const;
  // Value of the first entry whose notice Equals redData; -1 when there is none.
  int32_t GetRedData(const DRedData& redData) const;
  // Replaces an entry for this very notice object (when an equal one exists), then adds it.
  void SetRedData(std::shared_ptr<DRedData> redData, int32_t Value);
  void Dump() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnUpdateRedManager(const Vornik::Notification& n);
};

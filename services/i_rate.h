#pragma once
// The store-rating prompt: asks once per installation (the preference "Rate" = 1 once asked or
// dismissed, never reset) through the store-review service. Callers test SharedInstance first.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"

class IRate : public engine::Component {
 public:
  static inline IRate* SharedInstance = nullptr;  // set in Awake, cleared in OnDestroy

  // The application's package identifier; the store page is "market://details?id=" + it.
  std::string PackageIdentifier;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Makes the request unless it has been made before; the flag is stored before the flow starts.
  void Rate();
  // Records the request as made without asking.
  void CloseRate();
  bool NeedRate() const { return true; }
  bool NeedWriteReview() const { return true; }
  // Starts the review flow directly, whatever "Rate" says.
  void StoreReview();
  void WriteReview();
  void GotoShop();

  int32_t FlagRate() const { return flag_Rate; }

 private:
  engine::Routine ReviewFlow();
  int32_t flag_Rate = 0;
};

#include "services/i_rate.h"

#include <memory>

#include "engine/log.h"
#include "engine/preferences.h"
#include "services/local_review_service.h"

namespace {
const char* const kRateKey = "Rate";
}

void IRate::Awake() { SharedInstance = this; }

void IRate::Start() { flag_Rate = engine::Preferences::GetInt(kRateKey, 0); }

void IRate::OnDestroy() {
  if (SharedInstance == this) SharedInstance = nullptr;
}

void IRate::Rate() {
  if (engine::Preferences::GetInt(kRateKey, 0) == 1) return;
  // Recorded before the flow starts: whatever the player then does, the request is made only once.
  flag_Rate = 1;
  engine::Preferences::SetInt(kRateKey, 1);
  StartRoutine(ReviewFlow());
}

void IRate::CloseRate() {
  engine::Preferences::SetInt(kRateKey, 1);
  flag_Rate = 1;
}

void IRate::StoreReview() { StartRoutine(ReviewFlow()); }

engine::Routine IRate::ReviewFlow() {
  std::shared_ptr<ReviewOperation> request = LocalReviewService::RequestReviewFlow();
  co_await engine::WaitUntil{[request] { return request->IsDone(); }};
  if (request->Error() != LocalReviewService::kErrorNone) co_return;
  std::shared_ptr<ReviewOperation> launch = LocalReviewService::LaunchReviewFlow(request->Result());
  co_await engine::WaitUntil{[launch] { return launch->IsDone(); }};
}

void IRate::WriteReview() { LocalReviewService::OpenAddress("market://details?id=" + PackageIdentifier); }

void IRate::GotoShop() { LocalReviewService::OpenAddress("market://details?id=" + PackageIdentifier); }

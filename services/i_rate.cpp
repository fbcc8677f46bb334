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
  // The waits are named locals: a temporary awaitable holding a callable is not safe in every
  // compiler's coroutines.
  std::shared_ptr<ReviewOperation> request = LocalReviewService::RequestReviewFlow();
  ReviewOperation* prepared = request.get();
  engine::WaitUntil preparing{[prepared] { return prepared->IsDone(); }};
  co_await preparing;
  if (request->Error() != LocalReviewService::kErrorNone) co_return;
  std::shared_ptr<ReviewOperation> launch = LocalReviewService::LaunchReviewFlow(request->Result());
  ReviewOperation* launched = launch.get();
  engine::WaitUntil launching{[launched] { return launched->IsDone(); }};
  co_await launching;
}

void IRate::WriteReview() { LocalReviewService::OpenAddress("market://details?id=" + PackageIdentifier); }

void IRate::GotoShop() { LocalReviewService::OpenAddress("market://details?id=" + PackageIdentifier); }

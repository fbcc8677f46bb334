#pragma once
// The store-review service of this desktop build: a local stand-in with the two asynchronous
// operations the rating prompt needs (prepare a request, launch the flow with its result) and an
// in-game review dialog that the services overlay draws while a launched flow is open.
//
// Operations complete on the main thread, in Tick (the overlay calls it every frame with real
// time). Outcomes are settable for tests: SetPrepareError / SetLaunchError make the next operations
// complete with that error code (0: success).
#include <functional>
#include <memory>
#include <string>

// Opaque result of a prepared request, handed back to LaunchReviewFlow.
struct ReviewInfo {
  int RequestId = 0;
};

class ReviewOperation {
 public:
  bool IsDone() const { return done_; }
  int Error() const { return error_; }  // 0: success
  // The prepared information; only meaningful on a successful prepare.
  const ReviewInfo& Result() const { return info_; }

 private:
  friend class LocalReviewService;
  bool done_ = false;
  int error_ = 0;
  ReviewInfo info_;
  float remaining_ = 0;
  bool isLaunch_ = false;
};

class LocalReviewService {
 public:
  static constexpr int kErrorNone = 0;
  static constexpr int kErrorInvalidRequest = 1;  // a launch with information of no prepared request
  static constexpr int kErrorBusy = 2;            // a review flow is already open

  static std::shared_ptr<ReviewOperation> RequestReviewFlow();
  static std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

  static void Tick(float realSeconds);

  // The dialog of a launched flow: open until the player submits or dismisses it.
  static bool IsDialogOpen();
  // Stars chosen in the open dialog (0 none yet, 1..5).
  static int DialogStars();
  static void SetDialogStars(int stars);
  // The player's answer: submit (with the stars chosen) or "not now". Either completes the launch.
  static void SubmitDialog();
  static void DismissDialog();
  // Submitted ratings so far (tests and the log read it).
  static int SubmittedCount();
  static int LastSubmittedStars();

  // Outcome of the next operations; persists until changed.
  static void SetPrepareError(int error);
  static void SetLaunchError(int error);
  static void SetPrepareSeconds(float seconds);  // how long a prepare takes (default 0.3 s)
  static int PrepareCount();                     // prepare requests made so far

  // Opens a store address: logs it, then hands it to the desktop's opener (xdg-open) directly, as
  // one argument of a new process and never through a shell, when the opener exists. Only
  // "market://", "https://" and "http://" addresses are handed on. Returns whether it was handed on.
  static bool OpenAddress(const std::string& url);
  // Replaces the opener (tests); an empty function restores the desktop one.
  using Opener = std::function<bool(const std::string& url)>;
  static void SetOpener(Opener opener);

  // Revision number, raised whenever what the dialog shows changes.
  static int Revision();
  // Forgets every operation, the dialog and the settings.
  static void Reset();
};

/*
 * Simulates a two-step store review and opens addresses on the desktop. RequestReviewFlow queues
 * an operation that Tick completes after a delay; LaunchReviewFlow takes its request id and opens
 * a dialog, which ends through SubmitDialog or DismissDialog. Callers poll the operations they get
 * back, so Tick has to keep running for a request to finish. OpenAddress stands apart: it checks
 * the scheme, then calls the installed opener or spawns xdg-open, whose ended processes Tick
 * collects. Everything shares one static State, whose revision rises as the dialog changes.
 */
#include "services/local_review_service.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

// POSIX leaves this declaration to the program; it is passed on so that the opener inherits the
// display and session variables.
extern char** environ;

namespace {

struct State {
  std::vector<std::shared_ptr<ReviewOperation>> pending;  // prepares counting down
  // Non-null exactly while a dialog is open, which is how a second launch is recognised as busy.
  std::shared_ptr<ReviewOperation> openLaunch;             // the launch whose dialog is up
  int prepareError = 0;
  int launchError = 0;
  float prepareSeconds = 0.3f;
  int nextRequestId = 0;
  int lastPreparedId = 0;
  int prepareCount = 0;
  int stars = 0;
  int submitted = 0;
  int lastStars = 0;
  int revision = 0;
  LocalReviewService::Opener opener;
  std::vector<pid_t> children;  // openers started and not yet reaped
};

State& S() {
  static State s;
  return s;
}

bool IsAllowedAddress(const std::string& url) {
  for (const char* scheme : {"market://", "https://", "http://"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}

// The desktop opener, started as its own process with the address as its one argument.
bool DesktopOpen(const std::string& url) {
  const char* path = std::getenv("PATH");
  if (!path || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) return false;
  std::string dirs = path;
  bool found = false;
  size_t start = 0;
  // Walks PATH entry by entry. For "/usr/bin:/bin" it tries /usr/bin/xdg-open, moves start to 9,
  // tries /bin/xdg-open and stops at 14, past the length of 13. Empty entries are skipped. Looking
  // first gives a plain false when the program is missing, which a spawn may report only through
  // the child's exit status.
  while (start <= dirs.size() && !found) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/xdg-open";
    if (end > start && access(candidate.c_str(), X_OK) == 0) found = true;
    start = end + 1;
  }
  if (!found) return false;
  std::vector<char> prog(std::begin("xdg-open"), std::end("xdg-open"));
  // argv needs writable, null-terminated strings, hence the copy. No shell takes part, so
  // characters such as & reach the opener unchanged.
  std::vector<char> arg(url.begin(), url.end());
  arg.push_back('\0');
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // The opener hands over to the browser and ends; it is reaped in Tick, never waited for here.
  S().children.push_back(pid);
  return true;
}

void ReapChildren() {
  auto& children = S().children;
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    // With WNOHANG, 0 means still running and the pid is kept. A pid means it has ended, and -1
    // that there is nothing to wait for; both drop the entry. Without this, ended openers would
    // remain as zombies.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
  State& s = S();
  auto op = std::make_shared<ReviewOperation>();
  op->remaining_ = s.prepareSeconds;
  // The error is fixed now, but done_ still waits for the delay, so a failing request takes as
  // long as a successful one.
  op->error_ = s.prepareError;
  if (s.prepareError == kErrorNone) op->info_.RequestId = ++s.nextRequestId;
  ++s.prepareCount;
  s.pending.push_back(op);
  return op;
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
  State& s = S();
  auto op = std::make_shared<ReviewOperation>();
  op->isLaunch_ = true;
  int error = s.launchError;
  // Ids are handed out from 1 upwards: after two successful requests 1 and 2 are accepted, 0 and 3
  // refused.
  if (error == kErrorNone && (info.RequestId <= 0 || info.RequestId > s.nextRequestId)) error = kErrorInvalidRequest;
  if (error == kErrorNone && s.openLaunch) error = kErrorBusy;
  if (error != kErrorNone) {
    op->error_ = error;
    // A refused launch is complete at once, so a caller polling it does not wait for a dialog that
    // never opens.
    op->done_ = true;
    return op;
  }
  s.openLaunch = op;
  s.stars = 0;
  ++s.revision;
  engine::Log::I("Review dialog opened");
  return op;
}

void LocalReviewService::Tick(float realSeconds) {
  State& s = S();
  if (!s.children.empty()) ReapChildren();
  if (s.pending.empty()) return;
  auto pending = std::move(s.pending);
  // A moved-from vector has unspecified contents, so it is cleared before the unfinished
  // operations are put back.
  s.pending.clear();
  for (auto& op : pending) {
    op->remaining_ -= realSeconds;
    if (op->remaining_ <= 0) {
      op->done_ = true;
    } else {
      s.pending.push_back(op);
    }
  }
}

bool LocalReviewService::IsDialogOpen() { return S().openLaunch != nullptr; }
int LocalReviewService::DialogStars() { return S().stars; }

void LocalReviewService::SetDialogStars(int stars) {
  State& s = S();
  if (!s.openLaunch) return;
  // Clamped to 0..5: 7 becomes 5 and -2 becomes 0.
  s.stars = stars < 0 ? 0 : (stars > 5 ? 5 : stars);
  ++s.revision;
}

void LocalReviewService::SubmitDialog() {
  State& s = S();
  if (!s.openLaunch) return;
  ++s.submitted;
  s.lastStars = s.stars;
  engine::Log::I("Review submitted with {0} stars", s.stars);
  // The caller's own shared_ptr keeps the operation alive to read done_; dropping ours frees the
  // slot for the next launch.
  s.openLaunch->done_ = true;
  s.openLaunch.reset();
  ++s.revision;
}

void LocalReviewService::DismissDialog() {
  State& s = S();
  if (!s.openLaunch) return;
  engine::Log::I("Review dialog dismissed");
  // Completes just as a submission does, with no error set; only the submitted count and last
  // stars tell the two apart.
  s.openLaunch->done_ = true;
  s.openLaunch.reset();
  ++s.revision;
}

int LocalReviewService::SubmittedCount() { return S().submitted; }
int LocalReviewService::LastSubmittedStars() { return S().lastStars; }
// Affects requests made from now on; those already pending keep the error they were created with.
void LocalReviewService::SetPrepareError(int error) { S().prepareError = error; }
void LocalReviewService::SetLaunchError(int error) { S().launchError = error; }
void LocalReviewService::SetPrepareSeconds(float seconds) { S().prepareSeconds = seconds > 0 ? seconds : 0; }
int LocalReviewService::PrepareCount() { return S().prepareCount; }

bool LocalReviewService::OpenAddress(const std::string& url) {
  engine::Log::I("Open address {0}", url);
  if (!IsAllowedAddress(url)) {
    engine::Log::W("Open address refused: {0}", url);
    return false;
  }
  State& s = S();
  return s.opener ? s.opener(url) : DesktopOpen(url);
}

void LocalReviewService::SetOpener(Opener opener) { S().opener = std::move(opener); }
int LocalReviewService::Revision() { return S().revision; }

void LocalReviewService::Reset() {
  State& s = S();
  int revision = s.revision + 1;
  // Openers still running outlive the reset, so their pids are carried over for Tick to reap.
  const std::vector<pid_t> children = std::move(s.children);
  s = State{};
  s.children = children;
  s.revision = revision;
}

/*
 * Passes vibration requests to an installed IVibrator, or drops them when there is none. The
 * requests go through Service, which reads the one shared state and logs the absence once;
 * SetVibrator replaces the device and rearms that message.
 */
#include "support/andorid_vibration.h"

#include "engine/log.h"

namespace {

struct VibrationState {
  std::unique_ptr<IVibrator> vibrator;
  bool absenceLogged = false;
};

// A function-local static is built on first use, so even a caller running during static
// initialisation finds it constructed.
VibrationState& State() {
  static VibrationState state;
  return state;
}

// The vibrator, or null after logging its absence the first time.
IVibrator* Service() {
  VibrationState& s = State();
  if (!s.vibrator && !s.absenceLogged) {
    s.absenceLogged = true;
    engine::Log::I("Vibration: this device has no vibrator; vibration does nothing");
  }
  return s.vibrator.get();
}

}  // namespace

void AndoridVibration::Vibrate() {
  if (IVibrator* v = Service()) v->Vibrate();
}

void AndoridVibration::Vibrate(int64_t milliseconds) {
  if (IVibrator* v = Service()) v->Vibrate(milliseconds);
}

void AndoridVibration::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
  if (IVibrator* v = Service()) v->Vibrate(pattern, repeat);
}

void AndoridVibration::Cancel() {
  if (IVibrator* v = Service()) v->Cancel();
}

// Reads the state directly, so merely asking does not log.
bool AndoridVibration::HasVibrator() { return State().vibrator != nullptr; }

bool AndoridVibration::isAndroid() { return State().vibrator != nullptr; }

void AndoridVibration::SetVibrator(std::unique_ptr<IVibrator> vibrator) {
  State().vibrator = std::move(vibrator);
  State().absenceLogged = false;
}

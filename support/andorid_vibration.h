#pragma once
// Device vibration. A phone port installs its vibrator with SetVibrator; without one (the desktop)
// every operation does nothing and the log says so once.
#include <cstdint>
#include <memory>
#include <vector>

class IVibrator {
 public:
  virtual ~IVibrator() = default;
  virtual void Vibrate() = 0;
  virtual void Vibrate(int64_t milliseconds) = 0;
  virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
  virtual void Cancel() = 0;
};

class AndoridVibration {
 public:
  static void Vibrate();
  static void Vibrate(int64_t milliseconds);
  static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
  static void Cancel();
  // True when a vibrator is installed.
  static bool HasVibrator();
  // True when running on the phone platform, i.e. a platform vibrator is installed.
  static bool isAndroid();

  // Installs (or, with null, removes) the platform vibrator; forgets that the absence was logged.
  static void SetVibrator(std::unique_ptr<IVibrator> vibrator);
};

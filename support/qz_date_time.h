#pragma once
// A local calendar date and time as the device's clock reads it (no zone attached).
#include <cstdint>

struct QZDateTime {
  int32_t Year = 1970;
  int32_t Month = 1;  // 1..12
  int32_t Day = 1;    // 1..31
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t Second = 0;
  double Fraction = 0;  // part of a second, 0 <= Fraction < 1

  bool operator==(const QZDateTime&) const = default;
};

#pragma once
// Date and time helpers. Every stored timestamp of the game is in whole seconds from the local
// epoch: the local clock reading at 1970-01-01 00:00:00 UTC (the zone's offset for that date). For a
// zone whose offset has not changed since 1970 the values equal Unix time.
//
// "Now" comes from a clock function that tests replace (SetNowFunction); nothing here reads real
// time behind the caller's back otherwise.
#include <cstdint>
#include <cstddef>
#include <functional>

#include "support/qz_date_time.h"

namespace engine {
struct WaitSeconds;
}

class QZHelper {
 public:
  using NowFunction = std::function<QZDateTime()>;
  // Replaces the device clock; an empty function restores it.
  static void SetNowFunction(NowFunction now);
  // The current local date and time.
  static QZDateTime Now();
  // The local date and time at a Unix instant, as the device's zone reads it.
  static QZDateTime LocalFromUnix(double unixSeconds);

  // Now in whole seconds from the local epoch, saturated to the int32 range.
  static int32_t GetDateTime();
  // Now in seconds from the local epoch, fraction kept.
  static double GetDateTimeStampDouble();
  static double ConverDateTimeToSecond(const QZDateTime& time);
  // Truncated toward zero, saturated to the int32 range.
  static int32_t ConvertDateTimeToLong(const QZDateTime& time);
  static QZDateTime ConvertLongToDateTime(int64_t timeStamp);
  // timeStamp truncated toward zero first.
  static QZDateTime ConvertDoubleToDateTime(double timeStamp);
  static bool IsSameDay(const QZDateTime& d1, const QZDateTime& d2);
  // The stamp's date is today's date.
  static bool CompareStampToToday(double stamp);

  // r cut (not rounded) to v decimal places: 1.779 -> 1.77, -1.779 -> -1.77.
  static float FloatRound(float r, int v);

  // A wait instruction of `second` seconds for routines (co_await QZHelper::GetWaitForSeconds(1)),
  // taken from the cache when one for exactly that value exists. The cache only grows.
  static const engine::WaitSeconds& GetWaitForSeconds(float second);
  static size_t WaitCacheSize();

  static void Vibrate(int64_t t);

  // Seconds between the naive calendar reading 1970-01-01 00:00:00 and the local epoch.
  static int64_t LocalEpochOffset();
};

/*
 * Converts between calendar readings and second stamps, cuts floats to a number of decimals,
 * caches wait objects and passes vibration requests on. Calendar conversions go through a plain
 * count of seconds that ignores zones, and one fixed local offset is subtracted on the way to a
 * stamp and added on the way back. The current time comes from a replaceable function, so the
 * methods built on Now follow it as well.
 */
#include "support/qz_helper.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <memory>

#include "engine/routine.h"
#include "support/andorid_vibration.h"

namespace {

// An empty function means that Now reads the system clock.
QZHelper::NowFunction& NowSource() {
  static QZHelper::NowFunction now;
  return now;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March so that the leap day comes last; January and February therefore
  // belong to the year before.
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are shifted first to round down:
  // year -1 gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 - 719468 is 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// is day 1 of month 1, and the January correction turns 1969 into 1970.
void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far in the era, so that dividing by 365 gives whole years.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

// Seconds of the calendar reading counted naively from 1970-01-01 00:00:00 (no zone).
int64_t NaiveSeconds(const QZDateTime& t) {
  return DaysFromCivil(t.Year, t.Month, t.Day) * 86400 + int64_t{t.Hour} * 3600 + int64_t{t.Minute} * 60 +
         t.Second;
}

QZDateTime FromNaiveSeconds(int64_t s) {
  // Rounds down for negative input so that rest stays within 0..86399: -1 gives day -1 and rest
  // 86399, which is 1969-12-31 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  QZDateTime t;
  CivilFromDays(days, t.Year, t.Month, t.Day);
  t.Hour = static_cast<int32_t>(rest / 3600);
  t.Minute = static_cast<int32_t>(rest / 60 % 60);
  t.Second = static_cast<int32_t>(rest % 60);
  return t;
}

int32_t SaturateToInt32(double v) {
  // NaN and values out of range are handled before the cast, because converting them to an integer
  // is undefined.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

void QZHelper::SetNowFunction(NowFunction now) { NowSource() = std::move(now); }

QZDateTime QZHelper::LocalFromUnix(double unixSeconds) {
  // Floor rather than truncation keeps Fraction non-negative before 1970: -0.25 splits into -1 and
  // 0.75.
  double whole = std::floor(unixSeconds);
  std::time_t t = static_cast<std::time_t>(whole);
  std::tm tm{};
  localtime_r(&t, &tm);
  QZDateTime d;
  // The C library counts years from 1900 and months from 0.
  d.Year = tm.tm_year + 1900;
  d.Month = tm.tm_mon + 1;
  d.Day = tm.tm_mday;
  d.Hour = tm.tm_hour;
  d.Minute = tm.tm_min;
  d.Second = tm.tm_sec;
  d.Fraction = unixSeconds - whole;
  return d;
}

QZDateTime QZHelper::Now() {
  if (NowSource()) return NowSource()();
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return LocalFromUnix(std::chrono::duration<double>(now).count());
}

int64_t QZHelper::LocalEpochOffset() {
  // The zone's offset at the epoch does not change during a run.
  static const int64_t offset = NaiveSeconds(LocalFromUnix(0));
  return offset;
}

int32_t QZHelper::GetDateTime() { return ConvertDateTimeToLong(Now()); }

double QZHelper::GetDateTimeStampDouble() { return ConverDateTimeToSecond(Now()); }

double QZHelper::ConverDateTimeToSecond(const QZDateTime& time) {
  return static_cast<double>(NaiveSeconds(time) - LocalEpochOffset()) + time.Fraction;
}

int32_t QZHelper::ConvertDateTimeToLong(const QZDateTime& time) {
  // Drops the fraction toward zero and holds at the int32 limits instead of wrapping.
  return SaturateToInt32(ConverDateTimeToSecond(time));
}

namespace {
// Far-off stamps are kept inside what the calendar arithmetic handles (about +-29 million years).
constexpr int64_t kStampLimit = 1'000'000'000'000'000;
}  // namespace

QZDateTime QZHelper::ConvertLongToDateTime(int64_t timeStamp) {
  // The clamp also keeps the addition of the offset from overflowing.
  timeStamp = std::clamp(timeStamp, -kStampLimit, kStampLimit);
  return FromNaiveSeconds(LocalEpochOffset() + timeStamp);
}

QZDateTime QZHelper::ConvertDoubleToDateTime(double timeStamp) {
  // NaN would pass both limit checks below, as its comparisons are false, and then reach the
  // integer cast.
  if (std::isnan(timeStamp)) timeStamp = 0;
  constexpr double limit = static_cast<double>(kStampLimit);
  if (timeStamp > limit) timeStamp = limit;
  if (timeStamp < -limit) timeStamp = -limit;
  return ConvertLongToDateTime(static_cast<int64_t>(std::trunc(timeStamp)));
}

bool QZHelper::IsSameDay(const QZDateTime& d1, const QZDateTime& d2) {
  return d1.Year == d2.Year && d1.Month == d2.Month && d1.Day == d2.Day;
}

// Compares calendar dates, not elapsed time: 23:59 and 00:01 two minutes later are different days.
bool QZHelper::CompareStampToToday(double stamp) { return IsSameDay(ConvertDoubleToDateTime(stamp), Now()); }

float QZHelper::FloatRound(float r, int v) {
  const double whole = std::trunc(std::pow(10.0, v));
  // More places than a float carries cut nothing (and 10^v would not fit a float).
  if (whole > static_cast<double>(std::numeric_limits<float>::max())) return r;
  const float p = static_cast<float>(whole);
  const float scaled = p * r;
  // A product that overflows is far beyond the last fractional digit: nothing to cut.
  if (std::isinf(scaled) && std::isfinite(r)) return r;
  // Cuts toward zero instead of rounding: 1.29 with v = 1 becomes 12.9, then 12, then 1.2, and
  // -1.29 gives -1.2.
  return std::trunc(scaled) / p;
}

namespace {
// Keyed by the value's bits after folding -0 into 0 and every NaN into one, so that equal values
// share an entry and NaN does not upset the ordering.
std::map<uint32_t, std::unique_ptr<engine::WaitSeconds>>& DictWaitForSecondes() {
  static std::map<uint32_t, std::unique_ptr<engine::WaitSeconds>> cache;
  return cache;
}
}  // namespace

const engine::WaitSeconds& QZHelper::GetWaitForSeconds(float second) {
  if (second == 0) second = 0;
  if (std::isnan(second)) second = std::numeric_limits<float>::quiet_NaN();
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof second);
  std::memcpy(&bits, &second, sizeof bits);
  auto& slot = DictWaitForSecondes()[bits];
  // Each object has its own allocation and is not erased here, so returned references stay valid
  // while the cache grows. Each distinct duration adds one lasting entry.
  if (!slot) slot = std::make_unique<engine::WaitSeconds>(engine::WaitSeconds{second});
  return *slot;
}

size_t QZHelper::WaitCacheSize() { return DictWaitForSecondes().size(); }

void QZHelper::Vibrate(int64_t t) { AndoridVibration::Vibrate(t); }

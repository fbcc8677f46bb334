/*
 * Checks the time stamps, rounding, time text, cached waits and vibration calls of the support
 * helpers. The stamp tests replace the clock with a fixed local time and compare conversions in
 * both directions, including at the ends of the integer range. Because the process reads its zone
 * offset once, the last test starts this same program again under other time zones and judges each
 * run by its exit status and output. The clock and the vibrator are shared by the whole process,
 * so the tests that install one also remove it.
 */
#include "support/qz_helper.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <limits>

#include "engine/log.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "support/andorid_vibration.h"
#include "support/utils_helper.h"

namespace {

// Fills in the fields as given, without checking the date or applying a zone; the helpers under
// test read the result as local time.
QZDateTime At(int y, int mo, int d, int h, int mi, int s, double fraction = 0) {
  QZDateTime t;
  t.Year = y;
  t.Month = mo;
  t.Day = d;
  t.Hour = h;
  t.Minute = mi;
  t.Second = s;
  t.Fraction = fraction;
  return t;
}

class QZHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderr(false); }
  void TearDown() override { QZHelper::SetNowFunction(nullptr); }
  // The lambda holds its own copy of the time, so the clock stands still until the next SetNow or
  // until TearDown removes it.
  void SetNow(QZDateTime now) {
    QZHelper::SetNowFunction([now] { return now; });
  }
};

TEST_F(QZHelperTest, StampsCountFromTheLocalEpoch) {
  // The offset is local time minus UTC at the epoch, in seconds. At +5:30 it is 19800: the clock
  // read 05:30 at stamp 0, so midnight of 2 January 1970 is 86400 - 19800 = 66600.
  const int64_t offset = QZHelper::LocalEpochOffset();
  // The local clock reading at the epoch is stamp 0; one day later is 86400.
  QZDateTime epoch = QZHelper::ConvertLongToDateTime(0);
  EXPECT_EQ(QZHelper::ConvertDateTimeToLong(epoch), 0);
  EXPECT_EQ(QZHelper::ConverDateTimeToSecond(At(1970, 1, 2, 0, 0, 0)), 86400.0 - static_cast<double>(offset));
  // A zone whose offset has not changed since 1970 gives Unix time: 2000-03-01 is 951868800.
  EXPECT_EQ(QZHelper::ConvertDateTimeToLong(At(2000, 3, 1, 0, 0, 0)), 951868800 - offset);
}

// The fraction must be cut and not rounded: 0.999 must not push the time into the next second. The
// 1969 case covers a stamp before the epoch in zones at or ahead of UTC, and 29 February covers
// the leap day.
TEST_F(QZHelperTest, LongRoundTripKeepsTheTimeToTheSecond) {
  const QZDateTime cases[] = {At(2024, 2, 29, 23, 59, 59, 0.75), At(1970, 1, 1, 0, 0, 0), At(2037, 12, 31, 12, 0, 1),
                              At(1969, 12, 31, 23, 0, 0), At(2026, 12, 23, 9, 14, 3, 0.999)};
  for (const QZDateTime& t : cases) {
    QZDateTime expected = t;
    expected.Fraction = 0;
    EXPECT_EQ(QZHelper::ConvertLongToDateTime(QZHelper::ConvertDateTimeToLong(t)), expected) << t.Year;
  }
}

TEST_F(QZHelperTest, DoubleStampsKeepTheFractionAndTruncateOnTheWayBack) {
  SetNow(At(2026, 5, 17, 8, 30, 15, 0.25));
  const double stamp = QZHelper::GetDateTimeStampDouble();
  // 0.25 is an exact binary fraction and survives beside a ten-digit second count, so the
  // subtraction gives it back without rounding error.
  EXPECT_DOUBLE_EQ(stamp - std::floor(stamp), 0.25);
  EXPECT_EQ(QZHelper::GetDateTime(), static_cast<int32_t>(std::floor(stamp)));
  EXPECT_EQ(QZHelper::ConvertDoubleToDateTime(stamp), At(2026, 5, 17, 8, 30, 15));
  // Truncation goes toward zero: -0.9 becomes stamp 0, where rounding down would give -1.
  EXPECT_EQ(QZHelper::ConvertDoubleToDateTime(-0.9), QZHelper::ConvertLongToDateTime(0));
}

TEST_F(QZHelperTest, ValuesBeyondInt32Saturate) {
  EXPECT_EQ(QZHelper::ConvertDateTimeToLong(At(2100, 1, 1, 0, 0, 0)), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(QZHelper::ConvertDateTimeToLong(At(1800, 1, 1, 0, 0, 0)), std::numeric_limits<int32_t>::min());
  SetNow(At(2200, 6, 1, 0, 0, 0));
  EXPECT_EQ(QZHelper::GetDateTime(), std::numeric_limits<int32_t>::max());
}

TEST_F(QZHelperTest, FarOffStampsGiveADateInsteadOfOverflowing) {
  // Stamps read back from stored data may be anything; the far ends clamp to the same dates.
  const QZDateTime late = QZHelper::ConvertLongToDateTime(std::numeric_limits<int64_t>::max());
  const QZDateTime early = QZHelper::ConvertLongToDateTime(std::numeric_limits<int64_t>::min());
  EXPECT_GT(late.Year, 1'000'000);
  EXPECT_LT(early.Year, -1'000'000);
  // Casting 1e300 straight to int64_t is undefined in C++, so the double has to be limited before
  // it is converted.
  EXPECT_EQ(late, QZHelper::ConvertDoubleToDateTime(1e300));
  EXPECT_EQ(early, QZHelper::ConvertDoubleToDateTime(-1e300));
}

// Two times a hundredth of a second apart can fall on different days, and equal day numbers in
// another month or year do not match.
TEST_F(QZHelperTest, SameDayComparesTheCalendarDate) {
  struct Case {
    QZDateTime a, b;
    bool same;
  } cases[] = {
      {At(2026, 3, 9, 23, 59, 59, 0.99), At(2026, 3, 10, 0, 0, 0), false},
      {At(2026, 3, 10, 0, 0, 0), At(2026, 3, 10, 23, 59, 59), true},
      {At(2025, 3, 10, 12, 0, 0), At(2026, 3, 10, 12, 0, 0), false},
      {At(2026, 4, 10, 12, 0, 0), At(2026, 3, 10, 12, 0, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(QZHelper::IsSameDay(c.a, c.b), c.same);
}

TEST_F(QZHelperTest, StampOfTodayAcrossMidnight) {
  const double lateYesterday = QZHelper::ConverDateTimeToSecond(At(2026, 3, 9, 23, 59, 59, 0.5));
  const double earlyToday = QZHelper::ConverDateTimeToSecond(At(2026, 3, 10, 0, 0, 1));
  SetNow(At(2026, 3, 9, 23, 59, 59, 0.9));
  EXPECT_TRUE(QZHelper::CompareStampToToday(lateYesterday));
  // A stamp from tomorrow is not today either, so the comparison is for the same date and not for
  // "today or later".
  EXPECT_FALSE(QZHelper::CompareStampToToday(earlyToday));
  // The clock passes midnight: the same stamp now belongs to yesterday.
  SetNow(At(2026, 3, 10, 0, 0, 2));
  EXPECT_FALSE(QZHelper::CompareStampToToday(lateYesterday));
  EXPECT_TRUE(QZHelper::CompareStampToToday(earlyToday));
}

TEST_F(QZHelperTest, ClearingTheInjectedClockGoesBackToTheDevice) {
  SetNow(At(1999, 1, 1, 0, 0, 0));
  EXPECT_EQ(QZHelper::Now().Year, 1999);
  QZHelper::SetNowFunction(nullptr);
  EXPECT_NE(QZHelper::Now().Year, 1999);
}

// Digits are dropped toward zero: 1.779 at two places is 177.9, cut to 177, giving 1.77. The
// negative case gives -1.77, where rounding down would give -1.78.
TEST(FloatRoundTest, CutsToTheGivenPlaces) {
  struct Case {
    float r;
    int v;
    float expected;
  } cases[] = {{1.779f, 2, 1.77f}, {-1.779f, 2, -1.77f}, {0.5625f, 2, 0.56f}, {2.0f, 0, 2.0f}, {1.5625f, 1, 1.5f},
               {0.75f, 3, 0.75f}, {1.7778f, 2, 1.77f},
               // More places than 10^v fits in an integer or a float: nothing left to cut.
               {1.5f, 19, 1.5f}, {1.5f, 40, 1.5f}, {3e30f, 10, 3e30f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(QZHelper::FloatRound(c.r, c.v), c.expected) << c.r << " " << c.v;
}

// Whole seconds are cut first and full hours then fall away: 3725 is 1 h 2 min 5 s and prints
// 02:05, while exactly 3600 prints 00:00.
TEST(PraseTimeTest, MinutesAndSecondsWithHoursDropped) {
  struct Case {
    float time;
    const char* text;
  } cases[] = {{75.9f, "01:15"}, {3725, "02:05"}, {59.99f, "00:59"}, {600, "10:00"}, {0, "00:00"}, {3599.5f, "59:59"},
               {3600, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(UtilsHelper::PraseTime(c.time), c.text) << c.time;
}

TEST(WaitCacheTest, OneInstructionPerDistinctValue) {
  // The cache lasts for the whole process, so only its growth is checked. That needs 1.25, 2.5 and
  // 0 to be unused by tests run earlier; the routine test below waits for 1.
  const size_t before = QZHelper::WaitCacheSize();
  const engine::WaitSeconds& one = QZHelper::GetWaitForSeconds(1.25f);
  const engine::WaitSeconds& again = QZHelper::GetWaitForSeconds(1.25f);
  const engine::WaitSeconds& other = QZHelper::GetWaitForSeconds(2.5f);
  EXPECT_EQ(&one, &again);
  EXPECT_NE(&one, &other);
  // The first reference is read after another entry was added, so entries must keep their address
  // as the cache grows.
  EXPECT_FLOAT_EQ(one.seconds, 1.25f);
  EXPECT_FLOAT_EQ(other.seconds, 2.5f);
  // The two zeros compare equal but differ in their bits, so they must share one entry; this makes
  // the third new value counted below.
  EXPECT_EQ(&QZHelper::GetWaitForSeconds(0.0f), &QZHelper::GetWaitForSeconds(-0.0f));
  EXPECT_EQ(QZHelper::WaitCacheSize(), before + 3);
}

class Ticker : public engine::Component {
 public:
  int ticks = 0;
  // Loops without end and awaits the same cached instruction each time, so a wait must leave
  // nothing behind that spoils the next one.
  engine::Routine Run() {
    while (true) {
      co_await QZHelper::GetWaitForSeconds(1);
      ++ticks;
    }
  }
};

TEST(WaitCacheTest, ACachedInstructionWaitsItsSecondsInARoutine) {
  engine::Scene scene("Wait");
  Ticker* t = scene.CreateNode("Ticker")->AddComponent<Ticker>();
  t->StartRoutine(t->Run());
  // 59 frames are about 0.98 s, just short of the first tick. The 62 that follow make 121 frames,
  // about 2.02 s, which is past the second tick and far from the third.
  for (int i = 0; i < 59; ++i) scene.Step(1.0f / 60);
  EXPECT_EQ(t->ticks, 0);
  for (int i = 0; i < 62; ++i) scene.Step(1.0f / 60);
  EXPECT_EQ(t->ticks, 2);
}

// Writes each call as text into a list owned by the test, which must outlive this object. For a
// pattern it keeps only the number of entries and the repeat value, not the durations.
class RecordingVibrator : public IVibrator {
 public:
  explicit RecordingVibrator(std::vector<std::string>& calls) : calls_(calls) {}
  void Vibrate() override { calls_.push_back("vibrate"); }
  void Vibrate(int64_t ms) override { calls_.push_back("vibrate " + std::to_string(ms)); }
  void Vibrate(const std::vector<int64_t>& pattern, int repeat) override {
    calls_.push_back("pattern " + std::to_string(pattern.size()) + " " + std::to_string(repeat));
  }
  void Cancel() override { calls_.push_back("cancel"); }

 private:
  std::vector<std::string>& calls_;
};

TEST(VibrationTest, WithoutAVibratorNothingHappensAndTheLogSaysSoOnce) {
  engine::Log::SetStderr(false);
  AndoridVibration::SetVibrator(nullptr);
  engine::LogCapture log;
  AndoridVibration::Vibrate();
  // The helper's call goes through the same vibrator setting, so it shares the single log message
  // with the direct calls.
  QZHelper::Vibrate(200);
  AndoridVibration::Vibrate({100, 50, 100}, -1);
  AndoridVibration::Cancel();
  EXPECT_EQ(log.Count("no vibrator"), 1);
  EXPECT_FALSE(AndoridVibration::HasVibrator());
}

TEST(VibrationTest, AnInstalledVibratorGetsEveryCall) {
  std::vector<std::string> calls;
  AndoridVibration::SetVibrator(std::make_unique<RecordingVibrator>(calls));
  QZHelper::Vibrate(200);
  AndoridVibration::Vibrate({100, 50}, 0);
  AndoridVibration::Cancel();
  EXPECT_TRUE(AndoridVibration::HasVibrator());
  // Ownership passed to AndoridVibration, so the recorder is taken out before the list it refers
  // to goes out of scope. The comparison comes afterwards and so also shows that removal adds no
  // call.
  AndoridVibration::SetVibrator(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"vibrate 200", "pattern 2 0", "cancel"}));
}

// The stamp scale in zones other than the suite's own. The zone's offset at the epoch is read once
// per process, so each zone runs the time tests in a child run of this program with TZ set.
TEST(QZHelperZoneTest, TimeTestsHoldInZonesWhoseOffsetIsNotZeroOrHasChanged) {
  // The variable marks a child run. Returning from this branch also keeps a child from starting
  // children of its own.
  if (const char* check = std::getenv("MAHJONG_ZONE_CHECK")) {
    // In the child: "offset at the epoch,stamp minus Unix time today".
    long long offset = 0, shift = 0;
    ASSERT_EQ(std::sscanf(check, "%lld,%lld", &offset, &shift), 2) << check;
    EXPECT_EQ(QZHelper::LocalEpochOffset(), offset);
    const double unix = 1766484000;  // 2025-12-23 10:00 UTC
    // The shift is today's offset minus the one at the epoch. For Kiritimati that is 50400 -
    // (-38400) = 88800 seconds.
    EXPECT_EQ(QZHelper::ConvertDateTimeToLong(QZHelper::LocalFromUnix(unix)), static_cast<int64_t>(unix) + shift);
    EXPECT_EQ(QZHelper::ConvertDateTimeToLong(QZHelper::LocalFromUnix(0)), 0);
    return;
  }
  char self[4096];
  // readlink does not end the text with a zero, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  // Each expected pair is what the child parses. POSIX zone strings count hours west of Greenwich
  // as positive, so 3:30 there means an offset of -12600 seconds.
  struct Zone {
    const char* tz;
    const char* expected;
  } zones[] = {
      {"Asia/Kolkata", "19800,0"},               // +5:30 since before 1970: stamps are Unix time
      {"Pacific/Kiritimati", "-38400,88800"},    // -10:40 in 1970, +14:00 today: a day and 40 minutes apart
      {"<-0330>3:30", "-12600,0"},               // a fixed zone west of Greenwich, no zone files needed
  };
  for (const Zone& z : zones) {
    SCOPED_TRACE(z.tz);
    // The quotes keep the shell from taking the angle brackets in a zone name as redirections, and
    // keep a program path with spaces in one piece.
    std::string command = std::string("TZ='") + z.tz + "' MAHJONG_ZONE_CHECK=" + z.expected + " '" + self +
                          "' --gtest_filter='QZHelperTest.*:QZHelperZoneTest.*' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, got);
    // Called after the output has been read to its end; closing earlier could cut off a child that
    // is still writing. The status must be decoded, as a child killed by a signal has no exit
    // code.
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
  }
}

}  // namespace

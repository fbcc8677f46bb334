/*
 * Exercises the process-wide preferences store through its static calls: typed values and
 * defaults, flushing, damaged or odd files, failed writes and writers killed partway. The fixture
 * gives each test an empty temporary folder and a store reset to plain memory; a test that wants a
 * file opens the store on that folder itself. The usual path is set, save or flush, then reopen,
 * so that later reads can only be answered from disk. As the store is static, its contents would
 * leak from one test into the next without the resets around each test. Tests that care about
 * error reports hold a log capture and count its lines.
 */
#include "engine/preferences.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// A missing file gives an empty string just as an empty file does, so a caller that must tell them
// apart checks for existence first. Binary mode keeps the bytes as they are for exact comparison.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream closes when the function returns, so the whole text is in the file before the store
// is asked to read it.
void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Directory iteration has no fixed order, hence the sort. It goes by text, which puts
// ".unreadable.10" before ".unreadable.2", so a position in the result does not tell a file's
// number; callers here use only the count.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".unreadable.") != std::string::npos) found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    Preferences::ResetForTests();
    char pattern[] = "/tmp/prefs_test_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // dir_ can only be taken from it afterwards. A failed assertion here makes gtest skip the test
    // body.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    Preferences::ResetForTests();
    // The error_code form keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Forgets the memory and reads the folder back, as a new run of the program would.
  void Reopen() {
    // The reset has to come first and must drop unsaved values without writing them. The
    // killed-writer test depends on that: the parent still holds the newer generation in memory,
    // and flushing it here would hide what the child left on disk. A failed assertion below ends
    // only this helper, not the calling test.
    Preferences::ResetForTests();
    ASSERT_TRUE(Preferences::Open(dir_.string()));
  }
  fs::path File() const { return dir_ / "prefs.json"; }

  fs::path dir_;
};

TEST_F(PreferencesTest, ValuesOfEveryTypeReadBackAfterReopen) {
  const std::string nested = (dir_ / "new" / "profile").string();
  ASSERT_TRUE(Preferences::Open(nested));  // creates the folders
  // The two ends of the int range show that nothing is rounded or clipped on the way through the
  // file.
  Preferences::SetInt("min", INT_MIN);
  Preferences::SetInt("max", INT_MAX);
  // Floats are compared exactly after the reopen, so the written text needs enough digits to give
  // back the same bits. 1e-38f lies below the smallest normal float and also covers subnormal
  // values.
  Preferences::SetFloat("tenth", 0.1f);
  Preferences::SetFloat("tiny", 1e-38f);
  Preferences::SetFloat("negzero", -0.0f);
  // JSON has no literal for NaN or infinity, so these two values need a form of their own in the
  // file.
  Preferences::SetFloat("nan", std::nanf(""));
  Preferences::SetFloat("inf", -INFINITY);
  Preferences::SetString("empty", "");
  // Mixes characters that JSON must escape with multi-byte UTF-8 that has to come back unchanged.
  Preferences::SetString("text", "quote \" backslash \\ newline \n tab \t 继续消除");
  Preferences::SetString("1_2_time", "not a number");
  Preferences::SetInt("whole", 3);  // an int stays an int even though 3 would read as a float
  Preferences::SetFloat("round", 3.0f);
  ASSERT_TRUE(Preferences::Save());
  Preferences::ResetForTests();
  ASSERT_TRUE(Preferences::Open(nested));

  EXPECT_EQ(Preferences::GetInt("min"), INT_MIN);
  EXPECT_EQ(Preferences::GetInt("max"), INT_MAX);
  EXPECT_EQ(Preferences::GetFloat("tenth"), 0.1f);
  EXPECT_EQ(Preferences::GetFloat("tiny"), 1e-38f);
  // -0.0f equals 0.0f, so only the sign bit can show that it survived. The default is positive,
  // which makes a lost key fail here too.
  EXPECT_TRUE(std::signbit(Preferences::GetFloat("negzero", 1)));
  EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
  EXPECT_EQ(Preferences::GetFloat("inf"), -INFINITY);
  EXPECT_TRUE(Preferences::HasKey("empty"));
  // The default "x" tells a stored empty string from a missing key.
  EXPECT_EQ(Preferences::GetString("empty", "x"), "");
  EXPECT_EQ(Preferences::GetString("text"), "quote \" backslash \\ newline \n tab \t 继续消除");
  EXPECT_EQ(Preferences::GetString("1_2_time"), "not a number");
  EXPECT_EQ(Preferences::GetInt("whole", -1), 3);
  EXPECT_EQ(Preferences::GetFloat("whole", -1), -1);  // stored as int: no float under that key
  EXPECT_EQ(Preferences::GetFloat("round", -1), 3.0f);
  EXPECT_EQ(Preferences::GetInt("round", -1), -1);
}

// Text cut in the middle of a character (and so not UTF-8) must not make the store unsavable.
TEST_F(PreferencesTest, TextThatIsNotUtf8StillSaves) {
  ASSERT_TRUE(Preferences::Open(dir_.string()));
  Preferences::SetInt("coins", 20);
  Preferences::SetString("name", std::string("\xe7\xbb", 2));  // the first two bytes of a character
  // The byte 0xFF cannot occur in UTF-8, so this key needs the same repair as a value. It is read
  // back below under its repaired name.
  Preferences::SetString("ke\xffy", "v");
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetInt("coins"), 20);
  // Both bytes of the cut character together become one replacement character, EF BF BD, not one
  // for each byte.
  EXPECT_EQ(Preferences::GetString("name"), "\xef\xbf\xbd");  // U+FFFD
  EXPECT_EQ(Preferences::GetString("ke\xef\xbf\xbdy"), "v");
}

// Runs without Open, on memory alone. A read under the wrong type gives the caller's default
// rather than a converted value, and a set with another type replaces the old entry instead of
// standing beside it.
TEST_F(PreferencesTest, KeysHoldOneTypeAndDefaultsApplyToMissingOrOtherTypes) {
  EXPECT_EQ(Preferences::GetInt("a", 7), 7);
  EXPECT_EQ(Preferences::GetString("a", "d"), "d");
  EXPECT_FALSE(Preferences::HasKey("a"));
  Preferences::SetInt("a", 1);
  Preferences::SetString("a", "now a string");
  EXPECT_EQ(Preferences::GetInt("a", 7), 7);
  EXPECT_EQ(Preferences::GetString("a"), "now a string");
  Preferences::SetInt("b", 2);
  Preferences::DeleteKey("a");
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(Preferences::HasKey("b"));
  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("b"));
}

// With no folder opened, Save reports success because there is nothing it failed to write. The
// empty FilePath is what shows a caller that the values will not outlive the process.
TEST_F(PreferencesTest, MemoryOnlyStoreWorksAndFlushesNothing) {
  Preferences::SetInt("k", 5);
  EXPECT_TRUE(Preferences::Save());
  Preferences::FlushIfChanged();
  EXPECT_EQ(Preferences::GetInt("k"), 5);
  EXPECT_TRUE(Preferences::FilePath().empty());
}

TEST_F(PreferencesTest, OpenFailsWhenTheFolderCannotBeMade) {
  // A plain file blocks the folder in two ways: as the folder itself, and as the parent of one.
  // Each failed Open logs its own error, which makes two.
  WriteAll(dir_ / "plain_file", "x");
  engine::LogCapture log;
  EXPECT_FALSE(Preferences::Open((dir_ / "plain_file").string()));
  EXPECT_FALSE(Preferences::Open((dir_ / "plain_file" / "below").string()));
  EXPECT_EQ(log.Count("cannot create the folder", 'E'), 2);
  Preferences::SetInt("k", 1);  // still usable in memory
  // After a failed Open the store acts like one that was never opened, so Save has no file to fail
  // on.
  EXPECT_TRUE(Preferences::Save());
  EXPECT_EQ(Preferences::GetInt("k"), 1);
}

TEST_F(PreferencesTest, FlushIfChangedWritesOnlyAfterARealChange) {
  ASSERT_TRUE(Preferences::Open(dir_.string()));
  Preferences::FlushIfChanged();
  EXPECT_FALSE(fs::exists(File())) << "nothing changed yet";

  struct Step {
    const char* what;
    std::function<void()> change;
    bool writes;
  };
  // The rows share one store and build on each other, so their order matters. "other int" leaves i
  // at 2, which lets the later row store 2.0f under the same key and prove that a change of type
  // alone counts as a change. NaN differs from itself, so a plain comparison would write the file
  // again each frame. The first empty string is a change because the key did not exist, even
  // though the text is empty.
  const Step steps[] = {
      {"set int", [] { Preferences::SetInt("i", 1); }, true},
      {"same int again", [] { Preferences::SetInt("i", 1); }, false},
      {"other int", [] { Preferences::SetInt("i", 2); }, true},
      {"set float", [] { Preferences::SetFloat("f", 0.5f); }, true},
      {"same float", [] { Preferences::SetFloat("f", 0.5f); }, false},
      {"set nan", [] { Preferences::SetFloat("n", NAN); }, true},
      {"nan again", [] { Preferences::SetFloat("n", NAN); }, false},
      {"same string", [] { Preferences::SetString("s", ""); }, true},
      {"string again", [] { Preferences::SetString("s", ""); }, false},
      {"same value, other type", [] { Preferences::SetFloat("i", 2.0f); }, true},
      {"delete missing key", [] { Preferences::DeleteKey("nope"); }, false},
      {"delete key", [] { Preferences::DeleteKey("s"); }, true},
      {"read only", [] { (void)Preferences::GetInt("i"); (void)Preferences::HasKey("f"); }, false},
      {"delete all", [] { Preferences::DeleteAll(); }, true},
      {"delete all of nothing", [] { Preferences::DeleteAll(); }, false},
  };
  for (const auto& step : steps) {
    // With the old file gone, its presence after the flush shows that this step wrote it. Rows
    // that expect no write also prove that a vanished file alone does not make the store dirty.
    fs::remove(File());
    step.change();
    Preferences::FlushIfChanged();
    EXPECT_EQ(fs::exists(File()), step.writes) << step.what;
  }
}

TEST_F(PreferencesTest, CloseFlushesPendingChanges) {
  ASSERT_TRUE(Preferences::Open(dir_.string()));
  Preferences::SetString("MKey", "{\"Coins\":20}");
  Preferences::Close();
  // The reopen drops the memory, so the value read next can only come from what Close wrote.
  Reopen();
  EXPECT_EQ(Preferences::GetString("MKey"), "{\"Coins\":20}");
}

TEST_F(PreferencesTest, UnreadableFileIsMovedAsideKeptAndReportedOnce) {
  // Each text breaks one rule of the format: complete JSON, an object on top, an object under
  // Values, and for each key an object with exactly one known type and a value that fits it.
  // 4294967296 is 2 to the 32nd, which a plain narrowing to 32 bits would turn into 0. The deep
  // nesting would cost a recursive reader one stack frame for each of its 5000 levels.
  const std::string bad[] = {
      "{\"Format\":1,\"Values\":{\"a\":{\"int\":",  // cut short
      "",
      "[1,2]",
      "{\"Format\":1}",
      "{\"Format\":1,\"Values\":[]}",
      "{\"Format\":1,\"Values\":{\"a\":5}}",
      "{\"Format\":1,\"Values\":{\"a\":{\"int\":\"5\"}}}",
      "{\"Format\":1,\"Values\":{\"a\":{\"int\":4294967296}}}",
      "{\"Format\":1,\"Values\":{\"a\":{\"int\":1.5}}}",
      "{\"Format\":1,\"Values\":{\"a\":{\"bool\":true}}}",
      "{\"Format\":1,\"Values\":{\"a\":{\"int\":1,\"string\":\"x\"}}}",
      "{\"Format\":1,\"Values\":{\"a\":{\"float\":\"fast\"}}}",
      "{\"Format\":1,\"Values\":{\"a\":{\"float\":1e400}}}",  // no double holds it
      // Nested far past any store's shape, then another key.
      "{\"Format\":1,\"Values\":{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "},\"b\":1}",
  };
  size_t n = 0;
  for (const auto& text : bad) {
    SCOPED_TRACE(text);
    ++n;
    WriteAll(File(), text);
    // A fresh capture for each text, so the line count below covers this Open alone.
    engine::LogCapture log;
    Preferences::ResetForTests();
    // A value set before Open must not slip into the opened store, even when the file gives
    // nothing to replace it.
    Preferences::SetInt("before", 1);
    ASSERT_TRUE(Preferences::Open(dir_.string()));
    EXPECT_FALSE(Preferences::HasKey("before"));
    EXPECT_FALSE(Preferences::HasKey("a"));

    auto aside = AsideFiles(dir_);
    ASSERT_EQ(aside.size(), n) << "earlier moved-aside files must all still be there";
    // Moved files are numbered upwards from 1, so the text of round n ends up under number n and
    // no earlier one is overwritten.
    fs::path newest = dir_ / ("prefs.json.unreadable." + std::to_string(n));
    ASSERT_TRUE(fs::exists(newest));
    EXPECT_EQ(ReadAll(newest), text);
    EXPECT_FALSE(fs::exists(File()));
    // One error line has to name both the original path and the new one, so that a user can find
    // the old data again.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, 'E');
    EXPECT_TRUE(log.Contains(File().string()));
    EXPECT_TRUE(log.Contains(newest.string()));
  }
  EXPECT_EQ(ReadAll(dir_ / "prefs.json.unreadable.1"), bad[0]);

  // The store goes on normally after starting empty.
  Preferences::SetInt("after", 9);
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetInt("after"), 9);
}

TEST_F(PreferencesTest, ThingsThatAreNotARegularFileAreUnreadableWithoutHanging) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  } cases[] = {
      {"a FIFO nobody writes to", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"a file above the cap",
       [](const fs::path& p) {
         WriteAll(p, "{}");
         fs::resize_file(p, engine::kPreferencesMaxFileBytes + 1);  // sparse: costs no disk
       },
       "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case removes the last case's files, so exactly one moved-aside file is
    // expected each time.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Opening a FIFO for reading normally blocks until a writer appears, and reading /dev/zero
    // never reaches an end. The store has to look at the kind and size of the file before it
    // reads, or this test would hang.
    c.make(File());
    engine::LogCapture log;
    Preferences::ResetForTests();
    ASSERT_TRUE(Preferences::Open(dir_.string()));
    EXPECT_EQ(log.Count(c.reason, 'E'), 1) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    // Kept aside under its usual name; the store works and saves a proper file.
    EXPECT_EQ(AsideFiles(dir_).size(), 1u);
    Preferences::SetInt("after", 3);
    ASSERT_TRUE(Preferences::Save());
    // symlink_status looks at the entry itself. A plain status call would follow a link left in
    // place and judge its target instead.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
    Reopen();
    EXPECT_EQ(Preferences::GetInt("after"), 3);
  }
}

TEST_F(PreferencesTest, AFileOfManyKeysReadsBack) {
  // Far more keys than any profile holds; the reader stays linear-logarithmic in them
  // (BM_Preferences_Open100kKeys measures it).
  std::string text = "{\"Format\":1,\"Values\":{";
  // Writes entries such as "k0":{"int":0},"k1":{"int":1}, with a comma before each one but the
  // first. Building the text by hand tests the reader apart from the store's own writer.
  for (int i = 0; i < 100000; ++i) text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":{\"int\":" + std::to_string(i) + "}";
  text += "}}";
  WriteAll(File(), text);
  Reopen();
  // k0 holds 0, so the default of -1 is needed to tell it from a missing key.
  EXPECT_EQ(Preferences::GetInt("k0", -1), 0);
  EXPECT_EQ(Preferences::GetInt("k99999", -1), 99999);
}

TEST_F(PreferencesTest, FailedWriteReportsFalseLogsOnceAndRetries) {
  ASSERT_TRUE(Preferences::Open(dir_.string()));
  // Taking the folder away after a successful Open makes each later write fail while the store
  // still has a file path.
  fs::remove_all(dir_);
  Preferences::SetInt("coins", 30);
  engine::LogCapture log;
  EXPECT_FALSE(Preferences::Save());
  Preferences::FlushIfChanged();
  Preferences::FlushIfChanged();
  // Three attempts failed, yet only one line is logged. FlushIfChanged is meant to run each frame,
  // and a lasting failure would otherwise flood the log.
  EXPECT_EQ(log.Count("cannot write", 'E'), 1);

  fs::create_directories(dir_);
  Preferences::FlushIfChanged();  // still pending, so this frame writes it
  EXPECT_TRUE(fs::exists(File()));
  Reopen();
  EXPECT_EQ(Preferences::GetInt("coins"), 30);
}

TEST_F(PreferencesTest, LeftoverTempFilesOfDeadWritersAreClearedOthersKept) {
  ASSERT_TRUE(Preferences::Open(dir_.string()));
  Preferences::SetInt("kept", 4);
  ASSERT_TRUE(Preferences::Save());
  const fs::path dead = dir_ / "prefs.json.tmp.999999999";  // above any process id
  // The parent of the test process is certainly alive and is not this process, so its id stands
  // for another running writer.
  const fs::path live = dir_ / ("prefs.json.tmp." + std::to_string(getppid()));
  WriteAll(dead, "{\"torn");
  WriteAll(live, "{\"being written");
  // Open is the step that clears the dead writer's file. Neither torn text may affect the values,
  // which come from prefs.json alone.
  Reopen();
  EXPECT_EQ(Preferences::GetInt("kept"), 4);
  EXPECT_TRUE(AsideFiles(dir_).empty());
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live)) << "another running program may be writing it";
  // A save must leave the other process's temporary file alone as well.
  Preferences::SetInt("kept", 5);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_TRUE(fs::exists(live));
}

// Kills a process that is flushing the store at random moments; every time, the file must read
// back whole as either the generation before the write or the one being written.
TEST_F(PreferencesTest, KilledWriterLeavesOldOrNewContentsNeverATornFile) {
  ASSERT_TRUE(Preferences::Open(dir_.string()));
  // All three values derive from the generation, so a mix of two generations cannot pass the
  // check. Generation 27 gives Half 13.5 and a Blob of 4000 + 27 * 7 = 4189 letters 'b', as 27 %
  // 26 is 1.
  auto fill = [](int gen) {
    Preferences::SetInt("Gen", gen);
    Preferences::SetFloat("Half", gen * 0.5f);
    // A few kilobytes: with its syncs a write takes milliseconds, so many kills land inside one.
    Preferences::SetString("Blob", std::string(4000 + gen * 7, static_cast<char>('a' + gen % 26)));
  };
  auto check = [](int gen) {
    return Preferences::GetFloat("Half", -1) == gen * 0.5f &&
           Preferences::GetString("Blob") == std::string(4000 + gen * 7, static_cast<char>('a' + gen % 26));
  };
  // Generation 0 must be on disk before the first writer starts, so that there is an old state to
  // fall back to.
  fill(0);
  ASSERT_TRUE(Preferences::Save());

  // Forks a writer of generation `gen`; the child reports through a pipe when it begins, so the
  // kill lands within the write itself rather than in the fork.
  auto runWriter = [&](int gen, std::chrono::microseconds killAfter, bool kill) {
    // Filled before the fork, so the child inherits the values in its copy of memory and only has
    // to save them. The parent holds them too but does not write them.
    fill(gen);
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      char go = 1;
      // _exit ends the child without running exit handlers or flushing stdio buffers copied from
      // the test process, which could otherwise print gtest output twice.
      if (write(ready[1], &go, 1) != 1) _exit(2);
      _exit(Preferences::Save() ? 0 : 1);
    }
    char go = 0;
    EXPECT_EQ(read(ready[0], &go, 1), 1);
    auto start = std::chrono::steady_clock::now();
    close(ready[0]);
    close(ready[1]);
    if (kill) {
      // Spins instead of sleeping, because a sleep may overrun by more than the few microseconds
      // that separate two kill points.
      while (std::chrono::steady_clock::now() - start < killAfter) {
      }
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    // Waiting for the child means nothing is still writing when the caller reads the folder.
    waitpid(pid, &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  };

  // How long one whole write takes here, so the kills spread over all of it.
  int gen = 0;
  std::chrono::microseconds full{0};
  // Takes the slowest of three undisturbed writes as the full time, and leaves gen at 3 with that
  // generation on disk.
  for (int i = 0; i < 3; ++i) full = std::max(full, runWriter(++gen, {}, false));
  Reopen();
  ASSERT_EQ(Preferences::GetInt("Gen"), gen);

  std::mt19937 rng(12345);
  // Reaches a quarter beyond the full time. If a write takes 2000 us, delays run from 0 to 2500,
  // so some kills come after the write is done and the new generation gets seen as well.
  std::uniform_int_distribution<long> when(0, full.count() * 5 / 4);
  int oldSeen = 0;
  int newSeen = 0;
  engine::LogCapture log;
  for (int round = 0; round < 250; ++round) {
    runWriter(gen + 1, std::chrono::microseconds(when(rng)), true);
    Reopen();
    int found = Preferences::GetInt("Gen", -1);
    ASSERT_TRUE(found == gen || found == gen + 1) << "round " << round << " read generation " << found;
    ASSERT_TRUE(check(found)) << "round " << round << ": contents of generation " << found << " are not whole";
    if (found == gen) {
      ++oldSeen;
    } else {
      ++newSeen;
      // gen moves on only when the new generation reached the disk. After a kill that kept the old
      // one, the next round tries the same gen + 1 again.
      gen = found;
    }
  }
  EXPECT_TRUE(AsideFiles(dir_).empty());
  EXPECT_EQ(log.Count("", 'E'), 0);
  // Both outcomes must occur, or the kills never landed inside a write.
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0);
  std::cout << "[ info ] write takes " << full.count() << " us; kept old " << oldSeen << ", got new " << newSeen
            << "\n";
}

}  // namespace

/*
 * Checks that engine::WriteWholeFile either puts the complete contents in place or reports failure
 * without leaving a partial file. Successful writes go to a temporary folder made for each test.
 * Failures are provoked with special system paths and, in a forked child, with a file size limit.
 */
#include "engine/file_write.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/file_write_test_XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and holds the
    // real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code, a failed cleanup does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(FileWriteTest, WholeContentsArriveAndReplaceTheOld) {
  fs::path p = dir_ / "shot.png";
  std::string data(300000, 'x');
  // A zero byte in the middle shows that the length comes from the string, not from a terminator.
  data[12345] = '\0';
  ASSERT_TRUE(engine::WriteWholeFile(p.string(), "old and longer than the new contents"));
  std::string error;
  ASSERT_TRUE(engine::WriteWholeFile(p.string(), data, &error)) << error;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream back;
  back << in.rdbuf();
  EXPECT_EQ(back.str(), data);
}

TEST_F(FileWriteTest, FailuresAreReportedAndLeaveNothingBehind) {
  struct Case {
    const char* path;
    const char* why;
  } cases[] = {
      {"/dev/full", "cannot write"},           // a full disk
      {"/proc/version", "cannot"},             // takes no data
      {"/nonexistent-folder/shot.png", "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(engine::WriteWholeFile(c.path, std::string(100000, 'x'), &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::exists("/dev/full"));  // a device is never removed
}

TEST_F(FileWriteTest, AFileSizeLimitFailsTheWriteAndRemovesThePartialFile) {
  // In a child, so that the limit stays there; without care the limit's signal ends the process.
  fs::path p = dir_ / "big.png";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The limit is in bytes, so a write of 100000 cannot fit.
    struct rlimit limit {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool ok = engine::WriteWholeFile(p.string(), std::string(100000, 'x'));
    // _exit ends the child without running the parent's exit handlers or returning into the test
    // runner. The code tells the parent which check failed.
    _exit(ok ? 3 : fs::exists(p) ? 4 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: reported success, 4: left the partial file";
}

}  // namespace

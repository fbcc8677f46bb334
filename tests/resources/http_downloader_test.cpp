/*
 * Runs the file downloader against a local HTTP server and compares the files on disk, the
 * callbacks and the requests the server saw. A test adds one task and steps the scene until the
 * download finishes, fails or waits for the user's decision. Data is gathered in a ".temp" file
 * beside the target, and what is left there after a broken transfer is the starting point of the
 * next try. The downloader is a single shared object with static settings, so the fixture sets
 * these before each test and restores them after it.
 */
#include "resources/http_downloader_mgr.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "local_server.h"
#include "test_util.h"

namespace {

class HttpDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene has to be current before a test first asks for the downloader, whose work advances
    // with this scene's steps.
    scene.MakeCurrent();
    // One second keeps the stall tests short; TearDown puts the normal value back.
    HttpDownloaderMgr::s_TimeOutSeconds = 1.0;
    HttpDownloaderMgr::s_IsOnMobileNetwork = [] { return false; };
  }
  void TearDown() override {
    HttpDownloaderMgr::s_TimeOutSeconds = HttpDownloaderMgr::TIME_OUT;
    HttpDownloaderMgr::s_IsOnMobileNetwork = [] { return false; };
  }

  // Starts a download and steps until it ends; the outcome in the fields below.
  bool Fetch(const std::string& path, const std::string& target, double seconds = 20) {
    // Cleared so that a second Fetch in the same test does not end at once on the first one's
    // outcome.
    finished = false;
    error.clear();
    begins = 0;
    HttpDownloaderMgr* d = HttpDownloaderMgr::Instance();
    bool added = d->AddDownloadTask(
        server.Url(path), target, [this](int32_t done, int32_t total) { lastProgress = {done, total}; },
        [this](const std::string& msg) { error = msg; }, [this](const std::string&, int32_t, int32_t) { finished = true; },
        [this](int32_t total) {
          ++begins;
          beginTotal = total;
        });
    if (!added) return false;
    // True says just that the download came to a halt, be it by success, error or waiting for the
    // user. Callers must look at finished and error to tell which.
    return restest::StepUntil(scene, [&] { return finished || !error.empty() || d->isWaitDownloadOrExit(); }, seconds);
  }

  // Members are built in this order and destroyed in reverse: the server needs the folder's path,
  // and the scene goes away before the server does.
  restest::ServiceFolders f{"http"};
  restest::LocalServer server{f.root + "/srv"};
  engine::Scene scene{"HttpDownloaderTest"};
  bool finished = false;
  std::string error;
  int begins = 0;
  int32_t beginTotal = 0;
  std::pair<int32_t, int32_t> lastProgress{0, 0};
};

}  // namespace

TEST_F(HttpDownloaderTest, ResumesAPartialFileFromItsLastByteButOne) {
  std::string body = restest::RandomBytes(10000, 1);
  restest::WriteFile(f.root + "/srv/file.bin", body);
  std::string target = f.root + "/out/file.bin";
  restest::WriteFile(target + ".temp", body.substr(0, 4999) + "X");  // 5000 bytes, the last one torn
  ASSERT_TRUE(Fetch("/file.bin", target));
  ASSERT_TRUE(finished) << error;
  // The part has 5000 bytes, so the download starts at 5000 - 1 = 4999 and fetches the last byte
  // again. That replaces the wrong "X"; starting at 5000 would leave it in the finished file.
  EXPECT_EQ(HttpDownloaderMgr::Instance()->startPosition(), 4999);
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].range, "bytes=4999-");
  EXPECT_EQ(reqs[0].status, 206);
  EXPECT_TRUE(restest::ReadFile(target) == body);
  EXPECT_FALSE(std::filesystem::exists(target + ".temp"));
  EXPECT_EQ(begins, 1);
  // The total is the size of the whole file, not the 10000 - 4999 = 5001 bytes still to come.
  EXPECT_EQ(beginTotal, 10000);
}

TEST_F(HttpDownloaderTest, FreshDownloadAsksForNoRange) {
  std::string body = restest::RandomBytes(300000, 2);
  restest::WriteFile(f.root + "/srv/big.bin", body);
  std::string target = f.root + "/out/big.bin";
  // A file at the target itself is not a part to resume: with no ".temp" beside it the request has
  // no range, and the old contents are replaced.
  restest::WriteFile(target, "old contents");
  ASSERT_TRUE(Fetch("/big.bin", target));
  ASSERT_TRUE(finished) << error;
  EXPECT_EQ(server.Requests().at(0).range, "");
  EXPECT_TRUE(restest::ReadFile(target) == body);
}

TEST_F(HttpDownloaderTest, MobileNetworkStopsFilesOverOneMebibyte) {
  HttpDownloaderMgr::s_IsOnMobileNetwork = [] { return true; };
  // Exactly 1048576 bytes is still within the limit and must download without a question; only the
  // larger file stops.
  std::string exact = restest::RandomBytes(1048576, 3);
  std::string over = restest::RandomBytes(2 * 1048576, 4);
  restest::WriteFile(f.root + "/srv/exact.bin", exact);
  restest::WriteFile(f.root + "/srv/over.bin", over);

  ASSERT_TRUE(Fetch("/exact.bin", f.root + "/out/exact.bin"));
  EXPECT_TRUE(finished) << error;
  EXPECT_TRUE(restest::ReadFile(f.root + "/out/exact.bin") == exact);

  HttpDownloaderMgr* d = HttpDownloaderMgr::Instance();
  ASSERT_TRUE(Fetch("/over.bin", f.root + "/out/over.bin"));
  EXPECT_FALSE(finished);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_TRUE(d->isWaitDownloadOrExit());
  EXPECT_EQ(begins, 1);
  EXPECT_FALSE(std::filesystem::exists(f.root + "/out/over.bin"));
  // Waiting for the decision is not a stall.
  for (int i = 0; i < 80; ++i) {
    // 80 rounds of 20 ms last at least 1.6 seconds, and the scene advances by 80/60, about 1.3;
    // both exceed the one-second time-out.
    scene.Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(error.empty()) << error;
  // The user goes on.
  d->WorkForground();
  EXPECT_FALSE(d->isWaitDownloadOrExit());
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return finished || !error.empty(); }));
  EXPECT_TRUE(finished) << error;
  EXPECT_TRUE(restest::ReadFile(f.root + "/out/over.bin") == over);
}

TEST_F(HttpDownloaderTest, RefusesASecondTaskAndIncompleteTasks) {
  restest::WriteFile(f.root + "/srv/a.bin", "a");
  HttpDownloaderMgr* d = HttpDownloaderMgr::Instance();
  auto err = [](const std::string&) {};
  auto fin = [](const std::string&, int32_t, int32_t) {};
  engine::LogCapture log;
  // The progress callback may be null, unlike the error and finish callbacks refused further down.
  ASSERT_TRUE(d->AddDownloadTask(server.Url("/a.bin"), f.root + "/out/a.bin", nullptr, err, fin));
  // Counted but not started yet: already busy.
  EXPECT_FALSE(d->AddDownloadTask(server.Url("/a.bin"), f.root + "/out/b.bin", nullptr, err, fin));
  EXPECT_TRUE(log.Contains("HttpDownloaderMgr is busy!", 'E'));
  scene.Step(1.0f / 60);
  EXPECT_TRUE(d->isDownloading());
  EXPECT_FALSE(d->AddDownloadTask(server.Url("/a.bin"), f.root + "/out/b.bin", nullptr, err, fin));
  EXPECT_EQ(log.Count("HttpDownloaderMgr is busy!", 'E'), 2);
  // The first task must end before the next checks, or they would be refused as busy instead of
  // for their own reasons.
  ASSERT_TRUE(restest::StepUntil(scene, [&] { return !d->isDownloading(); }));

  // Once idle, the other refusals.
  log.Clear();
  EXPECT_FALSE(d->AddDownloadTask("", f.root + "/x", nullptr, err, fin));
  EXPECT_FALSE(d->AddDownloadTask(server.Url("/a.bin"), "", nullptr, err, fin));
  EXPECT_FALSE(d->AddDownloadTask(server.Url("/a.bin"), f.root + "/x", nullptr, nullptr, fin));
  EXPECT_FALSE(d->AddDownloadTask(server.Url("/a.bin"), f.root + "/x", nullptr, err, nullptr));
  EXPECT_EQ(log.Texts('E'), (std::vector<std::string>{"uri is empty", "LocalPath is empty", "onError & onFinshed should not be null!",
                                                      "onError & onFinshed should not be null!"}));
}

TEST_F(HttpDownloaderTest, StalledServerHitsTheTimeOut) {
  server.Stall("/stall.bin");
  engine::LogCapture log;
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Fetch("/stall.bin", f.root + "/out/stall.bin"));
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(error, "Time-Out," + server.Url("/stall.bin"));
  EXPECT_TRUE(log.Contains("Time-Out," + server.Url("/stall.bin"), 'E'));
  // Slightly under the one-second limit, to allow for differences in how the two sides measure
  // time.
  EXPECT_GE(took, 0.9);
  EXPECT_FALSE(std::filesystem::exists(f.root + "/out/stall.bin"));
  EXPECT_FALSE(HttpDownloaderMgr::Instance()->isDownloading());
}

TEST_F(HttpDownloaderTest, DefaultStallTimeOutIsTenSeconds) {
  HttpDownloaderMgr::s_TimeOutSeconds = HttpDownloaderMgr::TIME_OUT;
  server.Stall("/stall.bin");
  auto start = std::chrono::steady_clock::now();
  // The waiting limit is raised to 30 seconds so that the downloader's own ten-second time-out
  // ends the test.
  ASSERT_TRUE(Fetch("/stall.bin", f.root + "/out/stall.bin", 30));
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(error, "Time-Out," + server.Url("/stall.bin"));
  EXPECT_GE(took, 9.9);
  EXPECT_LT(took, 14.0);
}

TEST_F(HttpDownloaderTest, DroppedConnectionKeepsThePartAndTheNextTryResumes) {
  std::string body = restest::RandomBytes(400000, 5);
  restest::WriteFile(f.root + "/srv/drop.bin", body);
  // The first answer breaks off after 150000 of the 400000 bytes; the second request gets a normal
  // one.
  server.DropOnce("/drop.bin", body, 150000);
  std::string target = f.root + "/out/drop.bin";
  ASSERT_TRUE(Fetch("/drop.bin", target));
  EXPECT_FALSE(finished);
  EXPECT_NE(error.find("#ReadData:"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(target));
  auto kept = std::filesystem::file_size(target + ".temp");
  // How much reached the disk before the break varies, so a range is checked. It must be above
  // zero for the kept - 1 below, which would wrap around in unsigned arithmetic.
  EXPECT_GT(kept, 0u);
  EXPECT_LE(kept, 150000u);
  ASSERT_TRUE(Fetch("/drop.bin", target));
  ASSERT_TRUE(finished) << error;
  // The same rule as for any part: resume one byte before its end, here computed from the size
  // kept.
  EXPECT_EQ(server.Requests().back().range, "bytes=" + std::to_string(kept - 1) + "-");
  EXPECT_TRUE(restest::ReadFile(target) == body);
}

TEST_F(HttpDownloaderTest, ErrorStatusIsReportedWithItsDescription) {
  engine::LogCapture log;
  // Fetch is true here as well, since an error also ends the wait.
  ASSERT_TRUE(Fetch("/missing.bin", f.root + "/out/missing.bin"));
  EXPECT_EQ(error, "Not Found," + server.Url("/missing.bin"));
  EXPECT_TRUE(log.Contains("StatusCode=404, desc=Not Found", 'E'));
  EXPECT_FALSE(std::filesystem::exists(f.root + "/out/missing.bin"));
}

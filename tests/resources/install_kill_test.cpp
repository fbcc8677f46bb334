/*
 * Checks that installing a downloaded package is all or nothing, even when the process dies by
 * SIGKILL part-way. Build 100 is laid out as installed and build 200 as staged, a forked child
 * runs the install, and the parent kills it, runs recovery and compares the bundle files with the
 * installed configuration. Parent and child share no memory, so the folders on disk decide the
 * verdict. One uninterrupted install comes first because its duration sets the range of the random
 * kill delays.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "resources/asset_data_table.h"
#include "resources/md5.h"
#include "resources/res_package_handler.h"
#include "resources/res_update_installer.h"
#include "resources/res_update_record.h"
#include "test_util.h"

using DAdodaDuda::AssetDataPackage;
using DAdodaDuda::AssetDataTable;

namespace {

constexpr int kBundles = 40;

// Both versions of index i pass the same arguments to RandomBytes and differ in a three-letter
// prefix, so it takes the MD5, not the size, to tell them apart.
std::string Body(int i, const char* version) { return std::string(version) + std::to_string(i) + restest::RandomBytes(32768, i); }

// The old package installed, the new one downloaded and recorded, waiting to be installed.
void Prepare(const restest::ServiceFolders& f) {
  std::filesystem::remove_all(f.persistent);
  std::filesystem::create_directories(f.persistent);
  ResPackage pkg("ui", "Assets/");
  AssetDataPackage oldP("ui", "Assets/ui", 100), newP("ui", "Assets/ui", 200);
  ResUpdateRecord record(&pkg);
  for (int i = 0; i < kBundles; ++i) {
    std::string name = "ui/b" + std::to_string(i);
    std::string o = Body(i, "old"), n = Body(i, "new");
    restest::WriteFile(f.persistent + "Res/Assets/" + name, o);
    restest::WriteFile(f.persistent + "Download/Stage/Assets/" + name, n);
    oldP.AddABName(name, {}, Md5::OfBytes(o.data(), o.size()), static_cast<int32_t>(o.size()), 100);
    newP.AddABName(name, {}, Md5::OfBytes(n.data(), n.size()), static_cast<int32_t>(n.size()), 200);
    // The record repeats the MD5, size and build time given to newP. A failed ASSERT returns from
    // this helper, not from the calling test.
    ASSERT_TRUE(record.AddRecord(name, Md5::OfBytes(n.data(), n.size()), static_cast<int32_t>(n.size()), 200));
  }
  record.Close();
  ASSERT_TRUE(oldP.Save(f.persistent + "Res/"));
  ASSERT_TRUE(newP.Save(f.persistent + "Download/"));
}

enum class State { Old, New, Mixed };

// What a restarted program would use: the installed configuration, and whether every bundle
// file matches it.
State Inspect(const restest::ServiceFolders& f, std::string* why) {
  AssetDataTable t;
  t.LoadPackageFromFile(f.persistent + "Res/Assets/ui/asset_bindle_config.bin");
  auto packages = t.allAssetDataPackages();
  // A configuration that could not be loaded shows up as zero packages and counts as Mixed, since
  // a killed install must not leave the program without one.
  if (packages.size() != 1) {
    *why = "no installed configuration";
    return State::Mixed;
  }
  for (const auto& u : packages[0]->GetAllABUnit()) {
    auto md5 = Md5::OfFile(f.persistent + "Res/Assets/" + u.abName);
    if (!md5 || *md5 != u.md5) {
      *why = u.abName + " does not match the configuration of build " + std::to_string(packages[0]->buildTime());
      return State::Mixed;
    }
  }
  return packages[0]->buildTime() == 200 ? State::New : State::Old;
}

// Installs in a child process, killed after `delay` (or left to finish when negative).
void InstallInChild(std::chrono::microseconds delay) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ResPackageHandler h(ResPackage("ui", "Assets/"));
    bool ok = h.MoveABConfig2Use();
    // _exit skips the atexit handlers and stdio flushing inherited from the parent, so the child
    // neither repeats buffered output nor goes on running the tests.
    _exit(ok ? 0 : 3);
  }
  int status = 0;
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
  }
  // Until the child is reaped here its pid cannot be reused, so the signal above cannot hit
  // another process. After a timed kill the status is not checked, as the child may have finished
  // first.
  waitpid(pid, &status, 0);
  if (delay.count() < 0) {
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace

TEST(InstallKillTest, KilledAtAnyMomentLeavesTheOldOrTheNewPackage) {
  restest::ServiceFolders f("kill");
  Prepare(f);
  std::string why;
  ASSERT_EQ(Inspect(f, &why), State::Old) << why;
  auto start = std::chrono::steady_clock::now();
  InstallInChild(std::chrono::microseconds(-1));
  auto full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(Inspect(f, &why), State::New) << why;
  EXPECT_FALSE(std::filesystem::exists(f.persistent + "Res/Assets/ui/update_config.bin"));

  std::mt19937 rng(1223);
  int olds = 0, news = 0, interrupted = 0;
  const int kTrials = 40;
  for (int trial = 0; trial < kTrials; ++trial) {
    Prepare(f);
    // With a full install of 5000 us the delay falls between 0 and 6000 us, so kills can land
    // before, during and after the install.
    auto delay = std::chrono::microseconds(rng() % static_cast<uint32_t>(full.count() * 12 / 10 + 1));
    InstallInChild(delay);
    bool journal = std::filesystem::exists(ResUpdateInstaller::JournalPath());
    interrupted += journal;
    // The restarted program finishes what was committed before it reads anything.
    ResUpdateInstaller::RecoverAll();
    State s = Inspect(f, &why);
    ASSERT_NE(s, State::Mixed) << "trial " << trial << " after " << delay.count() << " us: " << why;
    if (s == State::New) {
      ++news;
      EXPECT_FALSE(std::filesystem::exists(f.persistent + "Res/Assets/ui/update_config.bin"));
    } else {
      ++olds;
    }
    EXPECT_FALSE(std::filesystem::exists(ResUpdateInstaller::JournalPath()));
  }
  std::printf("[ kill ] full install %lld us; %d trials: %d old, %d new, %d stopped mid-install and finished on restart\n",
              static_cast<long long>(full.count()), kTrials, olds, news, interrupted);
}

TEST(InstallKillTest, InstallRefusesWhenAStagedFileIsMissing) {
  restest::ServiceFolders f("missing");
  Prepare(f);
  // What goes missing is the new configuration; the staged bundles stay. The refusal must leave
  // neither a journal nor a changed installed file.
  std::filesystem::remove(f.persistent + "Download/Assets/ui/asset_bindle_config.bin");
  ResPackageHandler h(ResPackage("ui", "Assets/"));
  EXPECT_FALSE(h.MoveABConfig2Use());
  std::string why;
  EXPECT_EQ(Inspect(f, &why), State::Old) << why;
  EXPECT_FALSE(std::filesystem::exists(ResUpdateInstaller::JournalPath()));
}

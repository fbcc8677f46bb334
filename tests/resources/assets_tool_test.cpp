// The mahjong-assets command as an operator runs it: build a package from a folder, check a
// resource folder against a server, update it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "local_server.h"
#include "test_util.h"

namespace {

struct ToolRun {
  int code;
  std::string out, err;
};

// Runs the command through the shell and collects its exit code and both streams. The two capture
// files are overwritten by the next run, so their text is read into the result at once. The
// arguments reach the shell unquoted and must not contain paths with spaces.
ToolRun Tool(const std::string& args, const std::string& scratch) {
  std::string out = scratch + "/tool.out", err = scratch + "/tool.err";
  std::string cmd = std::string(MAHJONG_BIN_DIR) + "/mahjong-assets " + args + " > " + out + " 2> " + err;
  int status = std::system(cmd.c_str());
  // system() gives a wait status, not an exit code. WEXITSTATUS has meaning only after a normal
  // exit, so any other end becomes -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, restest::ReadFile(out), restest::ReadFile(err)};
}

}  // namespace

TEST(AssetsToolTest, BuildsChecksAndUpdatesAResourceFolder) {
  std::string root = restest::MakeTempDir("tool");
  // Each folder of files becomes a bundle: three files in ui/main and ui/common give 2 bundles
  // with 3 assets, in the one package "ui".
  restest::WriteFile(root + "/src/ui/main/title.txt", "hello");
  restest::WriteFile(root + "/src/ui/main/button.png", restest::RandomBytes(20000, 9));
  restest::WriteFile(root + "/src/ui/common/strings.txt", "strings");
  ToolRun shipped = Tool("build " + root + "/src " + root + "/ship --shipped", root);
  ASSERT_EQ(shipped.code, 0) << shipped.err;
  EXPECT_NE(shipped.out.find("built 2 bundles with 3 assets in 1 packages"), std::string::npos) << shipped.out;
  EXPECT_TRUE(std::filesystem::exists(root + "/ship/Assets/ui/main"));
  EXPECT_TRUE(std::filesystem::exists(root + "/ship/Assets/ui/asset_bindle_config.bin"));

  // The server's copy: the same folder, one picture changed, built later.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Only ui/main changes; ui/common keeps its contents, so the check below must count one file.
  // The pause before this gives the second build a later time.
  restest::WriteFile(root + "/src/ui/main/button.png", restest::RandomBytes(30000, 10));
  ASSERT_EQ(Tool("build " + root + "/src " + root + "/srv", root).code, 0);
  EXPECT_TRUE(std::filesystem::exists(root + "/srv/ui/main"));
  EXPECT_NE(restest::ReadFile(root + "/srv/Assets/ui/bundles.txt").find("ui/common:"), std::string::npos);

  restest::LocalServer server(root + "/srv");
  std::string common = "--url " + server.Url("/") + " --dir " + root + "/state --shipped " + root + "/ship";
  ToolRun check = Tool("check " + common, root);
  // Exit code 10 means that an update is waiting; after the update the same check gives 0.
  EXPECT_EQ(check.code, 10) << check.err;
  EXPECT_NE(check.out.find("1 file(s)"), std::string::npos) << check.out;
  ToolRun update = Tool("update " + common, root);
  ASSERT_EQ(update.code, 0) << update.err;
  EXPECT_NE(update.err.find("100%"), std::string::npos) << "a progress line while it downloads";
  EXPECT_EQ(restest::ReadFile(root + "/state/Res/Assets/ui/main"), restest::ReadFile(root + "/srv/ui/main"));
  EXPECT_EQ(Tool("check " + common, root).code, 0);

  // A server that does not answer is a failure, and says so.
  ToolRun bad = Tool("update --url http://127.0.0.1:1/ --dir " + root + "/state2 --shipped " + root + "/ship", root);
  EXPECT_EQ(bad.code, 1) << bad.out;
  EXPECT_NE(bad.err.find("Download remote abConfig File Failed."), std::string::npos);
  EXPECT_NE(bad.err.find("the check failed"), std::string::npos) << bad.err;
  // An unknown command has its own code, 2, apart from the 1 of a failed run.
  EXPECT_EQ(Tool("frobnicate", root).code, 2);
  std::filesystem::remove_all(root);
}

// The rating prompt: once per installation, stored before the flow, failures quiet, the dialog.
#include "services/i_rate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ui/button.h"
#include "services/local_services_overlay.h"
#include "services_fixture.h"

namespace {

class IRateTest : public ServicesTest {
 protected:
  IRate* Make() {
    engine::Node& n = Node("Services");
    auto* rate = n.AddComponent<IRate>();
    rate->PackageIdentifier = "org.example.game";
    overlay_ = n.AddComponent<LocalServicesOverlay>();
    Frame();
    return rate;
  }
  // Belongs to a node of the scene, so after NewScene it must not be used until Make has run
  // again.
  LocalServicesOverlay* overlay_ = nullptr;
};

TEST_F(IRateTest, AsksOnceAndNeverAgainAfterARestart) {
  IRate* rate = Make();
  EXPECT_EQ(rate->FlagRate(), 0);
  rate->Rate();
  EXPECT_EQ(engine::Preferences::GetInt("Rate"), 1) << "stored before the flow runs";
  Run(0.5);
  ASSERT_TRUE(LocalReviewService::IsDialogOpen());
  ASSERT_TRUE(overlay_->ReviewPanel()->ActiveInHierarchy());
  EXPECT_FALSE(overlay_->ReviewSubmitButton()->Interactable()) << "no stars chosen yet";
  Click(*overlay_->ReviewStarButton(4));
  Click(*overlay_->ReviewSubmitButton());
  EXPECT_FALSE(LocalReviewService::IsDialogOpen());
  EXPECT_EQ(LocalReviewService::LastSubmittedStars(), 4);
  rate->Rate();
  Run(1);
  EXPECT_EQ(LocalReviewService::PrepareCount(), 1);

  NewScene();
  rate = Make();
  EXPECT_EQ(rate->FlagRate(), 1);
  rate->Rate();
  Run(1);
  EXPECT_EQ(LocalReviewService::PrepareCount(), 1);
  EXPECT_FALSE(LocalReviewService::IsDialogOpen());
}

TEST_F(IRateTest, FailedRequestEndsQuietlyWithTheFlagSet) {
  LocalReviewService::SetPrepareError(7);
  IRate* rate = Make();
  engine::LogCapture log;
  rate->Rate();
  Run(1);
  EXPECT_FALSE(LocalReviewService::IsDialogOpen());
  EXPECT_EQ(engine::Preferences::GetInt("Rate"), 1);
  EXPECT_EQ(log.Count("", 'E'), 0);
}

TEST_F(IRateTest, StoreReviewIgnoresTheFlagAndCloseRateOnlyStoresIt) {
  IRate* rate = Make();
  rate->CloseRate();
  EXPECT_EQ(engine::Preferences::GetInt("Rate"), 1);
  EXPECT_EQ(rate->FlagRate(), 1);
  rate->Rate();
  Run(1);
  EXPECT_FALSE(LocalReviewService::IsDialogOpen());
  rate->StoreReview();
  Run(1);
  EXPECT_TRUE(LocalReviewService::IsDialogOpen());
  Click(*overlay_->ReviewLaterButton());
  EXPECT_FALSE(LocalReviewService::IsDialogOpen());
  EXPECT_EQ(LocalReviewService::SubmittedCount(), 0);
}

TEST_F(IRateTest, StorePageGoesToTheOpenerAsOneAddress) {
  IRate* rate = Make();
  std::vector<std::string> opened;
  LocalReviewService::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  engine::LogCapture log;
  rate->GotoShop();
  rate->PackageIdentifier = "x; rm -rf ~";
  rate->WriteReview();
  EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=org.example.game", "market://details?id=x; rm -rf ~"}));
  EXPECT_TRUE(log.Contains("market://details?id=org.example.game"));
  // A file address is refused before the opener is called, which is why the list still holds two
  // entries.
  EXPECT_FALSE(LocalReviewService::OpenAddress("file:///etc/passwd"));
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace

namespace {

// The desktop opener gets the address as its one argument: no shell ever reads it.
TEST_F(IRateTest, DesktopOpenerGetsTheAddressAsOneArgument) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "services_opener_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "args.txt";
  {
    // printf repeats its format for each argument, so a single argument u gives 1|u| and a split
    // address would give a higher count. The stream closes at the end of this block, before the
    // script is run.
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* oldDisplay = std::getenv("DISPLAY");
  const std::string keepDisplay = oldDisplay ? oldDisplay : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  setenv("DISPLAY", ":99", 1);

  const std::string url = "https://example.org/a b;$(touch " + (dir / "pwned").string() + ")&x=`id`";
  EXPECT_TRUE(LocalReviewService::OpenAddress(url));
  for (int i = 0; i < 200 && !fs::exists(out); ++i) {
    usleep(10000);
    LocalReviewService::Tick(0.01f);
  }
  // The shell creates the file before printf fills it, so its existence alone does not mean the
  // text is complete.
  usleep(50000);
  LocalReviewService::Tick(0.01f);
  std::ifstream in(out);
  std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(args, "1|" + url + "|");
  EXPECT_FALSE(fs::exists(dir / "pwned"));

  setenv("PATH", oldPath.c_str(), 1);
  // The old pointer is only tested for null here, to tell an unset variable from an empty one.
  if (oldDisplay) setenv("DISPLAY", keepDisplay.c_str(), 1); else unsetenv("DISPLAY");
  fs::remove_all(dir);
}

}  // namespace

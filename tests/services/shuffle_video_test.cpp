// The board's shuffle button with no shuffles left pays for a shuffle with a rewarded video, through
// the whole advertising path and the on-screen video; a video closed early shuffles nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/board_scene.h"
#include "board/model/d_map_data.h"
#include "board/model/layer_data.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/i_read_base_configure.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "flow/notification_delegate_center.h"
#include "services/local_services_overlay.h"
#include "services/services_assembly.h"
#include "services/services_settings.h"
#include "services_fixture.h"

namespace {

// The fixture joins a real board to the real services, so a click on shuffle travels the same path
// as in play. The base fixture supplies the scene, the clock and the profile.
class ShuffleVideoTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The resource root outlives a test, so the old one is kept here and TearDown puts it back.
    rootBefore_ = engine::Resources::Root();
    engine::Resources::SetRoot((std::filesystem::path(__FILE__).parent_path() / "../../data").lexically_normal().string());
    GlobalData::ResetForTests();
    engine::Random::Seed(11);
    DDataManager::Init();
    Node("Managers").AddComponent<DAdodaDuda::NotificationDelegateCenter>();
    engine::Node& config = Node("GlobalConfigure");
    auto* faces = config.AddComponent<IReadBaseConfigure>("Config/MahjongConfigure");
    config.AddComponent<GlobalConfigure>(faces, nullptr);
    BoardOptions options;
    options.tilePoolSize = 16;
    BoardParts parts = BuildBoard(*scene_, options);
    parts.camera->SetPixelSize(750, 1334);
    board_ = parts.controller;
    ServicesSettings s = ServicesSettings::Load();
    // These values are set before AddServices receives the settings. Start-up and loading add up
    // to 0.1 + 0.5 = 0.6 s, well inside the 6 seconds run below, so a video is ready when a test
    // begins.
    s.Ads.InitSeconds = 0.1f;
    s.Ads.RewardSeconds = 3;
    s.Ads.Rewarded.LoadSeconds = 0.5f;
    s.Ads.Rewarded.FillRate = 1;
    AddServices(Node("Root"), s);
    overlay_ = LocalServicesOverlay::Instance;
    Frame();

    // Eight tiles in one row: a board with moves, so a shuffle is a plain request.
    map_ = std::make_shared<DMapData>();
    map_->ListLayerData.resize(1);
    // Columns run 0, 2, ... 14, which stays below the MaxCol of 20.
    for (int i = 0; i < 8; ++i) map_->ListLayerData[0].AddRowCol(RowCol(0, 2 * i));
    map_->ListMahJongTypes = {VeduzevOrovo::MahJongType::Bamboo};
    map_->MaxRow = 8;
    map_->MaxCol = 20;
    // A fatal failure in SetUp makes GoogleTest skip the test body, while TearDown still runs.
    ASSERT_TRUE(board_->LoadDataByMapData(map_.get()));
    Run(6);  // the tiles fly in
    StoringData::SetValue<int32_t>("Shuffle", 0, true);
    GlobalData::SharedInstance().ShuffleCount = 0;
  }
  // The scene goes first because the board in it was handed a raw pointer to the map; only then
  // are the map and the shared data released. The base call resets the scene again, which does
  // nothing on an empty pointer.
  void TearDown() override {
    scene_.reset();
    map_.reset();
    GlobalData::ResetForTests();
    DDataManager::Data.reset();
    engine::Resources::SetRoot(rootBefore_);
    ServicesTest::TearDown();
  }

  std::string rootBefore_;
  TileMapController* board_ = nullptr;
  LocalServicesOverlay* overlay_ = nullptr;
  std::shared_ptr<DMapData> map_;
};

TEST_F(ShuffleVideoTest, AWatchedVideoPaysForTheShuffle) {
  ASSERT_FALSE(board_->IsShuffling());
  board_->OnClickShuffle();
  ASSERT_TRUE(LocalAdSdk::IsFullScreenShowing());
  EXPECT_FALSE(board_->IsShuffling());
  // 3.2 s is 192 frames, just past the 3-second reward time, so closing now counts as watched.
  Run(3.2);
  Click(*overlay_->AdCloseButton());
  EXPECT_TRUE(board_->IsShuffling());
  EXPECT_EQ(GlobalData::SharedInstance().ShuffleCount, 3);
  // The fallback 9 differs from the expected 0, so a missing entry cannot pass for an empty stock.
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 9), 0) << "the video paid, not the stock";
}

TEST_F(ShuffleVideoTest, AVideoClosedEarlyShufflesNothing) {
  board_->OnClickShuffle();
  Run(1);
  Click(*overlay_->AdCloseButton());
  // The extra five seconds give a late reward or a delayed shuffle time to show up before the
  // checks.
  Run(5);
  EXPECT_FALSE(board_->IsShuffling());
  EXPECT_EQ(GlobalData::SharedInstance().ShuffleCount, 0);
}

}  // namespace

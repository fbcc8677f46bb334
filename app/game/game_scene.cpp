#include "app/game/game_scene.h"

#include "app/game/game_screens.h"
#include "board/board_scene.h"
#include "board/board_zoom.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_configure.h"
#include "catalogue/i_read_base_configure.h"
#include "catalogue/read_level_configure.h"
#include "engine/application.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "flow/device_listener.h"
#include "flow/game_logic.h"
#include "flow/notification_delegate_center.h"
#include "flow/timer_manager.h"
#include "player/d_red_manger.h"
#include "player/m_daily_ads_reward.h"
#include "screens/list_screens.h"
#include "screens/u_board_extras.h"
#include "screens/ui_hud.h"
#include "engine/ui/rect_transform.h"
#include "screens/ui_statistics.h"
#include "services/services_assembly.h"
#include "support/audio_manager.h"
#include "support/audio_player.h"

void BuildGameScene(engine::Scene& scene) {
  // Before the first scene: the catalogue's start-up (static centre emptied, player document loaded
  // and rolled over to today, configuration record and packages read). The application has opened
  // the preferences and the resource folder by now.
  DDataManager::Init();

  // The scene's managers publish their static instances as they are created. The device listener
  // comes before the timer manager, which subscribes to its pause and resume callbacks.
  engine::Node& managers = *scene.Root().CreateChild("Managers");
  managers.AddComponent<DAdodaDuda::NotificationDelegateCenter>();
  managers.AddComponent<DeviceListener>();
  managers.AddComponent<TimerManager>();

  engine::Node& config = *scene.Root().CreateChild("GlobalConfigure");
  auto* faces = config.AddComponent<IReadBaseConfigure>("Config/MahjongConfigure");
  auto* paths = config.AddComponent<ReadLevelConfigure>(std::vector<LevelConfig>{
      {"Config/Level_Easy", "Map"}, {"Config/Level_Normal", "Map"}, {"Config/Level_Hard", "Map"}});
  config.AddComponent<GlobalConfigure>(faces, paths);

  // The board: camera, pools, controller, layout and touch input (--autoplay plays it by itself).
  BoardOptions boardOptions;
  if (const engine::Application* app = engine::Application::Current()) boardOptions.autoPlay = app->Options().autoplay;
  BoardParts board = BuildBoard(scene, boardOptions);
  // Wheel, pinch, drag and double tap zoom and pan the board.
  if (board.controller) BoardZoom::Attach(*board.controller, board.camera);

  // Day counters and notices of the profile.
  managers.AddComponent<MDailyAdsReward>();
  managers.AddComponent<DRedManger>();

  // Sound: the channels first, then the named clips that play on them.
  engine::Node& audio = *scene.Root().CreateChild("Audio");
  audio.AddComponent<DAdodaDuda::AudioPlayer>();
  auto* audioManager = audio.AddComponent<DAdodaDuda::AudioManager>();
  audioManager->startupPools = DAdodaDuda::AudioManager::GamePools();

  AddServices(scene.Root());

  // The interface: screen manager, HUD, start, pause and result screens, tool offer, mask.
  GameScreens screens = BuildGameScreens(scene);
  // Package and level lists under the HUD's bars; shop, award, no-more-matches and notice popups.
  if (screens.root && screens.overlays && screens.manager)
    BuildListScreens(*screens.root, *screens.overlays, screens.root->FindChild("HUD")).AttachTo(*screens.manager);
  // Play statistics, opened from the start screen.
  if (screens.overlays) UIStatistics::Build(*screens.overlays, screens.start);
  // Undo and redo in the bottom bar; the offer to continue a level in progress; the notice of a
  // board that can no longer be won.
  if (screens.hud && screens.hud->BottomFrame)
    if (engine::Node* play = screens.hud->BottomFrame->GetNode().FindChild("PlayRoot")) UUndoButtons::Build(*play);
  if (screens.overlays) {
    UUnwinnableNotice::Build(*screens.overlays);
    UResumeOffer::Build(*screens.overlays, screens.start);
  }

  engine::Node& flow = *scene.Root().CreateChild("GameLogic");
  auto* logic = flow.AddComponent<GameLogic>();
  logic->GameStartPanel = screens.start;
  logic->GamePausePanel = screens.pause;
  logic->GameHUDPanel = screens.hud;
  logic->GameResultPanel = screens.result;
  logic->TileMapCtrl = board.controller;
  if (board.controller) board.controller->UIHudPanel = screens.hud;
}

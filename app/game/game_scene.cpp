#include "app/game/game_scene.h"

#include "catalogue/d_data_manager.h"
#include "catalogue/global_configure.h"
#include "catalogue/i_read_base_configure.h"
#include "catalogue/read_level_configure.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "flow/device_listener.h"
#include "flow/notification_delegate_center.h"
#include "flow/timer_manager.h"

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

  // The screens, the board and the services join here as they are built.
}

/*
 * Forwards tile face lookups to an attached table and fills GlobalData's difficulty-mode lists
 * from an attached path table. LoadStageData starts a coroutine that loads each map, joins it with
 * the progress in the preferences and appends one list per difficulty. The path table must have
 * read its texts before that, since the routine walks its DictLevelPath.
 */
#include "catalogue/global_configure.h"

#include "board/model/d_map_data.h"
#include "catalogue/global_data.h"
#include "catalogue/i_read_base_configure.h"
#include "catalogue/level_stage_data.h"
#include "catalogue/read_level_configure.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"

GlobalConfigure::GlobalConfigure() = default;

GlobalConfigure::GlobalConfigure(IReadBaseConfigure* faces, ReadLevelConfigure* paths, bool unlockAllStage)
    : UnlockAllStage(unlockAllStage), readBaseConfigure(faces), readLevelConfigure(paths) {}

void GlobalConfigure::Awake() {
  instance = this;
  engine::Time::SetTargetFrameRate(60);
}

void GlobalConfigure::OnDestroy() {
  // Only the component that is still published withdraws itself, so destroying an older one does
  // not hide a newer one.
  if (instance == this) instance = nullptr;
}

const VeduzevOrovo::BaseMahjongData* GlobalConfigure::GetMahjongData(VeduzevOrovo::MahJongType type) const {
  return readBaseConfigure ? readBaseConfigure->GetMahjongData(type) : nullptr;
}

const VeduzevOrovo::BaseMahjongData* GlobalConfigure::GetMahjongDataById(int32_t id) const {
  return readBaseConfigure ? readBaseConfigure->GetMahjongDataByID(id) : nullptr;
}

void GlobalConfigure::GetMahjongDataIDListByType(std::vector<int32_t>& IDBundleList,
                                                 VeduzevOrovo::MahJongType type) const {
  if (readBaseConfigure) readBaseConfigure->GetMahjongDataIDByType(IDBundleList, type);
}

void GlobalConfigure::LoadStageData() {
  // Without a path table the lists of an earlier load stay as they are.
  if (!readLevelConfigure) return;
  StartRoutine(StageLoading());
}

engine::Routine GlobalConfigure::StageLoading() {
  GlobalData& global = GlobalData::SharedInstance();
  // Emptied first, because the lists are appended below: leftovers would shift each new list away
  // from its difficulty's index.
  global.DLevelStageData.clear();
  // Checked by LoadStageData; the routine runs to its closing wait without a break.
  const ReadLevelConfigure& table = *readLevelConfigure;
  // The map iterates in ascending key order and ReadConfigure fills the keys 0, 1, 2 and so on, so
  // pushing in this order puts each list at its difficulty's index.
  for (const auto& [difficulty, paths] : table.DictLevelPath) {
    std::vector<std::shared_ptr<LevelStageData>> levels;
    // A difficulty without a list still gets its (empty) slot, so that list index = difficulty.
    if (!paths) engine::Log::E("GlobalConfigure.LoadStageData: difficulty {0} has no level list", difficulty);
    for (size_t i = 0; paths && i < paths->size(); ++i) {
      const std::string& path = (*paths)[i];
      auto level = std::make_shared<LevelStageData>();
      // A listed map that is missing or refused keeps its place with no map; the parser or this
      // line says why.
      if (std::optional<std::string> text = engine::Resources::LoadText(path))
        level->MapData = DMapData::Parse(*text, path);
      else
        engine::Log::E("GlobalConfigure.LoadStageData: difficulty {0}, level {1}: no map at {2}", difficulty, i, path);
      global.loadLevelData(*level, difficulty, static_cast<int32_t>(i));
      // Has to follow loadLevelData, which sets IsLock from the store. Only the flag in memory
      // changes; the stored lock stays.
      if (UnlockAllStage) level->IsLock = false;
      levels.push_back(std::move(level));
    }
    global.DLevelStageData.push_back(std::move(levels));
  }
  // The routine's only suspension comes after the last use of table and global, so neither
  // reference has to survive into the next frame.
  co_await engine::NextFrame{};
}

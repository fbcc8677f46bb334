#pragma once
// The facade of the face table and the difficulty-mode stage loader. At creation it publishes
// itself and sets the target frame rate to 60.
#include <cstdint>
#include <vector>

#include "board/model/base_mahjong_data.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

class IReadBaseConfigure;
class ReadLevelConfigure;

class GlobalConfigure : public engine::Component {
 public:
  bool EditorMode = false;      // set by the map editor
  bool UnlockAllStage = false;  // open every difficulty-mode level after loading
  // The two tables are components of their own; once one is destroyed it counts as not attached.
  engine::Handle<IReadBaseConfigure> readBaseConfigure;
  engine::Handle<ReadLevelConfigure> readLevelConfigure;
  static inline GlobalConfigure* instance = nullptr;

  GlobalConfigure();
  GlobalConfigure(IReadBaseConfigure* faces, ReadLevelConfigure* paths, bool unlockAllStage = false);

  static GlobalConfigure* DefaultCenter() { return instance; }

  // Face lookups; none (or nothing appended) without a face table.
  const VeduzevOrovo::BaseMahjongData* GetMahjongData(VeduzevOrovo::MahJongType type) const;
  const VeduzevOrovo::BaseMahjongData* GetMahjongDataById(int32_t id) const;
  void GetMahjongDataIDListByType(std::vector<int32_t>& IDBundleList, VeduzevOrovo::MahJongType type) const;

  // Starts the stage loading routine when a path table is attached: every map of every difficulty
  // with its stored progress goes into GlobalData::DLevelStageData (index = difficulty). It runs
  // up to its closing one-frame wait at once, so the lists are filled when this returns.
  void LoadStageData();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine StageLoading();
};

#pragma once
// The flow graph a scene may drive by named triggers, and the controller that sets them.
// FlowGraph is the small stand-in of an animation-driven graph: named triggers, the hash it gives
// state names, and the reports of its states (entering, every frame, leaving) that it hands to the
// YStateBehaviour attached to them (flow/y_state_behaviour.h).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"

namespace DAdodaDuda {
class YStateBehaviour;
}

struct FlowStateInfo {
  int32_t shortNameHash = 0;
  float normalizedTime = 0;
};

class FlowGraph : public engine::Component {
 public:
  void SetTrigger(const std::string& name) { triggers_.insert(name); }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
  bool GetTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
  // The hash of a state name (32-bit FNV-1a).
  static int32_t StringToHash(const std::string& name);

  // Reports a state's event ("OnEnter", "Update", "OnExit") to the behaviours attached to it.
  void Report(const std::string& stateName, const std::string& eventName, int layerIndex = 0);
  void AttachBehaviour(const std::string& stateName, DAdodaDuda::YStateBehaviour* behaviour);

 private:
  std::set<std::string> triggers_;
  struct Attached {
    std::string state;
    DAdodaDuda::YStateBehaviour* behaviour;
  };
  std::vector<Attached> behaviours_;
};

class StateMachineController : public engine::Component {
 public:
  static constexpr const char* Tri_GameStart = "Tri_GameStart";
  static constexpr const char* Tri_LevelSelect = "Tri_LevelSelect";
  static constexpr const char* Tri_GamePause = "Tri_GamePause";
  static constexpr const char* Tri_GameRun = "Tri_GameRun";
  static constexpr const char* Tri_GameResult = "Tri_GameResult";
  static constexpr const char* Tri_GameNext = "Tri_GameNext";
  static constexpr const char* Tri_GameReplay = "Tri_GameReplay";

  FlowGraph* graph = nullptr;  // on the same node, taken at creation

  void InitTriggers();
  void TriggerGameStart();
  void TriggerLevelSelect();
  void TriggerGameRun();
  void TriggerGamePause();
  void TriggerGameResult();
  void TriggerGameReplay();
  void TriggerGameNext();

  void Awake() override;

 private:
  void Set(const char* name);
};

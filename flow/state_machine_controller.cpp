/*
 * Connects named triggers and state reports to the code that reacts to them. The controller writes
 * triggers into the graph on its node, and does nothing when there is none; the graph passes each
 * report to the behaviours attached under that state name. Reports carry the name's hash, which is
 * why every lookup by state must use StringToHash.
 */
#include "flow/state_machine_controller.h"

#include "flow/y_state_behaviour.h"

int32_t FlowGraph::StringToHash(const std::string& name) {
  uint32_t h = 2166136261u;
  // Unsigned char keeps bytes above 127 from being sign-extended, and the unsigned product wraps
  // modulo 2^32. For "a" the result is 3826002220, returned as -468965076.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

void FlowGraph::AttachBehaviour(const std::string& stateName, DAdodaDuda::YStateBehaviour* behaviour) {
  if (behaviour) behaviours_.push_back({stateName, behaviour});
}

void FlowGraph::Report(const std::string& stateName, const std::string& eventName, int layerIndex) {
  FlowStateInfo info;
  info.shortNameHash = StringToHash(stateName);
  for (const Attached& a : behaviours_) {
    // Several behaviours may share a state; they run in the order they were attached.
    if (a.state != stateName) continue;
    if (eventName == DAdodaDuda::YStateBehaviourEvent::OnEnter)
      a.behaviour->OnStateEnter(this, info, layerIndex);
    else if (eventName == DAdodaDuda::YStateBehaviourEvent::Update)
      a.behaviour->OnStateUpdate(this, info, layerIndex);
    else if (eventName == DAdodaDuda::YStateBehaviourEvent::OnExit)
      a.behaviour->OnStateExit(this, info, layerIndex);
  }
}

void StateMachineController::Awake() { graph = GetComponent<FlowGraph>(); }

void StateMachineController::Set(const char* name) {
  if (graph) graph->SetTrigger(name);
}

// Reading a trigger does not consume it, so a set one stays set until it is reset here or on the
// graph.
void StateMachineController::InitTriggers() {
  if (!graph) return;
  for (const char* name : {Tri_GameStart, Tri_LevelSelect, Tri_GamePause, Tri_GameRun, Tri_GameResult, Tri_GameNext,
                           Tri_GameReplay})
    graph->ResetTrigger(name);
}

void StateMachineController::TriggerGameStart() { Set(Tri_GameStart); }
void StateMachineController::TriggerLevelSelect() { Set(Tri_LevelSelect); }
void StateMachineController::TriggerGameRun() { Set(Tri_GameRun); }
void StateMachineController::TriggerGamePause() { Set(Tri_GamePause); }
void StateMachineController::TriggerGameResult() { Set(Tri_GameResult); }
void StateMachineController::TriggerGameReplay() { Set(Tri_GameReplay); }
void StateMachineController::TriggerGameNext() { Set(Tri_GameNext); }

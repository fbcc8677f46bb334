#pragma once
// Attached to a state of the flow graph: forwards the state's reports to the YMachine on the
// graph's node (found on the first entry; without one the report is dropped with a log line).
#include "flow/state_machine_controller.h"
#include "flow/y_state.h"

namespace DAdodaDuda {

class YMachine;

class YStateBehaviour {
 public:
  YMachine* machine = nullptr;

  void OnStateEnter(FlowGraph* graph, const FlowStateInfo& stateInfo, int layerIndex);
  void OnStateUpdate(FlowGraph* graph, const FlowStateInfo& stateInfo, int layerIndex);
  void OnStateExit(FlowGraph* graph, const FlowStateInfo& stateInfo, int layerIndex);
};

}  // namespace DAdodaDuda

/*
 * Passes state reports on to the machine, adding the event name that selects the handler. Entry
 * does the lookup and the other two reuse its result, so they drop their reports silently until a
 * machine is set.
 */
#include "flow/y_state_behaviour.h"

#include "engine/log.h"
#include "flow/y_machine.h"

namespace DAdodaDuda {

void YStateBehaviour::OnStateEnter(FlowGraph* graph, const FlowStateInfo& stateInfo, int layerIndex) {
  // Looked up only while machine is null; once found, the pointer is kept for later reports.
  if (!machine && graph) machine = graph->GetComponent<YMachine>();
  if (!machine) {
    engine::Log::E("Error _YMachine is null");
    return;
  }
  machine->StateBehaviourCallBack(stateInfo.shortNameHash, YStateBehaviourEvent::OnEnter, graph, stateInfo, layerIndex);
}

void YStateBehaviour::OnStateUpdate(FlowGraph* graph, const FlowStateInfo& stateInfo, int layerIndex) {
  if (machine) machine->StateBehaviourCallBack(stateInfo.shortNameHash, YStateBehaviourEvent::Update, graph, stateInfo, layerIndex);
}

void YStateBehaviour::OnStateExit(FlowGraph* graph, const FlowStateInfo& stateInfo, int layerIndex) {
  if (machine) machine->StateBehaviourCallBack(stateInfo.shortNameHash, YStateBehaviourEvent::OnExit, graph, stateInfo, layerIndex);
}

}  // namespace DAdodaDuda

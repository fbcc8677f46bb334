/*
 * Routes a reported state hash to the registered state, which then picks the handler for the
 * event; unknown hashes are ignored.
 */
#include "flow/y_machine.h"

#include "engine/log.h"

namespace DAdodaDuda {

void YMachine::AddState(std::shared_ptr<YState> state) {
  if (!state) return;
  // Hashed before the move empties the pointer. A state with the same hash replaces the earlier
  // one.
  const int32_t hash = FlowGraph::StringToHash(state->Name);
  _hashTable_YState[hash] = std::move(state);
}

void YMachine::StateBehaviourCallBack(int32_t StateNameHash, const std::string& EventName, FlowGraph* g,
                                      const FlowStateInfo& stateInfo, int layerIndex) {
  auto it = _hashTable_YState.find(StateNameHash);
  if (it != _hashTable_YState.end()) it->second->doOnStateInterface(EventName, g, stateInfo, layerIndex);
}

void YMachine::Start() {
  engine::Log::I("YMachine Start");
  graph = GetComponent<FlowGraph>();
}

}  // namespace DAdodaDuda

/*
 * Runs the handler stored for a reported event, ignoring events without a callable.
 */
#include "flow/y_state.h"

namespace DAdodaDuda {

void YState::doOnStateInterface(const std::string& EventName, FlowGraph* graph, const FlowStateInfo& stateInfo,
                                int layerIndex) {
  auto it = _hashTable.find(EventName);
  if (it == _hashTable.end() || it->second.Empty()) return;
  YEventDelegate& handler = it->second;
  // The handler must unpack FlowGraph*, FlowStateInfo and int, in that order.
  if (handler.parameters.size() == 3) handler.parameters = {graph, stateInfo, layerIndex};
  handler.Invoke();
}

}  // namespace DAdodaDuda

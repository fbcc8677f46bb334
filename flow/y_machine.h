#pragma once
// The animation-state bridge's machine: states registered under the hash of their name, reached by
// the reports of the flow graph's state behaviours.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/component.h"
#include "flow/y_state.h"

namespace DAdodaDuda {

class YMachine : public engine::Component {
 public:
  std::map<int32_t, std::shared_ptr<YState>> _hashTable_YState;
  FlowGraph* graph = nullptr;  // on the same node, taken on the first frame

  void AddState(std::shared_ptr<YState> state);
  void StateBehaviourCallBack(int32_t StateNameHash, const std::string& EventName, FlowGraph* graph,
                              const FlowStateInfo& stateInfo, int layerIndex);

  void Start() override;
};

}  // namespace DAdodaDuda

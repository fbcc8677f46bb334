#pragma once
// One state of the animation-state bridge: handlers by event name ("OnEnter", "Update", "OnExit").
// A handler is a bound callable with stored parameters; when it stores exactly three, they are
// replaced by the graph, the state information and the layer index of the report before it runs.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "flow/state_machine_controller.h"

namespace DAdodaDuda {

namespace YStateBehaviourEvent {
inline constexpr const char* OnEnter = "OnEnter";
inline constexpr const char* Update = "Update";
inline constexpr const char* OnExit = "OnExit";
}  // namespace YStateBehaviourEvent

struct YEventDelegate {
  std::function<void(const std::vector<std::any>&)> call;
  std::vector<std::any> parameters;

  bool Empty() const { return !call; }
  void Invoke() const {
    if (call) call(parameters);
  }
};

class YState {
 public:
  std::string Name;
  std::map<std::string, YEventDelegate> _hashTable;

  explicit YState(std::string name) : Name(std::move(name)) {}
  // Replaces a handler of the same event name.
  void AddEvent(const std::string& EventName, YEventDelegate handler) { _hashTable[EventName] = std::move(handler); }
  void RemoveEvent(const std::string& EventName) { _hashTable.erase(EventName); }
  void doOnStateInterface(const std::string& EventName, FlowGraph* graph, const FlowStateInfo& stateInfo,
                          int layerIndex);
};

}  // namespace DAdodaDuda

/*
 * Builds a state machine's states from the scene table, at a moment chosen by startupPoolMode.
 */
#include "flow/i_custom_state.h"

#include <memory>

#include "engine/log.h"

namespace DAdodaDuda {

void ICustomState::Awake() {
  if (startupPoolMode == 0) initStateMachine();
}

void ICustomState::Start() {
  YMachine::Start();
  if (startupPoolMode == 1) initStateMachine();
}

void ICustomState::initStateMachine() {
  for (const CustomStateTable& record : customStateTable) {
    auto state = std::make_shared<YState>(record.stateName);
    // A state gets only the handlers its record fills in.
    if (!record.doOnEnterEvent.Empty()) state->AddEvent(YStateBehaviourEvent::OnEnter, record.doOnEnterEvent);
    if (!record.doUpdateEvent.Empty()) state->AddEvent(YStateBehaviourEvent::Update, record.doUpdateEvent);
    if (!record.doOnExitEvent.Empty()) state->AddEvent(YStateBehaviourEvent::OnExit, record.doOnExitEvent);
    // Checked before this state is added, so a hit comes from an earlier one. It is only logged,
    // and AddState is still called.
    if (_hashTable_YState.count(FlowGraph::StringToHash(record.stateName)))
      engine::Log::E("Duplicate state {0}", record.stateName);
    AddState(state);
  }
}

}  // namespace DAdodaDuda

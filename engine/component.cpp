#include "engine/component.h"

#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

Component::Component() : life_(std::make_shared<detail::Liveness>()) {}

Component::~Component() { life_->alive = false; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshEnabledState();
}

void Component::RefreshEnabledState() {
  if (!awake_) return;
  // Loop: a callback may flip the state again (a component hiding itself in OnEnable).
  for (int guard = 0; guard < 8; ++guard) {
    bool want = IsActiveAndEnabled();
    if (want == enabledState_) return;
    enabledState_ = want;
    if (want) {
      OnEnable();
    } else {
      // Routines belong to the node being shown: hiding the node ends them, switching only the
      // component off does not.
      if (!node_->ActiveInHierarchy()) StopAllRoutines();
      OnDisable();
    }
  }
}

void Component::CallDestroy() {
  if (destroyed_ || !awake_) return;
  if (enabledState_) {
    enabledState_ = false;
    OnDisable();
  }
  destroyed_ = true;
  StopAllRoutines();
  OnDestroy();
  StopAllRoutines();  // in case OnDestroy started one
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.Valid()) return {};
  if (destroyed_ || !node_ || !node_->ActiveInHierarchy()) {
    Log::W("Routine not started: node {0} is inactive", node_ ? node_->Name() : std::string("?"));
    return {};
  }
  return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
  if (node_) GetScene().Routines().Stop(*this, routine);
}

void Component::StopAllRoutines() {
  if (node_) GetScene().Routines().StopAll(*this);
}

}  // namespace engine

/*
 * Stores a transition's endpoints and priority; the trigger lands in OnCondition, while
 * OnTransition stays empty until assigned.
 */
#include "flow/lo_transition.h"

namespace DAdodaDuda {

LOTransition::LOTransition(std::string name, IState* fromState, IState* toState, std::function<bool()> trigger,
                           int32_t priority)
    : OnCondition(std::move(trigger)), _from(fromState), _to(toState), _name(std::move(name)), _priority(priority) {}

}  // namespace DAdodaDuda

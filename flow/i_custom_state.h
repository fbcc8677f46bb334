#pragma once
// A YMachine whose states come from a table of the scene: one record per state name with its
// enter, update and exit handlers. Built at creation (startupPoolMode 0), on the first frame (1),
// or only when initStateMachine() is called (2).
#include <string>
#include <vector>

#include "flow/y_machine.h"

namespace DAdodaDuda {

struct CustomStateTable {
  std::string stateName;
  YEventDelegate doOnEnterEvent;
  YEventDelegate doUpdateEvent;
  YEventDelegate doOnExitEvent;
};

class ICustomState : public YMachine {
 public:
  int32_t startupPoolMode = 0;
  std::vector<CustomStateTable> customStateTable;

  void initStateMachine();

  void Awake() override;
  void Start() override;
};

}  // namespace DAdodaDuda

/*
 * Checks two links between a state graph and game code: state reports routed to handlers, and
 * controller calls that set triggers on the graph. A report travels from the graph to the
 * behaviour attached under the state's name, and from there to the table entry of the same name,
 * whose stored callback runs. The controller sits on the same node as its graph, and the triggers
 * are read back from the graph.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene.h"
#include "flow/i_custom_state.h"
#include "flow/state_machine_controller.h"
#include "flow/y_state_behaviour.h"

namespace {

using namespace DAdodaDuda;

TEST(FlowBridgeTest, ReportsReachTheHandlersOfTheirState) {
  engine::Log::SetStderr(false);
  engine::Scene scene;
  engine::Node* node = scene.CreateNode("Flow");
  auto* graph = node->AddComponent<FlowGraph>();
  std::vector<std::string> calls;
  int layerSeen = -1;
  auto* machine = node->AddComponent<ICustomState>();  // built at creation from an empty table
  machine->startupPoolMode = 2;
  CustomStateTable run;
  run.stateName = "Run";
  run.doOnEnterEvent.call = [&](const std::vector<std::any>&) { calls.push_back("enter run"); };
  // Three stored parameters are replaced by the graph, the state information and the layer.
  run.doUpdateEvent.parameters = {0, 0, 0};
  // The types must match exactly, because any_cast throws on a mismatch: the layer has to arrive
  // as an int and the graph as a FlowGraph pointer.
  run.doUpdateEvent.call = [&](const std::vector<std::any>& p) {
    layerSeen = std::any_cast<int>(p[2]);
    EXPECT_EQ(std::any_cast<FlowGraph*>(p[0]), graph);
  };
  CustomStateTable idle;
  idle.stateName = "Idle";
  idle.doOnExitEvent.call = [&](const std::vector<std::any>&) { calls.push_back("exit idle"); };
  machine->customStateTable = {run, idle};
  // Has to follow the assignment of the table, since the build at creation saw no entries and
  // knows neither state.
  machine->initStateMachine();

  // The graph gets only the addresses of these behaviours, so they must stay alive while reports
  // are made.
  YStateBehaviour onRun, onIdle, onOther;
  graph->AttachBehaviour("Run", &onRun);
  graph->AttachBehaviour("Idle", &onIdle);
  graph->AttachBehaviour("Other", &onOther);
  // The first exit is lost and the one after OnEnter is delivered, which is why "exit idle" is
  // expected once and not twice.
  graph->Report("Idle", "OnExit");  // no machine found yet: dropped
  graph->Report("Idle", "OnEnter");
  graph->Report("Idle", "OnExit");
  graph->Report("Run", "OnEnter");
  graph->Report("Run", "Update", 2);
  graph->Report("Other", "OnEnter");  // no state of that name: ignored
  EXPECT_EQ(calls, (std::vector<std::string>{"exit idle", "enter run"}));
  EXPECT_EQ(layerSeen, 2);
}

TEST(FlowBridgeTest, TriggersAreSetAndCleared) {
  engine::Scene scene;
  engine::Node* node = scene.CreateNode("Flow");
  auto* graph = node->AddComponent<FlowGraph>();
  auto* controller = node->AddComponent<StateMachineController>();
  controller->TriggerGamePause();
  controller->TriggerGameNext();
  EXPECT_TRUE(graph->GetTrigger("Tri_GamePause"));
  EXPECT_TRUE(graph->GetTrigger("Tri_GameNext"));
  controller->InitTriggers();
  EXPECT_FALSE(graph->GetTrigger("Tri_GamePause"));
  EXPECT_FALSE(graph->GetTrigger("Tri_GameNext"));
}

}  // namespace

#pragma once
// A pool of nodes made from one template under one root. Idle items are either switched off or,
// when NoUseHideObject is false, moved far away (so their layout and components stay awake).
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/node_template.h"

namespace engine {
class Node;
}

class QZNodePool {
 public:
  std::string PoolID;
  engine::NodeTemplate TemplateNode;
  engine::Node* ObjectRoot = nullptr;
  int32_t InitCount = 0;
  bool NoUseHideObject = true;
  std::vector<engine::Node*> ListData;

  // Once only: InitCount items.
  void Init();
  // The first idle item (still hidden: the caller shows and places it), else a new one.
  engine::Node* GetItem();
  // Hides the item and names it "Pool_Ready".
  void Recyle(engine::Node* data);
  // Hides every item.
  void RecyleAll();
  // A new hidden item named "pool" + its number; null without a template or root.
  engine::Node* CreateItem();

  bool IsIdle(const engine::Node& item) const;
  engine::Vec3 GetHidePosition() const { return HidePosition; }

 private:
  void Hide(engine::Node& item);

  engine::Vec3 HidePosition{100000, 100000, -100000};
  bool flag_init = false;
};

#pragma once
// A pool of components of type T, each on its own node made from one template; idle items are
// switched off.
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/node_template.h"

template <class T>
class QZComponentPool {
 public:
  std::string PoolID;
  engine::NodeTemplate TemplateNode;
  engine::Node* ObjectRoot = nullptr;
  int32_t InitCount = 0;
  std::vector<T*> ListData;

  // InitCount more items (every call).
  void Init() {
    for (int i = 0; i < InitCount; ++i) CreateItem();
  }
  // The first item whose node is switched off, else a new one.
  T* GetItem() {
    for (T* item : ListData)
      if (item && !item->GetNode().ActiveSelf()) return item;
    return CreateItem();
  }
  void Recyle(T* data) {
    if (!data) return;
    data->GetNode().SetActive(false);
    data->GetNode().SetName("Pool_Ready");
  }
  void RecyleAll() {
    for (T* item : ListData)
      if (item && item->GetNode().ActiveSelf()) item->GetNode().SetActive(false);
  }
  // A new switched-off item named "pool" + its number; null when the template has no T.
  T* CreateItem() {
    if (!TemplateNode || !ObjectRoot) return nullptr;
    std::unique_ptr<engine::Node> copy = TemplateNode(ObjectRoot->GetScene());
    if (!copy) return nullptr;
    copy->SetLocalScale(engine::Vec3::One());
    copy->SetLocalPosition({0, 0, 0});
    copy->SetActive(false);
    copy->SetName("pool" + std::to_string(ListData.size()));
    engine::Node* node = ObjectRoot->AddChild(std::move(copy));
    T* item = node->GetComponent<T>();
    if (item) ListData.push_back(item);
    return item;
  }
};

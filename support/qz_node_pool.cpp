/*
 * Lends nodes without a free list: whether an item is idle is read from its active flag or its
 * position. GetItem therefore returns the same item again until its borrower activates it or moves
 * it away. When none is idle the pool grows by one, and recycling is just hiding.
 */
#include "support/qz_node_pool.h"

#include "engine/node.h"

void QZNodePool::Init() {
  if (flag_init) return;
  flag_init = true;
  for (int i = 0; i < InitCount; ++i) CreateItem();
}

engine::Node* QZNodePool::CreateItem() {
  if (!TemplateNode || !ObjectRoot) return nullptr;
  std::unique_ptr<engine::Node> copy = TemplateNode(ObjectRoot->GetScene());
  if (!copy) return nullptr;
  copy->SetLocalScale(engine::Vec3::One());
  copy->SetLocalPosition({0, 0, 0});
  if (NoUseHideObject) copy->SetActive(false);  // before adoption: no OnEnable for an idle item
  engine::Node* item = ObjectRoot->AddChild(std::move(copy));
  Hide(*item);
  item->SetName("pool" + std::to_string(ListData.size()));
  ListData.push_back(item);
  return item;
}

void QZNodePool::Hide(engine::Node& item) {
  if (NoUseHideObject)
    item.SetActive(false);
  else
    item.SetLocalPosition(HidePosition);
}

bool QZNodePool::IsIdle(const engine::Node& item) const {
  if (NoUseHideObject) return !item.ActiveSelf();
  engine::Vec3 p = item.LocalPosition();
  // Hidden is (100000, 100000, -100000), so z decides in practice: an item at (0, 0, 0) is in use
  // because 0 <= -100000 fails.
  return p.x <= HidePosition.x && p.y <= HidePosition.y && p.z <= HidePosition.z;
}

engine::Node* QZNodePool::GetItem() {
  for (engine::Node* item : ListData)
    if (IsIdle(*item)) return item;
  return CreateItem();
}

void QZNodePool::Recyle(engine::Node* data) {
  if (!data) return;
  Hide(*data);
  data->SetName("Pool_Ready");
}

void QZNodePool::RecyleAll() {
  for (engine::Node* item : ListData) Hide(*item);
}

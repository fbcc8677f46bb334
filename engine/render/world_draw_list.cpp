#include "engine/render/world_draw_list.h"

#include <algorithm>
#include <numeric>

#include "engine/node.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"

namespace engine {
namespace {

bool Shown(const WorldDrawList::Item& item) {
  if (item.sprite) return item.sprite->Visible();
  return item.particles->IsActiveAndEnabled() && item.particles->ParticleCount() > 0;
}

DrawKey KeyOf(const WorldDrawList::Item& item) { return item.sprite ? item.sprite->Key() : item.particles->Key(); }

int OrderOf(const WorldDrawList::Item& item) {
  return item.sprite ? item.sprite->sortingOrder : item.particles->sortingOrder;
}

const Node& NodeOf(const WorldDrawList::Item& item) {
  return item.sprite ? item.sprite->GetNode() : item.particles->GetNode();
}

// Keys that no comparison of DrawsBefore can tell apart.
bool SameKey(const DrawKey& a, const DrawKey& b) {
  if (a.levels.size() != b.levels.size()) return false;
  for (size_t i = 0; i < a.levels.size(); ++i) {
    const DrawKey::Level& x = a.levels[i];
    const DrawKey::Level& y = b.levels[i];
    if (x.order != y.order || !(x.z == y.z) || x.serial != y.serial) return false;
  }
  return true;
}

// Positions 0..n-1 sorted by the keys `key(i)`, stably: the one sort both ways of collecting run, so
// that equal keys give the same order however they were found.
template <class KeyAt>
std::vector<uint32_t> SortedPositions(size_t n, KeyAt&& key) {
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return DrawsBefore(key(a), key(b)); });
  return order;
}

// Every world renderer of the scene, shown or not: the sprites, then the emitters.
std::vector<WorldDrawList::Item> AllRenderers(Scene& scene) {
  std::vector<WorldDrawList::Item> items;
  for (SpriteRenderer* r : scene.FindComponentsOfType<SpriteRenderer>()) items.push_back({r, nullptr});
  for (ParticleEmitter* e : scene.FindComponentsOfType<ParticleEmitter>()) items.push_back({nullptr, e});
  return items;
}

}  // namespace

std::vector<WorldDrawList::Item> WorldDrawList::CollectFresh(Scene& scene) {
  std::vector<Item> items = AllRenderers(scene);
  std::erase_if(items, [](const Item& item) { return !Shown(item); });
  std::vector<DrawKey> keys;
  keys.reserve(items.size());
  for (const Item& item : items) keys.push_back(KeyOf(item));
  std::vector<Item> out;
  out.reserve(items.size());
  for (uint32_t i : SortedPositions(items.size(), [&](uint32_t k) -> const DrawKey& { return keys[k]; }))
    out.push_back(items[i]);
  return out;
}

void WorldDrawList::List(Scene& scene) {
  const std::vector<Item> items = AllRenderers(scene);
  entries_.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    Entry& e = entries_[i];
    e.item = items[i];
    e.keyValid = false;
    e.groups.clear();
    // The sorting groups on the way up, whatever their state: which of them the key takes is read
    // again every frame. They stay put while the tree does.
    for (const Node* n = &NodeOf(e.item); n; n = n->Parent())
      for (int k = 0; k < n->ComponentCount(); ++k)
        if (auto* g = detail::ComponentCast<SortingGroup>(n->GetComponentAt(k)))
          e.groups.push_back({g, g->Enabled(), g->sortingOrder});
  }
  scene_ = &scene;
  treeSerial_ = Node::TreeSerial();
  listed_ = true;
  lastVisible_.clear();
  sortedValid_ = false;
  stats_.listed = true;
}

bool WorldDrawList::Refresh(Entry& e) {
  const int order = OrderOf(e.item);
  bool groupsSame = true;
  for (GroupSeen& g : e.groups) {
    bool enabled = g.group->Enabled();
    if (enabled != g.enabled || g.group->sortingOrder != g.order) {
      groupsSame = false;
      g.enabled = enabled;
      g.order = g.group->sortingOrder;
    }
  }
  if (e.keyValid && groupsSame && e.keyLayout == Node::LayoutSerial() && e.orderInLayer == order) return false;
  DrawKey key = KeyOf(e.item);
  ++stats_.keysMade;
  bool changed = !e.keyValid || !SameKey(key, e.key);
  e.key = std::move(key);
  e.keyLayout = Node::LayoutSerial();
  e.orderInLayer = order;
  e.keyValid = true;
  return changed;
}

const std::vector<WorldDrawList::Item>& WorldDrawList::Collect(Scene& scene) {
  stats_ = {};
  if (!listed_ || scene_ != &scene || treeSerial_ != Node::TreeSerial()) List(scene);
  bool keysChanged = false;
  visible_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!Shown(e.item)) continue;
    if (Refresh(e)) keysChanged = true;
    visible_.push_back(static_cast<uint32_t>(i));
  }
  // The same renderers with the same keys as last frame sort the same way.
  if (!sortedValid_ || keysChanged || visible_ != lastVisible_) {
    sorted_.clear();
    for (uint32_t k :
         SortedPositions(visible_.size(), [&](uint32_t p) -> const DrawKey& { return entries_[visible_[p]].key; }))
      sorted_.push_back(entries_[visible_[k]].item);
    sortedValid_ = true;
    stats_.sorted = true;
  }
  std::swap(visible_, lastVisible_);
  return sorted_;
}

}  // namespace engine

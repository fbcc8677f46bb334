#pragma once
// The world's renderers in the order they are drawn: the visible sprites, then the emitters with
// particles, of a scene, sorted by their draw keys (engine/render/draw_order.h; later is on top).
//
// Kept from one frame to the next, as a still board asks the same of a few hundred renderers every
// frame: the renderers of the scene are listed again only when the tree changed (Node::TreeSerial);
// a renderer's key is made again only when a transform moved (Node::LayoutSerial), its own order or
// a sorting group above it changed (the groups' flags and orders are read every frame); and the
// sort is run again only when the visible renderers or a key changed. What it gives is always what
// CollectFresh works out from nothing.
#include <cstdint>
#include <vector>

#include "engine/render/draw_order.h"

namespace engine {

class ParticleEmitter;
class Scene;
class SortingGroup;
class SpriteRenderer;

class WorldDrawList {
 public:
  // One renderer: a sprite or an emitter.
  struct Item {
    const SpriteRenderer* sprite = nullptr;
    const ParticleEmitter* particles = nullptr;
    bool operator==(const Item&) const = default;
  };

  // This frame's renderers of `scene` in draw order (valid until the next call).
  const std::vector<Item>& Collect(Scene& scene);
  // The same, worked out from nothing.
  static std::vector<Item> CollectFresh(Scene& scene);

  // What the last Collect did again, for tests and benchmarks.
  struct Stats {
    bool listed = false;  // the scene's renderers were listed again
    int keysMade = 0;     // keys made again
    bool sorted = false;  // the sort ran
  };
  const Stats& LastStats() const { return stats_; }

 private:
  // A sorting group on a renderer's way up, as its key saw it.
  struct GroupSeen {
    const SortingGroup* group = nullptr;
    bool enabled = false;
    int order = 0;
  };
  // A renderer of the scene's list and its key.
  struct Entry {
    Item item;
    DrawKey key;
    uint64_t keyLayout = 0;  // Node::LayoutSerial when the key was made
    bool keyValid = false;
    int orderInLayer = 0;    // the renderer's own order when the key was made
    std::vector<GroupSeen> groups;
  };
  void List(Scene& scene);
  // Brings the entry's key up to date; true when it changed.
  bool Refresh(Entry& entry);

  const Scene* scene_ = nullptr;
  uint64_t treeSerial_ = 0;
  bool listed_ = false;
  std::vector<Entry> entries_;  // the sprites, then the emitters, as the scene lists them
  // The visible renderers of the last frame (indices into entries_) and their order.
  std::vector<uint32_t> visible_, lastVisible_;
  std::vector<Item> sorted_;
  bool sortedValid_ = false;
  Stats stats_;
};

}  // namespace engine

// The world's draw order kept from frame to frame follows every change a frame can make, and is
// worked out again only when something it depends on changed.
#include "engine/render/world_draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"

namespace engine {

// How a failed comparison names a renderer (found by argument lookup, so in the item's namespace).
std::ostream& operator<<(std::ostream& os, const WorldDrawList::Item& item) {
  const Component* c = item.sprite ? static_cast<const Component*>(item.sprite)
                                   : static_cast<const Component*>(item.particles);
  return os << (item.sprite ? "sprite " : "particles ") << c->GetNode().Path();
}

}  // namespace engine

namespace {

using engine::Node;
using engine::SortingGroup;
using engine::SpriteRenderer;
using engine::WorldDrawList;

TEST(WorldDrawListTest, KeptOrderEqualsAFreshOneAfterEveryChange) {
  engine::Scene scene;
  auto picture = engine::Sprite::Solid(4, 4);
  // A board of two layers of grouped tiles (a picture each, a second one on some), as the game
  // builds it, and a few renderers outside any group.
  Node* board = scene.CreateNode("board");
  std::vector<Node*> layers, tiles;
  std::vector<SortingGroup*> groups;
  std::vector<SpriteRenderer*> faces;
  for (int l = 0; l < 2; ++l) {
    Node* layer = board->CreateChild("layer" + std::to_string(l));
    layer->AddComponent<SortingGroup>(l);
    layers.push_back(layer);
    for (int t = 0; t < 4; ++t) {
      Node* tile = layer->CreateChild("tile" + std::to_string(t));
      tile->SetLocalPosition({0.5f * t, 0.25f * l, -0.01f * t});
      groups.push_back(tile->AddComponent<SortingGroup>(3 - t));
      auto* face = tile->CreateChild("view")->AddComponent<SpriteRenderer>();
      face->sprite = picture;
      faces.push_back(face);
      if (t % 2 == 0) {
        auto* mark = tile->CreateChild("mark")->AddComponent<SpriteRenderer>();
        mark->sprite = picture;
        mark->sortingOrder = 2;
      }
      tiles.push_back(tile);
    }
  }
  auto* loose = scene.CreateNode("loose")->AddComponent<SpriteRenderer>();
  loose->sprite = picture;
  auto* twin = scene.CreateNode("twin")->AddComponent<SpriteRenderer>();  // same key but its serial
  twin->sprite = picture;
  auto* sparks = tiles[1]->CreateChild("sparks")->AddComponent<engine::ParticleEmitter>();
  sparks->sortingOrder = 1;
  sparks->lifetimeMin = sparks->lifetimeMax = 10;
  SpriteRenderer* added = nullptr;

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  std::vector<Change> changes = {
      {"nothing", [] {}},
      {"a tile moved nearer", [&] { tiles[2]->SetLocalPosition({1, 0, -0.5f}); }},
      {"a layer moved", [&] { layers[0]->SetLocalPosition({0, 0, 0.3f}); }},
      {"a renderer's own order", [&] { faces[3]->sortingOrder = 5; }},
      {"a tile's group order", [&] { groups[0]->sortingOrder = 9; }},
      {"a layer's group order", [&] { layers[0]->GetComponent<SortingGroup>()->sortingOrder = 4; }},
      {"a group switched off", [&] { groups[5]->SetEnabled(false); }},
      {"switched on again", [&] { groups[5]->SetEnabled(true); }},
      {"a tile hidden", [&] { tiles[4]->SetActive(false); }},
      {"a renderer switched off", [&] { faces[6]->SetEnabled(false); }},
      {"a renderer made see-through", [&] { faces[7]->color.a = 0; }},
      {"a renderer without a picture", [&] { loose->sprite = nullptr; }},
      {"all shown again",
       [&] {
         tiles[4]->SetActive(true);
         faces[6]->SetEnabled(true);
         faces[7]->color.a = 1;
         loose->sprite = picture;
       }},
      {"particles emitted", [&] { sparks->Emit(3); }},
      {"a group added on the way up", [&] { faces[1]->GetNode().AddComponent<SortingGroup>(-2); }},
      {"a tile moved to the other layer", [&] { tiles[1]->SetParent(layers[0]); }},
      {"siblings reordered", [&] { tiles[5]->SetAsFirstSibling(); }},
      {"a renderer added", [&] {
         added = tiles[3]->CreateChild("extra")->AddComponent<SpriteRenderer>();
         added->sprite = picture;
         added->sortingOrder = -1;
       }},
      {"a group destroyed", [&] { scene.Destroy(groups[2]); }},
      {"a renderer destroyed", [&] { scene.Destroy(added); }},
      {"a tile destroyed", [&] { scene.Destroy(tiles[6]); }},
      {"particles cleared", [&] { sparks->Clear(); }},
      {"the twin given the loose one's z", [&] { twin->GetNode().SetLocalPosition({3, 3, 0}); }},
  };
  WorldDrawList list;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    scene.Step(0);  // what was destroyed goes
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame);
      std::vector<WorldDrawList::Item> kept = list.Collect(scene);
      EXPECT_EQ(kept, WorldDrawList::CollectFresh(scene));
      // The frame after a change, nothing is worked out again.
      if (frame == 1) {
        EXPECT_FALSE(list.LastStats().listed);
        EXPECT_EQ(list.LastStats().keysMade, 0);
        EXPECT_FALSE(list.LastStats().sorted);
      }
    }
  }
  // The fresh order, checked on its own on a few renderers: the loose pair by their serials, the
  // board's layers by their orders.
  std::vector<WorldDrawList::Item> order = WorldDrawList::CollectFresh(scene);
  auto at = [&](const SpriteRenderer* r) {
    return std::find(order.begin(), order.end(), WorldDrawList::Item{r, nullptr}) - order.begin();
  };
  EXPECT_LT(at(loose), at(twin));
  EXPECT_LT(at(faces[4]), at(faces[0]));  // layer 1 (order 1) before layer 0 (now 4)
}

// Another scene is listed anew.
TEST(WorldDrawListTest, AnotherSceneIsListedAnew) {
  auto picture = engine::Sprite::Solid(2, 2);
  engine::Scene one, two;
  auto* a = one.CreateNode("a")->AddComponent<SpriteRenderer>();
  a->sprite = picture;
  auto* b = two.CreateNode("b")->AddComponent<SpriteRenderer>();
  b->sprite = picture;
  WorldDrawList list;
  EXPECT_EQ(list.Collect(one), (std::vector<WorldDrawList::Item>{{a, nullptr}}));
  EXPECT_EQ(list.Collect(two), (std::vector<WorldDrawList::Item>{{b, nullptr}}));
  EXPECT_TRUE(list.LastStats().listed);
}

}  // namespace

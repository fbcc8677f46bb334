#include "engine/render/draw_order.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/node.h"
#include "engine/render/sorting_group.h"
#include "engine/scene.h"

namespace {

// A chain of `depth` nested sorting groups (orders 1, 2, ...; z 0.5, 1.5, ...) with a leaf under it.
engine::Node* Chain(engine::Scene& scene, int depth, std::vector<engine::SortingGroup*>& groups) {
  engine::Node* n = scene.CreateNode("top");
  for (int i = 0; i < depth; ++i) {
    groups.push_back(n->AddComponent<engine::SortingGroup>(i + 1));
    n->SetLocalPosition({0, 0, 0.5f});
    n = n->CreateChild("g");
  }
  n->SetLocalPosition({0, 0, 0.25f});
  return n;
}

TEST(DrawOrderTest, KeysListTheGroupsOutermostFirstAtEveryDepth) {
  // Paths shorter than, as long as, and longer than the ones kept in place.
  for (int depth : {0, 1, 3, 4, 5, 9}) {
    SCOPED_TRACE(depth);
    engine::Scene scene;
    std::vector<engine::SortingGroup*> groups;
    engine::Node* leaf = Chain(scene, depth, groups);
    engine::DrawKey key = engine::MakeDrawKey(*leaf, 7, 99);
    ASSERT_EQ(key.levels.size(), static_cast<size_t>(depth) + 1);
    for (int i = 0; i < depth; ++i) {
      EXPECT_EQ(key.levels[i].order, i + 1);
      EXPECT_FLOAT_EQ(key.levels[i].z, 0.5f * (i + 1));
      EXPECT_EQ(key.levels[i].serial, groups[i]->serial);
    }
    EXPECT_EQ(key.levels[depth].order, 7);
    EXPECT_FLOAT_EQ(key.levels[depth].z, 0.5f * depth + 0.25f);
    EXPECT_EQ(key.levels[depth].serial, 99u);
  }
}

TEST(DrawOrderTest, DeepKeysCompareLevelByLevel) {
  engine::Scene scene;
  std::vector<engine::SortingGroup*> groups;
  engine::Node* leaf = Chain(scene, 6, groups);
  engine::DrawKey a = engine::MakeDrawKey(*leaf, 0, 1);
  engine::DrawKey b = a;
  // The same path: the renderer's own serial decides.
  b.levels[6].serial = 2;
  EXPECT_TRUE(engine::DrawsBefore(a, b));
  EXPECT_FALSE(engine::DrawsBefore(b, a));
  // A difference deep in the part kept outside the in-place levels still counts, before the serial.
  b.levels[5].order = 0;
  EXPECT_TRUE(engine::DrawsBefore(b, a));
  // A shorter path that agrees so far comes first.
  engine::DrawKey shorter = engine::MakeDrawKey(*leaf->Parent()->Parent(), 0, 1);  // groups 1-5, then its own
  shorter.levels[5] = a.levels[5];
  EXPECT_TRUE(engine::DrawsBefore(shorter, a));
}

}  // namespace

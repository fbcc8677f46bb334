#include "engine/render/physics2d.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/box_collider2d.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"

namespace engine {
namespace {

// Two board layers as the game builds them: a layer node with a sorting group of its index and z of
// minus the index; tiles with a sorting group of their order in the layer and a collider child.
class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  Node* Layer(int index) {
    Node* n = scene.CreateNode("Layer" + std::to_string(index));
    n->AddComponent<SortingGroup>(index);
    n->SetLocalPosition({0, 0, static_cast<float>(-index)});
    return n;
  }
  BoxCollider2D* Tile(Node* layer, const std::string& name, Vec2 at, int order) {
    Node* t = layer->CreateChild(name);
    t->SetLocalPosition({at.x, at.y, 0});
    t->AddComponent<SortingGroup>(order);
    Node* c = t->CreateChild("Collider");
    auto* box = c->AddComponent<BoxCollider2D>();
    box->size = {1, 1.2f};
    box->layer = "Tile";
    return box;
  }
  Scene scene;
};

TEST_F(Physics2DTest, TopmostColliderIsTheOneDrawnLast) {
  Node* l0 = Layer(0);
  Node* l1 = Layer(1);
  BoxCollider2D* low = Tile(l0, "low", {0, 0}, 5);
  BoxCollider2D* lowNext = Tile(l0, "lowNext", {0.5f, 0}, 6);  // same layer, higher order
  BoxCollider2D* high = Tile(l1, "high", {0.25f, 0}, 0);      // upper layer wins over any order below

  EXPECT_EQ(Physics2D::OverlapPoint(scene, {0.3f, 0}), high);
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {0.9f, 0}), lowNext);
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {-0.45f, 0}), low);
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {3, 3}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPointAll(scene, {0.3f, 0}),
            (std::vector<BoxCollider2D*>{high, lowNext, low}));

  // Hidden or disabled colliders are not found.
  high->GetNode().SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {0.3f, 0}), lowNext);
  lowNext->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {0.3f, 0}), low);
}

TEST_F(Physics2DTest, LayerFilterAndNearerZWithoutGroups) {
  Node* a = scene.CreateNode("A");
  a->SetLocalPosition({0, 0, 0});
  auto* far = a->AddComponent<BoxCollider2D>();
  Node* b = scene.CreateNode("B");
  b->SetLocalPosition({0, 0, -1});  // nearer the camera
  auto* nearBox = b->AddComponent<BoxCollider2D>();
  nearBox->layer = "UI";
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), nearBox);
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}, "Default"), far);
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}, "Nothing"), nullptr);

  // Order in layer of the node's sprite renderer beats z.
  a->AddComponent<SpriteRenderer>()->sortingOrder = 3;
  EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), far);
}

TEST_F(Physics2DTest, ColliderFollowsScaleAndOffset) {
  Node* n = scene.CreateNode("Scaled");
  n->SetLocalPosition({10, 0, 0});
  n->SetLocalScale({2, 0.5f, 1});
  auto* box = n->AddComponent<BoxCollider2D>();
  box->size = {1, 1};
  box->offset = {1, 0};  // centre at 10 + 2 × 1 = 12
  Rect r = box->WorldBounds();
  EXPECT_NEAR(r.x, 11, 1e-5);
  EXPECT_NEAR(r.width, 2, 1e-5);
  EXPECT_NEAR(r.height, 0.5f, 1e-5);
  EXPECT_TRUE(box->OverlapPoint({12.9f, 0.2f}));
  EXPECT_FALSE(box->OverlapPoint({10.9f, 0}));
}

}  // namespace
}  // namespace engine

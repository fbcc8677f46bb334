#pragma once
// One tile on the editor's board. In the face table's editor mode a press on its collider starts a
// drag: the tile follows the pointer and, on release, posts "DragGridOver" with its table ("Grid" =
// the tile), and the editor decides where it lands. Outside editor mode a press posts "ChooseGrid"
// with the same table instead (pair matching; no part of the game listens to it).
#include <cstdint>
#include <memory>

#include "board/model/row_col.h"
#include "engine/component.h"

namespace engine {
class BoxCollider2D;
class Node;
class SpriteRenderer;
}  // namespace engine
class Hashtable;

class VGird : public engine::Component {
 public:
  // Physics layer of the tiles' colliders.
  static constexpr const char* kColliderLayer = "EditorGrid";

  engine::Node* Light = nullptr;  // highlight, shown while the tile is dragged
  engine::SpriteRenderer* Renderer = nullptr;
  int32_t GirdID = 0;
  RowCol rowCol;
  bool EditorMouseTouch = false;  // a drag is under way
  engine::BoxCollider2D* _BoxCollider2D = nullptr;
  std::shared_ptr<Hashtable> _hashtable;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // Collider on and white, or collider off and grey.
  void SetEditable(bool editable);
  bool IsEditable() const;
  // rowCol with its drawing order, and the picture's sorting order with it.
  void SetRowCol(const RowCol& rc);

 private:
  bool PressedOnMe() const;
};

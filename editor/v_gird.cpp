/*
 * Lets a board tile be picked up, carried and dropped with the pointer. Update drives it all:
 * PressedOnMe decides whether a press belongs to this tile, EditorMouseTouch remembers the drag
 * between frames, and the release posts the tile's table. Awake must have run by then, because it
 * creates that table.
 */
#include "editor/v_gird.h"

#include "catalogue/global_configure.h"
#include "engine/input.h"
#include "engine/render/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/ui/event_system.h"
#include "flow/hashtable.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"

using DAdodaDuda::NotificationDelegateCenter;

namespace {

const engine::Color kDisabledTint{0.5f, 0.5f, 0.5f, 1};

bool EditorModeOn() { return GlobalConfigure::instance && GlobalConfigure::instance->EditorMode; }

void Post(const std::string& name, const std::shared_ptr<Hashtable>& table) {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(name, table);
}

}  // namespace

void VGird::Awake() {
  if (!Renderer) Renderer = GetComponent<engine::SpriteRenderer>();
  if (!_BoxCollider2D) _BoxCollider2D = GetComponent<engine::BoxCollider2D>();
  if (!Light) Light = GetNode().FindChild("Light");
  if (Light) Light->SetActive(false);
  _hashtable = std::make_shared<Hashtable>();
  _hashtable->Set("Grid", this);
}

void VGird::OnDisable() {
  // Disabling the tile in mid-drag abandons the drag: no DragGridOver is posted for it.
  EditorMouseTouch = false;
  if (Light) Light->SetActive(false);
}

bool VGird::PressedOnMe() const {
  if (!_BoxCollider2D || !_BoxCollider2D->IsActiveAndEnabled()) return false;
  if (auto* events = engine::EventSystem::Current(); events && events->IsPointerOverGameObject()) return false;
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) return false;
  engine::Vec2 p = GetScene().GetInput().PointerPosition();
  engine::Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 10});
  // Comparing with the tile's own collider means that where tiles overlap, one that the query does
  // not return ignores the press.
  return engine::Physics2D::OverlapPoint(GetScene(), {w.x, w.y}, kColliderLayer) == _BoxCollider2D;
}

void VGird::Update() {
  engine::Input& in = GetScene().GetInput();
  if (!EditorMouseTouch && in.GetMouseButtonDown(0) && PressedOnMe()) {
    if (!EditorModeOn()) {
      Post(MsgEvent::ChooseGrid, _hashtable);
      return;
    }
    EditorMouseTouch = true;
    if (Light) Light->SetActive(true);
  }
  if (!EditorMouseTouch) return;
  if (engine::Camera* cam = engine::Camera::Main()) {
    engine::Vec2 p = in.PointerPosition();
    engine::Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 10});
    // The tile keeps its own z, so dragging moves it in the plane without changing its depth.
    engine::Vec3 at = GetNode().Position();
    GetNode().SetPosition({w.x, w.y, at.z});
  }
  // A button that is no longer held ends the drag too, even in a frame that reports no release.
  if (in.GetMouseButtonUp(0) || !in.GetMouseButton(0)) {
    EditorMouseTouch = false;
    if (Light) Light->SetActive(false);
    // The editor may move or discard this tile while handling the message: nothing after it.
    auto table = _hashtable;
    // The local pointer keeps the table alive through the dispatch, even if a listener destroys
    // this tile and its member with it.
    Post(MsgEvent::DragGridOver, table);
  }
}

void VGird::SetEditable(bool editable) {
  if (_BoxCollider2D) _BoxCollider2D->SetEnabled(editable);
  if (Renderer) Renderer->color = editable ? engine::Color::White() : kDisabledTint;
}

bool VGird::IsEditable() const { return _BoxCollider2D && _BoxCollider2D->Enabled(); }

void VGird::SetRowCol(const RowCol& rc) {
  rowCol = rc;
  if (Renderer) Renderer->sortingOrder = rc.Order;
}

/*
 * Waits for the frame in which the button goes down, picks through the camera at the pointer and
 * posts the tile that was hit on the event centre, so it needs no link to the board. Start has to
 * run before the first Update, because it builds the layer mask for the pick.
 */
#include "board/touch_controller.h"

#include "board/collider_helper.h"
#include "board/mahjong_element.h"
#include "engine/node.h"
#include "engine/render/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/ui/event_system.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"

// The layer number becomes a bit in the mask: layer 8 would give 256.
void TouchController::Start() { PickMask = 1 << ColliderHelper::NameToLayer("MahjongElement"); }

void TouchController::Update() {
  engine::Input& input = GetScene().GetInput();
  if (!input.GetMouseButtonDown(0)) return;
  if (engine::EventSystem* events = engine::EventSystem::Current(); events && events->IsPointerOverGameObject())
    return;
  engine::Camera* camera = _Camera ? _Camera : engine::Camera::Main();
  if (!camera) return;
  ColliderHelper::TouchCollider(camera, {0, 0, -PickZDepth}, input.PointerPosition(), PickMask,
                                [](bool isCollider, const ColliderHit& hit) {
                                  if (!isCollider || !hit.collider) return;
                                  // The tile component is looked up on the parent of the
                                  // collider's node; a collider without such a parent is ignored.
                                  engine::Node* parent = hit.collider->GetNode().Parent();
                                  MahjongElement* element = parent ? parent->GetComponent<MahjongElement>() : nullptr;
                                  if (!element) return;
                                  auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter();
                                  if (!center) return;
                                  auto table = std::make_shared<Hashtable>();
                                  table->Set("obj", element);
                                  center->dispatchEvent(MsgTag::doTouchMahjong, table);
                                });
}

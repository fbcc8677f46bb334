/*
 * Turns the rectangle of the tiles into a scale and a position for the board's root. A message
 * brings the rectangle and a duration; the layout step then either sets the result at once or
 * starts a tween towards it. The measured band is kept in fields that later layouts share, so the
 * measuring has to come first.
 */
#include "board/tile_auto_layout.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/sequence.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "screens/ui_manager.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::OnNotificationDelegate;

void TileAutoLayout::Start() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(MsgTag::doAutoLayout, OnNotificationDelegate(this, &TileAutoLayout::doAutoLayout));
    subscribed_ = true;
  }
}

void TileAutoLayout::OnDestroy() {
  if (!subscribed_) return;
  if (auto* center = NotificationDelegateCenter::DefaultCenter())
    center->removeEventListener(MsgTag::doAutoLayout, OnNotificationDelegate(this, &TileAutoLayout::doAutoLayout));
}

void TileAutoLayout::Init() {
  flag_init = true;
  engine::Camera* cam = engine::Camera::Main();
  float h = 2 * (cam ? cam->orthographicSize : 6.67f);
  float aspect = cam ? cam->Aspect()
                     : static_cast<float>(engine::Screen::Width()) / std::max(1, engine::Screen::Height());
  float w = aspect * h;
  float top = 0, bottom = 0;
  if (UIManager* ui = UIManager::ShareInstance) {
    top = ui->GetTopOffset() * 0.01f;
    bottom = ui->GetBottomOffset() * 0.01f;
  }
  float d = h - top - bottom;
  CanvasHeight = d * 0.8f;
  // Side padding is capped. With the defaults, w = 6 would leave 0.3 on each side, more than 0.2,
  // so the width becomes 5.6; w = 3 leaves 0.15 and gets 2.7.
  if ((w - w * CanvasEffectPercent) / 2 > CanvasWidthMaxPadding)
    CanvasWidth = w - 2 * CanvasWidthMaxPadding;
  else
    CanvasWidth = w * CanvasEffectPercent;
  // Offset of the band's centre from the screen's centre. With h = 14, top 1 and bottom 2, d is 11
  // and y is 2 + 5.5 - 7 = 0.5.
  CanvasOffset = {0, bottom + d / 2 - h / 2};
}

void TileAutoLayout::CaculateLayout(engine::Rect rc, engine::Vec2 offset, float time) {
  if (!flag_init) Init();
  if (!TileMapRoot) return;
  // The tighter direction wins: ratios of 0.7 across and 1.05 upwards give 0.7, and small boards
  // stop growing at ScaleMax.
  float scale = std::min({CanvasWidth / rc.width, CanvasHeight / rc.height, ScaleMax});
  if (time > 0 && !(ScaleThresholdMin <= scale && scale <= ScaleThresholdMax)) return;
  engine::Vec2 c = rc.center();
  TargetScale = {scale, scale, 1};
  TargetPos = {(offset.x - c.x) * scale, (offset.y - c.y) * scale, 0};
  // A tween from an earlier layout would go on writing to the root and overrule the new target, so
  // it ends before either branch.
  SequenceLayout.Kill();
  SequenceLayout = {};
  if (time > 0) {
    engine::Sequence seq = engine::Tween::NewSequence(TileMapRoot->GetScene());
    seq.Append(engine::Tween::ScaleLocal(TileMapRoot, TargetScale, time).SetEase(engine::Ease::InOutSine))
        .Join(engine::Tween::MoveLocal(TileMapRoot, TargetPos, time).SetEase(engine::Ease::InOutSine))
        .SetTarget(TileMapRoot)
        .OnComplete([this] { SequenceLayout = {}; });
    SequenceLayout = seq;
  } else {
    TileMapRoot->SetLocalScale(TargetScale);
    TileMapRoot->SetLocalPosition(TargetPos);
  }
}

void TileAutoLayout::doAutoLayout(const DAdodaDuda::Notification& data) {
  if (!IsAutoLayout) return;
  const auto* rc = data.TryGet<engine::Rect>("rc");
  const auto* time = data.TryGet<float>("time");
  // Both values are required; a message without one of them changes nothing.
  if (!rc || !time) return;
  CaculateLayout(*rc, CanvasOffset, *time);
}

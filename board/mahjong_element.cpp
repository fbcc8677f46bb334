/*
 * Holds one tile's identity, its neighbours and its visuals, and plays its flights and its
 * removal. Setup fills in the face and position from data, while the neighbour lists are kept by
 * the code that owns the board and decide whether the tile is free. The movements share CurAction,
 * so a flight or removal kills the one before it. Enabling and disabling both pass through
 * ResetTile, which lets the same object serve again as a different tile.
 */
#include "board/mahjong_element.h"

#include <algorithm>

#include "board/model/base_mahjong_data.h"
#include "board/model/mahjong_base_data.h"
#include "catalogue/global_configure.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/sequence.h"
#include "support/utils_helper.h"

namespace {

void RemoveFirst(std::vector<MahjongElement*>& list, const MahjongElement* data) {
  auto it = std::find(list.begin(), list.end(), data);
  if (it != list.end()) list.erase(it);
}

// A null node is ignored. Showing a node that is already active still calls Play on its emitter.
void ShowEffect(engine::Node* node, bool show) {
  if (!node) return;
  if (node->ActiveSelf() != show) node->SetActive(show);
  if (show)
    if (auto* e = node->GetComponent<engine::ParticleEmitter>()) e->Play();
}

}  // namespace

void MahjongElement::Setup(const MahjongBaseData& data) {
  const GlobalConfigure* faces = GlobalConfigure::DefaultCenter();
  const VeduzevOrovo::BaseMahjongData* face = faces ? faces->GetMahjongDataById(data.ID) : nullptr;
  // An unknown ID leaves the tile as it was, with its former face and position.
  if (!face) {
    engine::Log::W("data.ID:{0}", data.ID);
    return;
  }
  if (_ViewRenderer)
    if (auto sprite = engine::Sprite::LoadResource(face->SpritePath)) _ViewRenderer->sprite = std::move(sprite);
  ID = data.ID;
  CurRC.Set(data.CurRC.row, data.CurRC.col);
  CurRC.Order = data.CurRC.Order;
  LayerIndex = data.LayerIndex;
  _MahjongType = face->mahJongType;
  _MahjongTile = face->mahJongTile;
  IsNeedLock = data.IsNeedLock;
  OrderInLayer = data.OrderInLayer;
  if (_SortingGroup) _SortingGroup->sortingOrder = OrderInLayer;
}

bool MahjongElement::IsCanSelect() const {
  if (IsEliminate) return false;
  if (!IsNeedLock) return true;
  // A tile is free with nothing on top and at least one open side. With neighbours on both sides
  // it is locked; once the left list empties it is free, even if the right one is still filled.
  return NearUp.empty() && (NearLeft.empty() || NearRight.empty());
}

bool MahjongElement::CompareTo(const MahjongElement& other) const {
  // Looks at the elimination of this tile alone, so a caller that needs both tiles in play must
  // test the other one too.
  return !IsEliminate && _MahjongType == other._MahjongType && _MahjongTile == other._MahjongTile;
}

bool MahjongElement::IsSame(const MahjongElement& other) const {
  if (IsEliminate) return true;
  return _MahjongType == other._MahjongType && _MahjongTile == other._MahjongTile &&
         LayerIndex == other.LayerIndex && CurRC.CompareTo(other.CurRC);
}

void MahjongElement::ClearNearLeft(const MahjongElement* data) { RemoveFirst(NearLeft, data); }
void MahjongElement::ClearNearRight(const MahjongElement* data) { RemoveFirst(NearRight, data); }
void MahjongElement::ClearNearUp(const MahjongElement* data) { RemoveFirst(NearUp, data); }
void MahjongElement::ClearNearDown(const MahjongElement* data) { RemoveFirst(NearDown, data); }

void MahjongElement::Selected(bool select) {
  if (_SelectRender && _SelectRender->GetNode().ActiveSelf() != select) _SelectRender->GetNode().SetActive(select);
  if (_SelectParticle) {
    engine::Node& n = _SelectParticle->GetNode();
    if (select && !n.ActiveSelf()) {
      n.SetActive(true);
      _SelectParticle->Play();
    } else if (!select && n.ActiveSelf()) {
      n.SetActive(false);
    }
  }
}

bool MahjongElement::IsSelectShown() const { return _SelectRender && _SelectRender->GetNode().ActiveSelf(); }

// The tint does not follow the neighbour lists by itself; call this after they change.
void MahjongElement::ReflashLock() {
  if (!_ViewRenderer) return;
  _ViewRenderer->color = (IsNeedLock && !IsCanSelect()) ? LockColor : engine::Color::White();
}

bool MahjongElement::StartColorAnimation(float time, Callback callback) {
  // On false the callback is dropped without being called, so the caller must carry on by itself.
  if (IsCanSelect() || !_ViewRenderer) return false;
  CurAction = engine::Tween::ColorTo(_ViewRenderer, LockColor, time);
  CurAction.OnComplete([cb = std::move(callback)] {
    if (cb) cb();
  });
  return true;
}

void MahjongElement::StartFlyAnimation(engine::Vec3 origin, engine::Vec3 target, float time, engine::Ease easeType,
                                       Callback callback) {
  Selected(false);
  if (_ViewRenderer) _ViewRenderer->color = engine::Color::White();
  // The old movement has to end before the node is placed, or both would drive its position.
  CurAction.Kill();
  GetNode().SetLocalPosition(origin);
  CurAction = engine::Tween::MoveLocal(&GetNode(), {target.x, target.y, origin.z}, time);
  CurAction.SetEase(easeType).OnComplete([cb = std::move(callback)] {
    if (cb) cb();
  });
}

// Flies the tile in to where it stands now: here `target` is the starting point, and the current
// position is the end. It is read first because the other overload moves the node at once.
void MahjongElement::StartFlyAnimation(engine::Vec3 target, float time, Callback callback) {
  engine::Vec3 home = GetNode().LocalPosition();
  StartFlyAnimation({target.x, target.y, home.z}, home, time, engine::Ease::OutSine, std::move(callback));
}

void MahjongElement::Eliminate(engine::Node* Root, engine::Vec3 center, bool left, float elementWidth,
                               Callback callback) {
  engine::Node& node = GetNode();
  // Comes before the movement because the tweens below work in local coordinates, so `center` is
  // taken in the space of Root when one is given.
  if (Root) node.SetParent(Root, true);
  Selected(false);
  if (_Collider) _Collider->SetActive(false);

  float half = elementWidth * 0.5f;
  // With the centre at 0 and a width of 1, the left tile lands at -0.5 and the right one at 0.5,
  // so their edges meet. Each first swings outwards by EliminateDistance.
  float landX = left ? center.x - half : center.x + half;
  float swingX = left ? landX - EliminateDistance : landX + EliminateDistance;

  ShowEffect(_MJTrailing, true);
  CurAction.Kill();
  engine::Sequence seq = engine::Tween::NewSequence(node.GetScene());
  seq.Append(engine::Tween::MoveLocal(&node, {swingX, center.y, 0}, EliminateTime1).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tween::MoveLocal(&node, {landX, center.y, 0}, EliminateTime2))
      .SetTarget(&node)
      .OnComplete([this, left, cb = std::move(callback)]() mutable {
        Selected(false);
        ShowEffect(_MJTrailing, false);
        ShowEffect(_MJBlast, true);
        // Must come before StartRoutine, or it would stop the blast routine as well.
        StopAllRoutines();
        // Tied to the left side so that a left and right pair makes the sound once.
        if (left) UtilsHelper::PlaySound("brick", 1, false);
        StartRoutine(BlastThenFinish(std::move(cb)));
      });
  CurAction = seq;
  // Set when the flight starts, not when it ends, so IsCanSelect refuses the tile while it is
  // still moving.
  IsEliminate = true;
}

engine::Routine MahjongElement::BlastThenFinish(Callback callback) {
  // Hides the face while the blast plays; ResetTile turns it on again for the next use.
  if (_ViewRenderer) _ViewRenderer->SetEnabled(false);
  co_await engine::WaitSeconds{EliminateBlastTime};
  if (callback) callback();
}

void MahjongElement::cleanParticle() {
  ShowEffect(_MJTrailing, false);
  ShowEffect(_MJBlast, false);
}

void MahjongElement::Dump() const {
  engine::Log::I("Type:{0} Tile:{1} Row:{2} Cell:{3} LayerIndex:{4} SortingLayer:{5}",
                 VeduzevOrovo::MahJongTypeName(_MahjongType), VeduzevOrovo::MahJongTileName(_MahjongTile), CurRC.row,
                 CurRC.col, LayerIndex, OrderInLayer);
}

// Clears the state of the last use but leaves ID, face and layer for Setup to replace. As it also
// runs on enable, neighbour lists filled before the tile is enabled are lost.
void MahjongElement::ResetTile() {
  IsEliminate = false;
  if (_Collider && !_Collider->ActiveSelf()) _Collider->SetActive(true);
  CurAction.Kill();
  CurAction.Reset();
  if (_ViewRenderer) {
    _ViewRenderer->SetEnabled(true);
    _ViewRenderer->color = engine::Color::White();
  }
  Selected(false);
  NearLeft.clear();
  NearRight.clear();
  NearUp.clear();
  NearDown.clear();
  cleanParticle();
}

void MahjongElement::OnEnable() { ResetTile(); }

void MahjongElement::OnDisable() {
  ResetTile();
  // Row and column -1 stand for no cell until Setup gives the tile a new one.
  CurRC.Set(-1, -1);
  StopAllRoutines();
}

#pragma once
// A presented tile: the component on each pooled tile node. It carries the board model of one tile
// (suit, face, cell, layer, neighbour links) and draws it: the face picture with its blocked tint,
// the selection frame with sparkles, the fly animations of dealing and shuffling, and the removal
// swing with its trail and blast.
//
// Sections: model | presentation | operations | node lifecycle.
//
// The reshuffle of the board model works on these tiles directly (PresentedTile); a tile moved by
// its one-free-tile repair keeps the new cell in CurRC.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "board/model/mah_jong_tile.h"
#include "board/model/mah_jong_type.h"
#include "board/model/presented_tile.h"
#include "board/model/row_col.h"
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class Node;
class ParticleEmitter;
class SortingGroup;
class SpriteRenderer;
}  // namespace engine
struct MahjongBaseData;

class MahjongElement : public engine::Component, public PresentedTile {
 public:
  using Callback = std::function<void()>;

  // ---- model
  VeduzevOrovo::MahJongType _MahjongType = VeduzevOrovo::MahJongType::Bamboo;
  VeduzevOrovo::MahJongTile _MahjongTile = VeduzevOrovo::MahJongTile::Tile1;
  int32_t ID = 0;
  int32_t LayerIndex = 0;
  int32_t OrderInLayer = 0;
  bool IsNeedLock = false;
  RowCol CurRC;
  std::vector<MahjongElement*> NearLeft;
  std::vector<MahjongElement*> NearRight;
  std::vector<MahjongElement*> NearUp;
  std::vector<MahjongElement*> NearDown;
  engine::TweenHandle CurAction;
  bool IsEliminate = false;

  // ---- presentation (set by the tile template)
  engine::SortingGroup* _SortingGroup = nullptr;
  engine::SpriteRenderer* _ViewRenderer = nullptr;
  engine::SpriteRenderer* _SelectRender = nullptr;
  engine::ParticleEmitter* _SelectParticle = nullptr;
  engine::Node* _Collider = nullptr;
  engine::Node* _MJTrailing = nullptr;
  engine::Node* _MJBlast = nullptr;
  float EliminateDistance = 2.4f;
  float EliminateTime1 = 0.4f;
  float EliminateTime2 = 0.2f;
  float EliminateBlastTime = 0.3f;

  // The grey of a blocked tile.
  static constexpr engine::Color LockColor{0.5f, 0.5f, 0.5f, 1};

  // ---- operations
  // Takes face, cell, layer, lock flag and order from a dealt record. A face id missing from the
  // face table: warning "data.ID:" + id, nothing changed.
  void Setup(const MahjongBaseData& data);
  bool IsCanSelect() const;
  // The matching rule: not being removed, same suit and face.
  bool CompareTo(const MahjongElement& other) const;
  // Being removed, or the very same place (suit, face, layer, row, column).
  bool IsSame(const MahjongElement& other) const;
  void ClearNearLeft(const MahjongElement* data);
  void ClearNearRight(const MahjongElement* data);
  void ClearNearUp(const MahjongElement* data);
  void ClearNearDown(const MahjongElement* data);
  void Selected(bool select);
  bool IsSelectShown() const;
  void ReflashLock();
  // Darkens a blocked tile; false (and no callback) for a free tile.
  bool StartColorAnimation(float time, Callback callback);
  void StartFlyAnimation(engine::Vec3 origin, engine::Vec3 target, float time, engine::Ease easeType,
                         Callback callback);
  // Flies in from `target` (x, y) to the tile's own place.
  void StartFlyAnimation(engine::Vec3 target, float time, Callback callback);
  // The removal: swing out and back to the meeting point under Root, blast, then callback.
  void Eliminate(engine::Node* Root, engine::Vec3 center, bool left, float elementWidth, Callback callback);
  void cleanParticle();
  void Dump() const;

  // ---- PresentedTile
  int32_t TileID() const override { return ID; }
  int32_t TileLayerIndex() const override { return LayerIndex; }
  int32_t TileOrderInLayer() const override { return OrderInLayer; }
  bool TileIsNeedLock() const override { return IsNeedLock; }
  RowCol& TileCell() override { return CurRC; }
  const RowCol& TileCell() const override { return CurRC; }

  // ---- node lifecycle
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResetTile();
  engine::Routine BlastThenFinish(Callback callback);
};

#pragma once
// The layout rectangle of an interface node, in the usual anchored-layout terms:
// - anchorMin / anchorMax: fractions of the parent's rectangle; equal anchors pin a point, different
//   ones stretch with the parent.
// - pivot: the point of the own rectangle (fractions) that the position refers to and that scaling
//   keeps in place.
// - anchoredPosition: the pivot's offset from the anchor reference point (the anchors' point at the
//   pivot's fractions).
// - sizeDelta: the size minus the anchors' span of the parent; for point anchors simply the size.
// - offsetMin / offsetMax: the lower-left and upper-right corners' offsets from their anchors.
// The rectangle is laid out against the parent node's RectTransform; the result is the node's local
// position, so its scale, children and world position behave like any node's. Moving the node
// directly (a node tween, SetLocalPosition) moves the anchored position by the same amount.
#include <array>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const;
  Vec2 SizeDelta() const { return sizeDelta_; }
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets the size along one axis keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Stretches over the whole parent (anchors 0..1, no offsets).
  void StretchToParent();

  // The rectangle in the node's own local space, relative to the pivot.
  Rect GetRect() const;
  Vec2 Size() const;
  // The rectangle in world space (for a canvas: screen pixels).
  Rect WorldRect() const;

  // The RectTransform of the parent node, or null at the top of an interface tree.
  RectTransform* ParentRect() const;
  // Size of the parent's rectangle (0, 0 at the top).
  Vec2 ParentSize() const;

  // Puts the node where its anchors say, then its children. The event system and the renderer run
  // it over every canvas each frame; setters run it for their own subtree at once.
  void LayoutSubtree();
  void Awake() override;
  void OnDestroy() override;

 private:
  // Anchors, pivot, position and size, for telling whether a setter changed anything.
  std::array<float, 10> Inputs() const;
  // Lays the subtree out again, and tells the layout caches when the inputs differ from `before`.
  void Relayout(const std::array<float, 10>& before);
  void ApplyLayout();
  void AdoptDirectMove();

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  // Where the last layout put the node; a different local position means someone moved it.
  Vec2 appliedLocal_{0, 0};
  bool applied_ = false;
};

}  // namespace engine

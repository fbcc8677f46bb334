/*
 * Places a node within its parent's rectangle from anchors, pivot, anchored position and size. The
 * setters snapshot these inputs, change them and call Relayout, which reports a real change to
 * Node and lays out the subtree. The result is written to the node's local position, which other
 * code may also move directly; AdoptDirectMove folds such a move back into anchoredPosition_
 * before it is used or overwritten.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::Awake() {
  Node::TouchLayout();
  LayoutSubtree();
}

void RectTransform::OnDestroy() { Node::TouchLayout(); }

std::array<float, 10> RectTransform::Inputs() const {
  return {anchorMin_.x,         anchorMin_.y,         anchorMax_.x, anchorMax_.y, pivot_.x,
          pivot_.y,             anchoredPosition_.x,  anchoredPosition_.y,
          sizeDelta_.x,         sizeDelta_.y};
}

void RectTransform::Relayout(const std::array<float, 10>& before) {
  if (Inputs() != before) Node::TouchLayout();
  LayoutSubtree();
}

RectTransform* RectTransform::ParentRect() const {
  Node* p = GetNode().Parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
  RectTransform* p = ParentRect();
  return p ? p->Size() : Vec2{};
}

// A parent 400 wide, anchors 0.25 to 0.75 and a size delta of 20 give 220. With equal anchors the
// size is just sizeDelta_.
Vec2 RectTransform::Size() const { return Mul(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_; }

Rect RectTransform::GetRect() const {
  Vec2 s = Size();
  // The origin is the pivot: width 100 with pivot 0.25 spans -25 to 75.
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::WorldRect() const {
  Rect r = GetRect();
  Vec3 a = GetNode().TransformPoint({r.x, r.y, 0});
  Vec3 b = GetNode().TransformPoint({r.xMax(), r.yMax(), 0});
  // A negative scale swaps the corners; min and abs keep the size positive.
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 RectTransform::AnchoredPosition() const {
  // Even a read must first take in a direct move, or it would return a stale position.
  const_cast<RectTransform*>(this)->AdoptDirectMove();
  return anchoredPosition_;
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetAnchorMin(Vec2 v) {
  auto before = Inputs();
  anchorMin_ = v;
  Relayout(before);
}
void RectTransform::SetAnchorMax(Vec2 v) {
  auto before = Inputs();
  anchorMax_ = v;
  Relayout(before);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  auto before = Inputs();
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout(before);
}
void RectTransform::SetPivot(Vec2 v) {
  // Taken before AdoptDirectMove, so that an adopted move can also count as a change in Relayout.
  auto before = Inputs();
  AdoptDirectMove();
  pivot_ = v;
  Relayout(before);
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  auto before = Inputs();
  AdoptDirectMove();
  anchoredPosition_ = v;
  Relayout(before);
}
void RectTransform::SetSizeDelta(Vec2 v) {
  auto before = Inputs();
  AdoptDirectMove();
  sizeDelta_ = v;
  Relayout(before);
}

void RectTransform::SetOffsetMin(Vec2 v) {
  auto before = Inputs();
  AdoptDirectMove();
  Vec2 delta = v - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
  sizeDelta_ = sizeDelta_ - delta;
  // Keeps the opposite corner still. Width 100, pivot 0.5, position 0 and v.x = -30: the left
  // offset was -50, so delta is 20, the size 80 and the position 10, with the right offset still
  // 50.
  anchoredPosition_ = anchoredPosition_ + Mul(delta, Vec2{1, 1} - pivot_);
  Relayout(before);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  auto before = Inputs();
  AdoptDirectMove();
  Vec2 delta = v - (anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_));
  sizeDelta_ = sizeDelta_ + delta;
  // Shifting by the pivot's share of the growth keeps the lower-left offset still.
  anchoredPosition_ = anchoredPosition_ + Mul(delta, pivot_);
  Relayout(before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  auto before = Inputs();
  AdoptDirectMove();
  Vec2 parent = ParentSize();
  // Solves Size() for sizeDelta_: a size of 300 in a parent 400 wide with anchors 0 to 1 gives
  // -100.
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
  Relayout(before);
}

void RectTransform::StretchToParent() {
  auto before = Inputs();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  // Without this, ApplyLayout could adopt an earlier direct move and shift the zeroed position.
  applied_ = false;
  Relayout(before);
}

void RectTransform::AdoptDirectMove() {
  if (!applied_) return;
  Vec2 now = GetNode().LocalPosition().xy();
  // Written at 10 and now found at 15, the node moved by 5, which is added to the anchored
  // position. Recording the new place keeps the move from being added twice.
  if (now != appliedLocal_) {
    anchoredPosition_ = anchoredPosition_ + (now - appliedLocal_);
    appliedLocal_ = now;
  }
}

void RectTransform::ApplyLayout() {
  RectTransform* parent = ParentRect();
  if (!parent) return;  // the top of a tree (a canvas places itself)
  AdoptDirectMove();
  Rect pr = parent->GetRect();
  Vec2 lo{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  Vec2 hi{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  // The pivot picks a point between the anchors: for anchors at -100 and 100, pivot 0.5 gives 0
  // and pivot 0 gives -100.
  Vec2 reference = lo + Mul(hi - lo, pivot_);
  Vec2 local = reference + anchoredPosition_;
  Vec3 old = GetNode().LocalPosition();
  GetNode().SetLocalPosition({local.x, local.y, old.z});
  appliedLocal_ = local;
  applied_ = true;
}

void RectTransform::LayoutSubtree() {
  ApplyLayout();
  Node& n = GetNode();
  // A child without a RectTransform ends the descent, and rectangles below it find no ParentRect.
  for (int i = 0; i < n.ChildCount(); ++i)
    if (auto* rt = n.GetChild(i)->GetComponent<RectTransform>()) rt->LayoutSubtree();
}

}  // namespace engine

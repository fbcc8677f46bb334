#pragma once
// Tweens: values that move from where they are to a target over a time, with an ease.
//
// Sections: options | handles | factories (class Tween). Sequences are in engine/sequence.h.
//
//   engine::Tween::MoveLocal(node, {1, 2, 0}, 0.5f).SetEase(engine::Ease::InSine).OnComplete(done);
//   engine::TweenHandle h = engine::Tween::Fade(image, 0, 0.3f);   // ... h.Kill();
//
// Rules:
// - Each tween belongs to a scene (its target's, else the current one) and is advanced by the scene
//   once a frame, after the components' Update and the routines (engine/scene_system.h). A tween
//   created before that point of a frame advances in that frame already; one created from a tween
//   callback starts in the next frame.
// - Time is game time (scaled; nothing moves at time scale 0) unless SetTimeMode(Unscaled).
// - The start value is read when the tween starts, after its delay: a move appended to a sequence
//   starts from where the previous one left the node.
// - Default ease OutQuad; one loop. Loops of -1 repeat for ever; Yoyo plays every second loop
//   backwards. OnComplete runs once, at the end of the last loop.
// - Kill() stops at once, without callbacks; Kill(true) jumps to the end value and runs OnComplete
//   once (an endless tween ends its current loop). A finished or killed tween is gone: its handles
//   report IsActive() false and ignore every call.
// - A tween whose target (the node, or the component that holds the colour) is destroyed, or asked
//   to be destroyed, dies with it without any callback. SetTarget(node) ties any tween to a node.
// - Set the timing (delay, loops) of a tween before adding it to a sequence.
#include <functional>
#include <memory>

#include "engine/ease.h"
#include "engine/math.h"

namespace engine {

class ColorHolder;
class Node;
class Scene;
class Sequence;

namespace tween_detail {
struct Core;
}

enum class LoopType { Restart, Yoyo };
enum class TweenTime { Game, Unscaled };

// A weak handle to a tween; cheap to copy; empty or expired handles ignore every call.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Not finished, not killed, and its target still there.
  bool IsActive() const;
  // Active, past its delay and not paused.
  bool IsPlaying() const;
  // Seconds of one loop, without the delay (0 for an empty handle).
  float Duration() const;
  // Seconds played so far, the delay included.
  float Elapsed() const;

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetTimeMode(TweenTime mode);
  TweenHandle& SetTarget(Node* node);
  TweenHandle& SetPaused(bool paused);
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnComplete(std::function<void()> callback);

  void Kill(bool complete = false);
  // Forgets the tween (it keeps running).
  void Reset() { core_.reset(); }

  // For the tween sources: a handle to a tween object.
  static TweenHandle FromCore(std::shared_ptr<tween_detail::Core> core);

 protected:
  friend class Tween;
  friend class Sequence;
  explicit TweenHandle(std::shared_ptr<tween_detail::Core> core);
  std::shared_ptr<tween_detail::Core> Lock() const { return core_.lock(); }

  std::weak_ptr<tween_detail::Core> core_;
};

class Tween {
 public:
  // Node transforms (the node's scene runs them).
  static TweenHandle MoveLocal(Node* node, Vec3 to, float duration);
  static TweenHandle MoveLocalX(Node* node, float to, float duration);
  static TweenHandle MoveLocalY(Node* node, float to, float duration);
  static TweenHandle MoveLocalZ(Node* node, float to, float duration);
  static TweenHandle Move(Node* node, Vec3 worldTo, float duration);
  static TweenHandle ScaleLocal(Node* node, Vec3 to, float duration);
  static TweenHandle ScaleLocal(Node* node, float to, float duration);

  // Colour and alpha of a holder. A holder that is a component ties the tween to it.
  static TweenHandle ColorTo(ColorHolder* holder, Color to, float duration);
  static TweenHandle Fade(ColorHolder* holder, float alpha, float duration);

  // An anchored position as a plain 2D property of a layout node (`owner` is the tween's target).
  static TweenHandle AnchorPos(Node* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                               float duration);
  static TweenHandle AnchorPosX(Node* owner, std::function<Vec2()> get, std::function<void(Vec2)> set, float x,
                                float duration);

  // Generic properties on the current scene; tie them to a node with SetTarget when they touch one.
  static TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  static TweenHandle To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
  static TweenHandle To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
  static TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
  // The same, run by the target's scene and tied to the target (same as SetTarget).
  static TweenHandle To(Node* target, std::function<float()> get, std::function<void(float)> set, float to,
                        float duration);
  static TweenHandle To(Node* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                        float duration);
  static TweenHandle To(Node* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                        float duration);
  static TweenHandle To(Node* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                        float duration);
  // From a fixed start to an end, handing every value to `update`.
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> update);
  // Runs `callback` after `delay` seconds (a tween without a value).
  static TweenHandle DelayedCall(float delay, std::function<void()> callback);

  static Sequence NewSequence();
  static Sequence NewSequence(Scene& scene);

  // Kills every running tween and sequence that targets the node (a sequence also when one of its
  // tweens does). Returns how many were killed.
  static int KillAll(Node* node, bool complete = false);
  // Tweens and sequences running on the scene (those inside sequences not counted).
  static int ActiveCount(Scene& scene);
};

}  // namespace engine

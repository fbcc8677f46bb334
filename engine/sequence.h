#pragma once
// A sequence: tweens and callbacks placed on one timeline, played as one tween.
//
//   auto seq = engine::Tween::NewSequence(scene);
//   seq.Append(engine::Tween::MoveLocal(n, a, 0.3f))      // 0.0 - 0.3
//      .Join(engine::Tween::ScaleLocal(n, 2, 0.3f))       // 0.0 - 0.3, with the move
//      .AppendInterval(0.2f)                              // 0.3 - 0.5
//      .AppendCallback(hit)                               // at 0.5
//      .Append(engine::Tween::MoveLocal(n, b, 0.4f))      // 0.5 - 0.9
//      .InsertCallback(0.1f, tick)                        // at 0.1
//      .OnComplete(done);                                 // at 0.9
//
// Append places at the current end, Join at the start of the item added last (tween, callback or
// interval), Insert at a given time. A tween given to a sequence leaves the scene's own list and is
// played by the sequence only; it must be fresh (not started, not in another sequence), otherwise
// it is refused with an error line. Items are added before the sequence starts playing.
// Within one frame, everything that happens is played in time order; things at the same time in the
// order they were added. The sequence's ease is ignored; loops restart it (Yoyo counts as Restart),
// rewinding its tweens to their start values. A sequence dies without callbacks when its own target
// or the target of a tween it has still to play is destroyed.
#include <functional>

#include "engine/tween.h"

namespace engine {

class Sequence : public TweenHandle {
 public:
  Sequence() = default;

  Sequence& Append(const TweenHandle& tween);
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float at, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);

  // The TweenHandle setters, returning the sequence for chaining.
  Sequence& SetDelay(float seconds) { return Chain(TweenHandle::SetDelay(seconds)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Chain(TweenHandle::SetLoops(loops, type)); }
  Sequence& SetTimeMode(TweenTime mode) { return Chain(TweenHandle::SetTimeMode(mode)); }
  Sequence& SetTarget(Node* node) { return Chain(TweenHandle::SetTarget(node)); }
  Sequence& SetPaused(bool paused) { return Chain(TweenHandle::SetPaused(paused)); }
  Sequence& OnUpdate(std::function<void()> callback) { return Chain(TweenHandle::OnUpdate(std::move(callback))); }
  Sequence& OnComplete(std::function<void()> callback) { return Chain(TweenHandle::OnComplete(std::move(callback))); }

 private:
  friend class Tween;
  using TweenHandle::TweenHandle;
  Sequence& Chain(TweenHandle&) { return *this; }
};

}  // namespace engine

/*
 * Plays tweens and callbacks along one timeline, with sequences able to nest as items of other
 * sequences. The `Sequence` calls build the timeline: each places an item at a start time, and
 * `length` and `lastStart` tell the next call where to go. Once started, a sequence takes no more
 * items. Playback enters through `GotoTime`, which turns a time into a loop and a place in it;
 * `AdvanceTo` steps there mark by mark, and `PlayAt` brings the items to each mark. Callbacks can
 * end the sequence, so `Gone()` is checked again after each stretch of playing.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_internal.h"

namespace engine {

namespace tween_detail {

// Children that are gone are passed over, so only a child still in play can make the whole
// sequence count as having lost its targets.
bool SequenceCore::TargetsAlive() const {
  if (!Core::TargetsAlive()) return false;
  for (const auto& item : items)
    if (item.tween && !item.tween->Gone() && !item.tween->TargetsAlive()) return false;
  return true;
}

bool SequenceCore::Targets(const Node* node) const {
  if (Core::Targets(node)) return true;
  for (const auto& item : items)
    if (item.tween && item.tween->Targets(node)) return true;
  return false;
}

bool SequenceCore::Add(double at, const std::shared_ptr<Core>& tween) {
  if (started || Gone()) {
    Log::E("Tween: a sequence that has started takes no more items");
    return false;
  }
  if (!tween || tween->Gone() || tween->started || tween->time > 0 || tween->inSequence || tween.get() == this ||
      tween->scene != scene) {
    Log::E("Tween: a sequence takes only fresh tweens of its own scene");
    return false;
  }
  // A sequence placed inside itself, through the sequences that hold this one, would play itself
  // for ever.
  for (auto holder = parent.lock(); holder; holder = holder->parent.lock()) {
    if (holder == tween) {
      Log::E("Tween: a sequence cannot hold a sequence that holds it");
      return false;
    }
  }
  at = std::max(0.0, at);
  tween->inSequence = true;
  tween->parent = weak_from_this();
  Item item;
  item.start = at;
  item.tween = tween;
  items.push_back(std::move(item));
  // An endless tween counts one loop on the timeline.
  double span = tween->loops < 0 ? tween->delay + tween->LoopLength() : tween->TotalLength();
  // The length only grows: an item at 1 lasting 0.5 leaves a length of 3 as it is, while one at 3
  // makes it 3.5.
  length = std::max(length, at + span);
  lastStart = at;
  return true;
}

void SequenceCore::PlayAt(double pos) {
  for (size_t i = 0; i < items.size(); ++i) {
    Item& item = items[i];
    if (item.tween) {
      Core& child = *item.tween;
      // A child whose turn has not come is left untouched; the others get time counted from their
      // own start.
      if (child.Gone() || pos < item.start - kTimeEpsilon) continue;
      child.GotoTime(std::max(0.0, pos - item.start));
    } else if (!item.fired && pos >= item.start - kTimeEpsilon) {
      // Marked before the call, so that playing the sequence again from inside the callback does
      // not fire it twice.
      item.fired = true;
      if (item.callback) {
        auto cb = item.callback;
        cb();
      }
    }
    if (Gone()) return;
  }
}

// Plays from `position` to `pos`, stopping at every start, end and callback in between so that
// whatever happens in one frame happens in time order.
void SequenceCore::AdvanceTo(double pos) {
  // Marks lie strictly after `position`, so items at the very start of a loop need this extra
  // step.
  if (!loopBegun) {
    loopBegun = true;
    PlayAt(position);
    if (Gone()) return;
  }
  // Going from 0 to 2 with a tween over 0 to 1 and a callback at 1.5 stops at 1, 1.5 and then 2.
  std::vector<double> marks;
  auto consider = [&](double m) {
    if (m > position + kTimeEpsilon && m < pos - kTimeEpsilon) marks.push_back(m);
  };
  for (const auto& item : items) {
    if (!item.tween) {
      consider(item.start);
      continue;
    }
    consider(item.start + item.tween->delay);
    double end = item.start + item.tween->TotalLength();
    if (end < kForever) consider(end);
  }
  std::sort(marks.begin(), marks.end());
  for (double m : marks) {
    position = m;
    PlayAt(m);
    if (Gone()) return;
  }
  position = pos;
  PlayAt(pos);
}

// Goes backwards, so that where items overlap the earliest is undone last. Clearing `fired` lets
// callbacks run again in the next loop.
void SequenceCore::RewindItems() {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->tween) it->tween->Rewind();
    it->fired = false;
  }
}

// With delay 1, length 2 and 3 loops, time 6 gives `local` 5: loop 2, counted from 0, at place 1.
// Time 7 is the end and stays at place 2 of loop 2, where the division would give a fourth loop.
void SequenceCore::GotoTime(double t) {
  if (Gone()) return;
  time = t;
  if (t < delay - kTimeEpsilon) return;
  started = true;
  // Which loop and where in it; the loops in between are played through to their ends.
  double local = std::max(0.0, t - delay);
  int n = loops < 0 ? -1 : std::max(loops, 1);
  bool end = false;
  long long targetLoop = 0;
  double inLoop = length;
  // Without a length there is nothing to divide by, so this case goes straight to the last loop.
  if (length <= kTimeEpsilon) {
    end = true;
    targetLoop = n < 0 ? 0 : n - 1;
  } else if (n > 0 && local >= length * n - kTimeEpsilon) {
    end = true;
    targetLoop = n - 1;
  } else {
    double whole = std::floor(local / length);
    targetLoop = static_cast<long long>(whole);
    inLoop = local - whole * length;
  }
  for (int guard = 0; loop < targetLoop && guard < 10000; ++guard) {
    AdvanceTo(length);
    if (Gone()) return;
    RewindItems();
    ++loop;
    position = 0;
    loopBegun = false;
  }
  // One call plays at most 10000 whole loops; any beyond that are skipped by moving the counter.
  loop = std::max(loop, targetLoop);
  AdvanceTo(inLoop);
  if (Gone()) return;
  NotifyStep(end);
}

void SequenceCore::Rewind() {
  RewindItems();
  position = 0;
  loop = 0;
  loopBegun = false;
  started = false;
  done = false;
  time = 0;
}

}  // namespace tween_detail

namespace {

std::shared_ptr<tween_detail::SequenceCore> AsSequence(const std::shared_ptr<tween_detail::Core>& core) {
  return std::dynamic_pointer_cast<tween_detail::SequenceCore>(core);
}

}  // namespace

Sequence& Sequence::Insert(float at, const TweenHandle& tween) {
  auto seq = AsSequence(Lock());
  auto child = tween.Lock();
  if (!seq) return *this;
  if (!child) {
    Log::E("Tween: a sequence was given a tween that is gone");
    return *this;
  }
  // The system lets go of the tween only once the sequence has taken it, so a refused tween stays
  // where it was.
  if (seq->Add(at, child))
    if (auto* system = seq->scene->FindSystem<tween_detail::TweenSystem>()) system->Remove(child.get());
  return *this;
}

// After a 2 second tween, appending one of 1 second starts it at 2 and makes the length 3; a
// `Join` then also starts at 2.
Sequence& Sequence::Append(const TweenHandle& tween) {
  auto seq = AsSequence(Lock());
  return seq ? Insert(static_cast<float>(seq->length), tween) : *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  auto seq = AsSequence(Lock());
  return seq ? Insert(static_cast<float>(seq->lastStart), tween) : *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto seq = AsSequence(Lock());
  if (!seq || seq->started) return *this;
  // A `Join` after an interval starts together with the gap, not after it.
  seq->lastStart = seq->length;
  seq->length += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  auto seq = AsSequence(Lock());
  return seq ? InsertCallback(static_cast<float>(seq->length), std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  auto seq = AsSequence(Lock());
  if (!seq) return *this;
  if (seq->started || seq->Gone()) {
    Log::E("Tween: a sequence that has started takes no more items");
    return *this;
  }
  tween_detail::SequenceCore::Item item;
  item.start = std::max(0.0f, at);
  item.callback = std::move(callback);
  seq->lastStart = item.start;
  // A callback placed past the end stretches the timeline, so that playback reaches it.
  seq->length = std::max(seq->length, item.start);
  seq->items.push_back(std::move(item));
  return *this;
}

}  // namespace engine

#pragma once
// A small particle emitter for sparkles, blasts and fireworks: bursts and continuous emission,
// particles flying out from the node at a random angle and speed, with colour and size blended from
// start to end over their life. Particles live in world space (they stay where they were emitted
// when the node moves) and advance on game time.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/draw_order.h"

namespace engine {

class Sprite;

class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
  };

  // ---- settings ----
  bool playOnStart = false;  // Play on the first frame
  bool looping = false;      // continuous emission goes on until Stop
  float duration = 1;        // seconds of continuous emission when not looping
  float rateOverTime = 0;    // particles a second while emitting
  int burstCount = 0;        // particles emitted at once by Play
  float lifetimeMin = 0.5f, lifetimeMax = 1.0f;
  float speedMin = 1, speedMax = 2;            // world units a second
  float angleMin = 0, angleMax = 360;          // degrees, 0 = +x, counter-clockwise
  float spawnRadius = 0;                       // emitted within this distance of the node
  Vec2 gravity{0, 0};                          // world units a second squared
  float startSize = 0.2f, endSize = 0.0f;      // world units
  Color startColor = Color::White(), endColor{1, 1, 1, 0};
  std::shared_ptr<Sprite> sprite;              // null: a soft round dot
  int sortingOrder = 0;
  int maxParticles = 1000;

  // ---- control ----
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Emits the burst and starts continuous emission (when it has a rate).
  void Play();
  // Stops emitting; live particles finish their life unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  // Advances the particles by `seconds` (Update calls it with the frame's game time).
  void Simulate(float seconds);

  bool IsEmitting() const { return emitting_; }
  // Emitting or with live particles.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;
  DrawKey Key() const { return MakeDrawKey(GetNode(), sortingOrder, serial_); }

 private:
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0;
  float emitDebt_ = 0;  // fractional particles carried to the next frame
  uint64_t serial_ = NextRenderSerial();
};

}  // namespace engine

/*
 * Simulates particles in one list: each step ages and moves the living, removes the expired, then
 * emits new ones. Play resets the emission clock and leaves existing particles alone. Continuous
 * emission adds up rate times time in emitDebt_ and pays it out in whole particles through Emit,
 * which the burst uses too.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/random.h"
#include "engine/time.h"

namespace engine {

void ParticleEmitter::Start() {
  if (playOnStart) Play();
}

void ParticleEmitter::Update() { Simulate(Time::DeltaTime()); }

void ParticleEmitter::OnDisable() {
  // A hidden effect does not resume half-way when shown again.
  Stop(true);
}

void ParticleEmitter::Play() {
  emitting_ = rateOverTime > 0;
  emitTime_ = 0;
  emitDebt_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Emit(int count) {
  Vec3 origin = GetNode().Position();
  // At the maxParticles cap the rest of the request is dropped, not queued.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    float angle = Random::Range(angleMin, angleMax) * std::numbers::pi_v<float> / 180.0f;
    float speed = Random::Range(speedMin, speedMax);
    Vec2 dir{std::cos(angle), std::sin(angle)};
    float r = spawnRadius > 0 ? Random::Range(0.0f, spawnRadius) : 0.0f;
    // The spawn offset and the velocity share one direction, so particles fly straight away from
    // the node.
    p.position = origin.xy() + dir * r;
    p.velocity = dir * speed;
    // The floor keeps the age / lifetime divisions below from dividing by zero.
    p.lifetime = std::max(0.01f, Random::Range(lifetimeMin, lifetimeMax));
    particles_.push_back(p);
  }
}

void ParticleEmitter::Simulate(float seconds) {
  if (seconds <= 0) return;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity = p.velocity + gravity * seconds;
    p.position = p.position + p.velocity * seconds;
  }
  // Expired particles go before emission, so they free room under the cap.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    float active = seconds;
    // Counts only the part of the step within the duration: with duration 1, emitTime_ 0.9 and a
    // step of 0.25, about 0.1 seconds emit.
    if (!looping) active = std::min(seconds, std::max(0.0f, duration - emitTime_));
    emitTime_ += seconds;
    emitDebt_ += active * rateOverTime;
    // The small allowance keeps float sums such as 30 × (1/60) × 30 from losing a particle.
    int n = static_cast<int>(emitDebt_ + 1e-4f);
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    if (!looping && emitTime_ >= duration) emitting_ = false;
  }
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
  return Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleEmitter::SizeAt(const Particle& p) const {
  return Lerp(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace engine

/*
 * Checks particle emission, motion, fading and removal against values worked out by hand. The
 * fixture gives each test a fresh scene with one emitter at (1, 2), and setting each minimum equal
 * to its maximum fixes lifetime and speed. Time advances through scene steps or by calling the
 * emitter's Simulate directly.
 */
#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"

namespace engine {
namespace {

class ParticleEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Random::Seed(7);
    node = scene.CreateNode("Sparkle");
    node->SetLocalPosition({1, 2, 0});
    emitter = node->AddComponent<ParticleEmitter>();
    emitter->lifetimeMin = emitter->lifetimeMax = 1;
    emitter->speedMin = emitter->speedMax = 2;
  }
  Scene scene;
  Node* node = nullptr;
  ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, BurstFliesOutAndFadesOverItsLife) {
  emitter->burstCount = 12;
  emitter->startSize = 0.4f;
  emitter->endSize = 0;
  emitter->startColor = {1, 0, 0, 1};
  emitter->endColor = {0, 0, 1, 0};
  emitter->Play();
  ASSERT_EQ(emitter->ParticleCount(), 12);
  EXPECT_FALSE(emitter->IsEmitting());  // a burst only
  for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60);  // half a life
  for (const auto& p : emitter->Particles()) {
    EXPECT_NEAR((p.position - Vec2{1, 2}).Length(), 1.0f, 1e-3);  // 2 units a second for 0.5 s
    // Halfway from 0.4 to 0 is 0.2; red and alpha both run from 1 to 0, giving 0.5.
    EXPECT_NEAR(emitter->SizeAt(p), 0.2f, 1e-3);
    Color c = emitter->ColorAt(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3);
    EXPECT_NEAR(c.a, 0.5f, 1e-3);
  }
  // 61 steps in all, one past the 1 s life, so rounding in the summed steps cannot keep a particle
  // alive.
  for (int i = 0; i < 31; ++i) scene.Step(1.0f / 60);
  EXPECT_EQ(emitter->ParticleCount(), 0);
  EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleEmitterTest, ContinuousEmissionFollowsTheRateForItsDuration) {
  emitter->rateOverTime = 30;
  emitter->duration = 0.5f;
  // Outlives the whole test, so the count equals the number emitted.
  emitter->lifetimeMin = emitter->lifetimeMax = 10;
  emitter->Play();
  for (int i = 0; i < 60; ++i) emitter->Simulate(1.0f / 60);
  EXPECT_EQ(emitter->ParticleCount(), 15);  // 30 a second for half a second
  EXPECT_FALSE(emitter->IsEmitting());

  emitter->Clear();
  emitter->looping = true;
  emitter->Play();
  // 2 s at 30 a second is 60, four times the duration, so emission must carry on past 0.5 s.
  for (int i = 0; i < 120; ++i) emitter->Simulate(1.0f / 60);
  EXPECT_EQ(emitter->ParticleCount(), 60);
  emitter->Stop();
  emitter->Simulate(1);
  EXPECT_EQ(emitter->ParticleCount(), 60);  // stopped emitting, the live ones go on
  emitter->maxParticles = 70;
  // 60 live plus 50 would be 110; the cap admits only 10.
  emitter->Emit(50);
  EXPECT_EQ(emitter->ParticleCount(), 70);
}

TEST_F(ParticleEmitterTest, GravityBendsThePathAndHidingClears) {
  emitter->burstCount = 1;
  emitter->angleMin = emitter->angleMax = 0;  // straight to the right
  emitter->gravity = {0, -10};
  emitter->Play();
  // x reaches 1 + 2 × 0.5 = 2. Moving before applying gravity would leave y at 2 after this single
  // step.
  emitter->Simulate(0.5f);
  const auto& p = emitter->Particles().front();
  EXPECT_NEAR(p.position.x, 2, 1e-4);
  EXPECT_LT(p.position.y, 2);
  node->SetActive(false);
  EXPECT_EQ(emitter->ParticleCount(), 0);
}

}  // namespace
}  // namespace engine

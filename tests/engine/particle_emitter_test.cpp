// Particle emission, motion and lifetime, and determinism from a seed.
#include "engine/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/null_renderer.h"
#include "engine/scene.h"

namespace Vandelorp::Engine {
namespace {

// Speed, direction, lifetime, rotation and colour all have a spread, which gives the seed
// something to decide.
ParticleSettings Confetti() {
    ParticleSettings s;
    s.maxParticles = 50;
    s.emissionRate = 20;
    s.lifetimeMin = 0.5f, s.lifetimeMax = 1.5f;
    s.speedMin = 2, s.speedMax = 4;
    s.direction = 90, s.spread = 60;
    s.gravity = {0, -9.8f};
    s.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    s.rotationSpeedMin = -180, s.rotationSpeedMax = 180;
    return s;
}

// Each run builds its own emitter and uses a fixed step, so the seed and the frame count are the
// only differences between runs. 45 frames are 0.75 s: 10 particles at once plus about 15 at 20
// per second stay under the limit of 50, while lifetimes from 0.5 s let some die on the way.
std::vector<Particle> RunEmitter(std::uint32_t seed, int frames) {
    ParticleEmitter emitter("Particles", seed);
    emitter.SetSettings(Confetti());
    emitter.Emit(10);
    emitter.Play();
    for (int i = 0; i < frames; ++i) emitter.Update(1.0f / 60);
    return emitter.GetParticles();
}

TEST(ParticleEmitterTest, SameSeedSameParticles) {
    const auto a = RunEmitter(7, 45), b = RunEmitter(7, 45), c = RunEmitter(8, 45);
    ASSERT_EQ(a.size(), b.size());
    // An empty result would pass the loop without comparing anything.
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].color, b[i].color);
    }
    EXPECT_NE(a.front().position, c.front().position);
    for (const Particle& p : a) {  // every colour from the palette
        EXPECT_TRUE(p.color == Confetti().palette[0] || p.color == Confetti().palette[1] ||
                    p.color == Confetti().palette[2]);
    }
}

TEST(ParticleEmitterTest, RateDurationLimitAndLifetime) {
    ParticleEmitter emitter("Sparkles", 1);
    ParticleSettings s;
    s.maxParticles = 100;
    s.emissionRate = 30;
    s.duration = 0.5f;
    // With a fixed life of 2 s none dies in the first second, so the number alive is the number
    // emitted: 30 per second for 0.5 s is 15, give or take one at the frame boundary.
    s.lifetimeMin = s.lifetimeMax = 2;
    emitter.SetSettings(s);
    emitter.Play();
    for (int i = 0; i < 60; ++i) emitter.Update(1.0f / 60);
    EXPECT_FALSE(emitter.IsEmitting());  // the half second is over
    EXPECT_NEAR(static_cast<int>(emitter.GetParticles().size()), 15, 1);

    // Emit still works after the duration has run out; about 85 of the 500 fit beside those alive.
    emitter.Emit(500);
    EXPECT_EQ(emitter.GetParticles().size(), 100u);  // never beyond the limit
    // 130 frames are about 2.17 s, enough for the newest particles too.
    for (int i = 0; i < 130; ++i) emitter.Update(1.0f / 60);
    EXPECT_TRUE(emitter.GetParticles().empty());  // all lived their two seconds
    EXPECT_FALSE(emitter.IsAlive());
}

TEST(ParticleEmitterTest, GravityPullsAndTheSceneUpdatesActiveEmitters) {
    Scene scene;
    auto* emitter = scene.GetCanvasRoot().CreateChild<ParticleEmitter>("Particles", 3);
    ParticleSettings s;
    // Without a starting speed, gravity alone moves the particle.
    s.speedMin = s.speedMax = 0;
    s.gravity = {0, -10};
    s.lifetimeMin = s.lifetimeMax = 5;
    emitter->SetSettings(s);
    emitter->Emit(1);
    for (int i = 0; i < 60; ++i) scene.Update(1.0f / 60);
    ASSERT_EQ(emitter->GetParticles().size(), 1u);
    // Half of 10 times 1 squared is 5. Adding up 60 steps gives about 5.08 or 4.92, depending on
    // whether speed or position advances first, and the tolerance admits both.
    EXPECT_NEAR(emitter->GetParticles()[0].position.y, -5.0f, 0.2f);  // half g t squared after one second
    EXPECT_NEAR(emitter->GetParticles()[0].position.x, 0.0f, 1e-6f);

    emitter->SetActive(false);
    // A second more of falling would bring it to about -20, well outside the tolerance.
    scene.Update(1.0f);
    EXPECT_NEAR(emitter->GetParticles()[0].position.y, -5.0f, 0.2f);  // an inactive emitter stands still

    emitter->SetActive(true);
    NullRenderer renderer;
    scene.Draw(renderer);
    EXPECT_EQ(renderer.GetStats().geometryDraws, 1);  // every particle in one batch
    EXPECT_EQ(renderer.GetStats().triangles, 2);
}

}  // namespace
}  // namespace Vandelorp::Engine

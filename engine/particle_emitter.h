// A particle emitter node (confetti, sparkles): bursts and a steady rate of
// particles with a lifetime, start speed within a spread of directions,
// gravity, size and colour over their life and spin, drawn as a sprite or a
// round dot. Particles live in the emitter's local space. Given the same seed
// and time steps it produces the same particles.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {

struct ParticleSettings {
    int maxParticles = 100;
    float emissionRate = 0;                          // particles per second while emitting
    float duration = 0;                              // seconds of emission after Play; 0 emits until Stop
    float lifetimeMin = 1, lifetimeMax = 1;          // seconds
    float speedMin = 1, speedMax = 1;                // units per second
    float direction = 90;                            // degrees counter-clockwise from +x (90 is up)
    float spread = 360;                              // full angle round direction the start velocity falls in
    Vec2 emitAreaSize{};                             // particles start at a random point of this rectangle
    Vec2 gravity{};                                  // units per second squared
    float startSizeMin = 0.2f, startSizeMax = 0.2f;  // units
    float endSizeScale = 1;                          // size at the end of life, as a fraction of the start size
    // Each particle's colour: one of the palette when it has colours, else a
    // random mix of startColorA and startColorB; multiplied over its life from
    // colorOverLifeStart to colorOverLifeEnd (fade out with an end alpha of 0).
    std::vector<Color> palette;
    Color startColorA = Color::White(), startColorB = Color::White();
    Color colorOverLifeStart = Color::White(), colorOverLifeEnd = Color::White();
    float startRotationMin = 0, startRotationMax = 0;  // degrees
    float rotationSpeedMin = 0, rotationSpeedMax = 0;  // degrees per second
    Sprite sprite;                                     // none: round dots
};

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 0;
    float rotation = 0;
    float rotationSpeed = 0;
    Color color;
};

class ParticleEmitter : public SceneNode {
public:
    explicit ParticleEmitter(std::string name = "", std::uint32_t seed = 0);

    void SetSettings(ParticleSettings s) { settings = std::move(s); }
    const ParticleSettings& GetSettings() const { return settings; }
    void SetSeed(std::uint32_t seed) { random.seed(seed); }

    // Starts emitting at the settings' rate (for their duration).
    void Play();
    // Stops emitting; particles alive play out their lives.
    void Stop() { isEmitting = false; }
    // Removes every particle.
    void Clear() { particles.clear(); }
    // A burst of count particles now (limited by maxParticles).
    void Emit(int count);

    bool IsEmitting() const { return isEmitting; }
    bool IsAlive() const { return isEmitting || !particles.empty(); }
    const std::vector<Particle>& GetParticles() const { return particles; }

    // Ages and moves the particles, removes the dead, emits by the rate.
    void Update(float deltaSeconds) override;
    void Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const override;

private:
    float Uniform(float low, float high);
    void Spawn();

    ParticleSettings settings;
    std::mt19937 random;
    std::vector<Particle> particles;
    bool isEmitting = false;
    float emittingTime = 0;
    float emissionDebt = 0;
    mutable std::vector<SDL_Vertex> vertices;
    mutable std::vector<int> indices;
};

}  // namespace Vandelorp::Engine

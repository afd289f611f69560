/*
 * Simulates particles in the emitter's local space and draws the live ones as a single batch of
 * textured squares. Update ages, removes and moves them, then turns elapsed time into whole births
 * through Emit, which enforces the limit and calls Spawn for each one. Spawn fixes a particle's
 * random traits once, while Draw works out its size and colour from its age. All randomness comes
 * from one seeded generator, so the order of draws is part of the result.
 */
#include "engine/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render_context.h"

namespace Vandelorp::Engine {

namespace {

constexpr float DEGREES = std::numbers::pi_v<float> / 180.0f;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

ParticleEmitter::ParticleEmitter(std::string n, std::uint32_t seed) : SceneNode(std::move(n)), random(seed) {}

// Shifting leaves the top 24 of 32 bits, which a float holds exactly, so t runs from 0 to just
// under 1. A raw value of 0x80000000 gives t = 0.5.
float ParticleEmitter::Uniform(float low, float high) {
    // 24 random bits: the same numbers from the same seed on every standard library.
    const float t = static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
    return low + (high - low) * t;
}

// Calling this while already emitting starts the duration afresh. Live particles stay, but the
// fraction of a birth still owed is dropped.
void ParticleEmitter::Play() {
    isEmitting = true;
    emittingTime = 0;
    emissionDebt = 0;
}

// Uses nine random numbers whichever colour branch runs. Adding, removing or reordering a draw
// changes every later particle of the same seed. The limit is checked in Emit, not here.
void ParticleEmitter::Spawn() {
    Particle p;
    p.position = {Uniform(-0.5f, 0.5f) * settings.emitAreaSize.x, Uniform(-0.5f, 0.5f) * settings.emitAreaSize.y};
    // Half the spread falls on each side: direction 90 with spread 60 gives angles from 60 to 120
    // degrees.
    const float angle = (settings.direction + Uniform(-0.5f, 0.5f) * settings.spread) * DEGREES;
    const float speed = Uniform(settings.speedMin, settings.speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps age / lifetime in Draw from dividing by zero.
    p.lifetime = std::max(Uniform(settings.lifetimeMin, settings.lifetimeMax), 1e-3f);
    p.startSize = Uniform(settings.startSizeMin, settings.startSizeMax);
    p.rotation = Uniform(settings.startRotationMin, settings.startRotationMax);
    p.rotationSpeed = Uniform(settings.rotationSpeedMin, settings.rotationSpeedMax);
    if (!settings.palette.empty()) {
        const auto index = static_cast<size_t>(Uniform(0, static_cast<float>(settings.palette.size())));
        p.color = settings.palette[std::min(index, settings.palette.size() - 1)];
    } else {
        p.color = Lerp(settings.startColorA, settings.startColorB, Uniform(0, 1));
    }
    particles.push_back(p);
}

// Births beyond the limit are dropped, not postponed: with 95 alive and a limit of 100, Emit(20)
// adds five.
void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles.size()) < settings.maxParticles; ++i) Spawn();
}

void ParticleEmitter::Update(float dt) {
    // Written as a negation so that a NaN step is turned away too.
    if (!(dt > 0)) return;
    for (Particle& p : particles) p.age += dt;
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : particles) {
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    if (!isEmitting) return;
    float emitTime = dt;
    // The last step emits only for the time left: duration 1, 0.9 elapsed and dt 0.25 give 0.1
    // seconds. The max covers a duration shortened while emitting.
    if (settings.duration > 0 && emittingTime + dt >= settings.duration) {
        emitTime = std::max(0.0f, settings.duration - emittingTime);
        isEmitting = false;
    }
    emittingTime += dt;
    // Fractions carry over: at 10 per second and dt 0.25, 2.5 are owed, two are born and 0.5 waits
    // for the next step. The newborn are not moved until then.
    emissionDebt += settings.emissionRate * emitTime;
    const int due = static_cast<int>(emissionDebt);
    emissionDebt -= static_cast<float>(due);
    Emit(due);
}

void ParticleEmitter::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    if (particles.empty()) return;
    const Texture* texture = nullptr;
    SDL_Rect region{};
    // Declared out here so the dot texture stays alive until the triangles are drawn.
    std::shared_ptr<Texture> disc;
    if (settings.sprite.IsValid()) {
        texture = settings.sprite.GetTexture().get();
        region = settings.sprite.GetRegion();
    } else {
        // One disc serves every dot, sized for the largest. Size changes linearly with age, so its
        // peak is at birth or at the end of life.
        float largest = 0;
        for (const Particle& p : particles)
            largest = std::max(largest, p.startSize * std::max(1.0f, settings.endSizeScale));
        const int radius =
            std::clamp(static_cast<int>(std::lround(largest * context.GetPixelsPerUnit(world) * 0.5f)), 1, 64);
        disc = context.GetRenderer().GetShapeTextures().Get(radius);
        if (!disc) return;
        texture = disc.get();
        region = {0, 0, disc->GetWidth(), disc->GetHeight()};
    }
    const float tw = static_cast<float>(texture->GetWidth()), th = static_cast<float>(texture->GetHeight());
    const float u0 = region.x / tw, u1 = (region.x + region.w) / tw, v0 = region.y / th,
                v1 = (region.y + region.h) / th;
    const Color node = GetColor();
    // DrawTriangles overwrites these vertices with screen positions, so they are rebuilt on every
    // draw.
    vertices.clear();
    indices.clear();
    for (const Particle& p : particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = p.startSize * Lerp(1.0f, settings.endSizeScale, t) * 0.5f;
        Color c = Multiply(p.color, Lerp(settings.colorOverLifeStart, settings.colorOverLifeEnd, t));
        c = {c.r * node.r, c.g * node.g, c.b * node.b, c.a * worldAlpha};
        if (half <= 0 || c.a <= 0) continue;
        const SDL_Color sc = RenderContext::ToSdlColor(c);
        const float cs = std::cos(p.rotation * DEGREES) * half, sn = std::sin(p.rotation * DEGREES) * half;
        // Corners (top-left, top-right, bottom-left, bottom-right) of the rotated square, y up.
        const Vec2 corners[4] = {p.position + Vec2{-cs - sn, -sn + cs}, p.position + Vec2{cs - sn, sn + cs},
                                 p.position + Vec2{-cs + sn, -sn - cs}, p.position + Vec2{cs + sn, sn - cs}};
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({{corners[0].x, corners[0].y}, sc, {u0, v0}});
        vertices.push_back({{corners[1].x, corners[1].y}, sc, {u1, v0}});
        vertices.push_back({{corners[2].x, corners[2].y}, sc, {u0, v1}});
        vertices.push_back({{corners[3].x, corners[3].y}, sc, {u1, v1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    context.DrawTriangles(world, texture, vertices, indices);
}

}  // namespace Vandelorp::Engine

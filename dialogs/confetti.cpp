/*
 * Throws confetti from the two lower corners of an area. Build creates both emitters with shared
 * settings that differ in direction, and SetEnabled then starts or stops them together.
 */
#include "dialogs/confetti.h"

#include "dialogs/dialog_art.h"
#include "engine/particle_emitter.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

namespace {
ParticleSettings ConfettiSettings(const DialogArt& art, float direction) {
    ParticleSettings s;
    // Room for the steady flow and the opening burst: 110 a second living about 2 s makes some
    // 220, plus 24.
    s.maxParticles = 260;
    s.emissionRate = 110;
    s.lifetimeMin = 1.6f;
    s.lifetimeMax = 2.4f;
    s.speedMin = 1300;
    s.speedMax = 2100;
    s.direction = direction;
    s.spread = 34;
    s.emitAreaSize = {40, 40};
    // Even a piece shot straight up at 2100 turns after 1.4 s, within the shortest life of 1.6 s.
    s.gravity = {0, -1500};
    s.startSizeMin = 26;
    s.startSizeMax = 40;
    s.endSizeScale = 0.8f;
    s.palette = {Color::FromBytes(255, 82, 102), Color::FromBytes(255, 196, 46),  Color::FromBytes(84, 200, 120),
                 Color::FromBytes(58, 152, 236), Color::FromBytes(176, 110, 240), Color::FromBytes(255, 140, 40)};
    // Both ends are white, so just the alpha changes over a piece's life.
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Color{1, 1, 1, 0};
    s.startRotationMin = 0;
    s.startRotationMax = 360;
    s.rotationSpeedMin = -540;
    s.rotationSpeedMax = 540;
    s.sprite = art.confettiPiece;
    return s;
}
}  // namespace

void Confetti::Build(SceneNode& parent, Vec2 areaSize, const DialogArt& art) {
    // Drawn before the dialogs beside it (a greater depth): the cards fly
    // over the dimmed screen and behind the win dialog, never over its
    // buttons and texts.
    auto* leftRoot = parent.CreateChild<SceneNode>("LeftConfetti");
    leftRoot->SetLocalPosition(Vec3{-areaSize.x / 2, -areaSize.y / 2, DEPTH});
    left = leftRoot->CreateChild<ParticleEmitter>("Particles", 17u);
    left->SetSettings(ConfettiSettings(art, 72));
    auto* rightRoot = parent.CreateChild<SceneNode>("RightConfetti");
    rightRoot->SetLocalPosition(Vec3{areaSize.x / 2, -areaSize.y / 2, DEPTH});
    right = rightRoot->CreateChild<ParticleEmitter>("Particles", 29u);
    // 108 mirrors the left side's 72: each is 18 away from 90.
    right->SetSettings(ConfettiSettings(art, 108));
}

void Confetti::SetEnabled(bool isEnabled) {
    for (ParticleEmitter* e : {left, right}) {
        if (!e) continue;
        if (isEnabled) {
            e->Play();
            // The flow alone would need about 0.2 s for 24 pieces; enabling again adds another
            // burst.
            e->Emit(24);
        } else {
            e->Stop();
        }
    }
}

bool Confetti::IsEnabled() const {
    return (left && left->IsEmitting()) || (right && right->IsEmitting());
}

}  // namespace Vandelorp::DialogsScreen

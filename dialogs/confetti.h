// The win dialog's confetti: two particle emitters, "Particles" under
// "LeftConfetti" and "RightConfetti" at the lower corners of the safe area,
// shooting bright cards up and inwards while enabled, behind the dialogs.
#pragma once

#include "engine/math.h"

namespace Vandelorp::Engine {
class ParticleEmitter;
class SceneNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::DialogsScreen {

struct DialogArt;

class Confetti {
public:
    // The emitters' depth among the dialogs under the same parent (dialogs
    // stand at 0; a greater depth is drawn first, behind them).
    static constexpr float DEPTH = 20;

    // Creates both emitters under parent, whose rectangle is areaSize (centred).
    void Build(Engine::SceneNode& parent, Engine::Vec2 areaSize, const DialogArt& art);
    // Starts or stops emitting; cards in the air finish their flight.
    void SetEnabled(bool isEnabled);
    // Either emitter is emitting.
    bool IsEnabled() const;

    Engine::ParticleEmitter* GetLeft() const { return left; }
    Engine::ParticleEmitter* GetRight() const { return right; }

private:
    Engine::ParticleEmitter* left = nullptr;
    Engine::ParticleEmitter* right = nullptr;
};

}  // namespace Vandelorp::DialogsScreen

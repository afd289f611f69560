// One word of praise after a long connection: a picture that pops up, stays
// a moment, fades out and removes itself (1.3 s in all).
#pragma once

#include "engine/sprite_node.h"

namespace Vandelorp::Engine {
class TweenManager;
}

namespace Vandelorp::GameScreen {

class Cheer : public Engine::SpriteNode {
public:
    static constexpr const char* NODE_NAME = "Cheer";
    static constexpr float GROW_DURATION = 0.3f;
    static constexpr float STAY_DURATION = 0.7f;
    static constexpr float FADE_DURATION = 0.3f;
    static constexpr float SIZE = 4.2f;

    explicit Cheer(const Engine::Sprite& picture);
    // Starts the pop, stay and fade; the cheer destroys itself at the end.
    void Play(Engine::TweenManager& tweens);
};

}  // namespace Vandelorp::GameScreen

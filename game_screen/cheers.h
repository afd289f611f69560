// Cheers: after a connection long enough (remote "cheers_length") a picture
// of praise pops up with applause, by chance (remote "cheers_chance" percent).
#pragma once

#include <optional>

#include "board/board_collaborators.h"
#include "engine/scene_node.h"

namespace Vandelorp::Utils {
class RandomSource;
}
namespace Vandelorp::Engine {
class TweenManager;
}
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}
namespace Vandelorp::Device {
class AudioManager;
}

namespace Vandelorp::GameScreen {

struct GameScreenArt;

class Cheers : public Engine::SceneNode, public Board::IBoardCheers {
public:
    static constexpr const char* NODE_NAME = "Cheers";

    // What the cheers work with: the remote length and chance, their
    // pictures, the tweens that pop them and the applause.
    struct Collaborators {
        CloudServices::CloudServicesManager& cloudServicesManager;
        const GameScreenArt& art;
        Engine::TweenManager& tweens;
        Device::AudioManager& audioManager;
        Utils::RandomSource& random;
    };

    Cheers();
    void Init(const Collaborators& collaborators);
    // length: the number of path points of the match.
    void OnConnectionFound(int length) override;
    // Cheers on screen now.
    int GetCheerCount() const;

private:
    std::optional<Collaborators> deps;
};

}  // namespace Vandelorp::GameScreen

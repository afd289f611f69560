// Cheers: after a connection long enough (remote "cheers_length") a picture
// of praise pops up with applause, by chance (remote "cheers_chance" percent).
#pragma once

#include "board/board_collaborators.h"
#include "engine/scene_node.h"

namespace Vandelorp::Utils {
class RandomSource;
}

namespace Vandelorp::GameScreen {

class GameScreenManager;

class Cheers : public Engine::SceneNode, public Board::IBoardCheers {
public:
    static constexpr const char* NODE_NAME = "Cheers";

    Cheers();
    void Init(GameScreenManager& gameScreenManager, Utils::RandomSource& random);
    // length: the number of path points of the match.
    void OnConnectionFound(int length) override;
    // Cheers on screen now.
    int GetCheerCount() const;

private:
    GameScreenManager* gameScreenManager = nullptr;
    Utils::RandomSource* random = nullptr;
};

}  // namespace Vandelorp::GameScreen

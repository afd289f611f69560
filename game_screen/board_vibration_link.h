// The board's haptic feedback: the game's VibrationManager behind the board's interface.
#pragma once

#include "board/board_collaborators.h"

namespace Vandelorp::App {
class VibrationManager;
}

namespace Vandelorp::GameScreen {

class BoardVibrationLink : public Board::IBoardVibration {
public:
    explicit BoardVibrationLink(App::VibrationManager& vibration) : vibration(vibration) {}
    void Vibrate() override;

private:
    App::VibrationManager& vibration;
};

}  // namespace Vandelorp::GameScreen

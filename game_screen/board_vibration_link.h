// The board's haptic feedback: the game's VibrationManager behind the board's interface.
#pragma once

#include "board/board_collaborators.h"

namespace Vandelorp::Device {
class VibrationManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::GameScreen {

class BoardVibrationLink : public Board::IBoardVibration {
public:
    explicit BoardVibrationLink(Device::VibrationManager& vibration) : vibration(vibration) {}
    void Vibrate() override;

private:
    Device::VibrationManager& vibration;
};

}  // namespace Vandelorp::GameScreen

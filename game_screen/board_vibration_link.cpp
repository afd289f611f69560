/*
 * Passes the board's vibration request to the VibrationManager it holds.
 */
#include "game_screen/board_vibration_link.h"

#include "device/vibration_manager.h"

namespace Vandelorp::GameScreen {

void BoardVibrationLink::Vibrate() {
    vibration.Vibrate();
}

}  // namespace Vandelorp::GameScreen

#include "game_screen/board_vibration_link.h"

#include "app/vibration_manager.h"

namespace Vandelorp::GameScreen {

void BoardVibrationLink::Vibrate() { vibration.Vibrate(); }

}  // namespace Vandelorp::GameScreen

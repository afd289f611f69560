// What the browser test reads of the running game: one JSON object with the
// start-up and screen state, the level, the board's tiles and one joinable
// pair's place on the page (CSS pixels from the canvas's top left), so the
// test can tap it with real touch events, and the frame times.
#pragma once

#include "web/frame_times.h"

#include <string>

namespace Vandelorp::App {
class Game;
}

namespace Vandelorp::Web {

std::string DescribeForTest(App::Game& game, const FrameTimes& frameTimes, bool isFinished);

}  // namespace Vandelorp::Web

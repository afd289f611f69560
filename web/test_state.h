// What the browser test reads of the running game: one JSON object with the
// start-up and screen state, the level, the board's tiles and one joinable
// pair's place on the page (CSS pixels from the canvas's top left), so the
// test can tap it with real touch events, and the frame times.
#pragma once

#include <string>

#include "web/frame_times.h"

namespace Vandelorp::App {
class Game;
}

namespace Vandelorp::Web {

std::string DescribeForTest(App::Game& game, const FrameTimes& frameTimes, bool isFinished);
// Where the engine's line breaking lets a line begin in `text` (UTF-8) for
// `locale`, as a JSON array of code point indices: the test checks that ICU
// and its data (the Thai dictionary) work in the page.
std::string DescribeLineBreaks(const std::string& text, const std::string& locale);

}  // namespace Vandelorp::Web

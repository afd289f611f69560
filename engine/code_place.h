#pragma once

// Where in the game's code something was started (a routine, say): the file
// and line of the call, for error reports. Taken with __builtin_FILE() and
// __builtin_LINE() as default arguments, which every compiler the game is
// built with (GCC, clang, emscripten's clang) fills in at the caller.
namespace Vandelorp::Engine {

struct CodePlace {
    const char* file = "";
    unsigned line = 0;

    const char* file_name() const { return file; }
    unsigned line_number() const { return line; }
};

}  // namespace Vandelorp::Engine

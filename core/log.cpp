/*
 * Hands each message first to the optional sink and then, if the level and the quiet flag allow
 * it, to stderr. One mutex guards the shared state and stays held for the whole write, so a sink
 * must not log or call a setter, which would lock the same mutex again.
 */
#include "core/log.h"

#include <cstdio>
#include <mutex>

namespace Vandelorp::Utils {

namespace {
struct LogState {
    std::mutex mutex;
    Log::Level minimum = Log::Level::Info;
    bool quiet = false;
    std::function<void(Log::Level, std::string_view)> sink;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Debug:
            return "debug";
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "info";
}
}  // namespace

void Log::Write(Level level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.sink) s.sink(level, message);
    // Relies on the declaration order of Level: with the minimum at Warning, Debug and Info stop
    // here.
    if (level < s.minimum || s.quiet) return;
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "vandelorp [%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(Level level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::SetSink(std::function<void(Level, std::string_view)> sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

}  // namespace Vandelorp::Utils

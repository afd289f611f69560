// The game's log: one line per message on stderr (and an optional sink that
// tests use to read what was logged). Never pass a secret to it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Vandelorp::Utils {

class Log {
public:
    enum class Level { Debug, Info, Warning, Error };

    static void Debug(std::string_view message) { Write(Level::Debug, message); }
    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    static void Write(Level level, std::string_view message);

    // Messages below this level are dropped (default Info; --verbose lowers it).
    static void SetMinimumLevel(Level level);
    // An extra receiver of every message (tests); pass nullptr to remove it.
    static void SetSink(std::function<void(Level, std::string_view)> sink);
    // Silences stderr (the sink still receives messages).
    static void SetQuiet(bool quiet);
};

}  // namespace Vandelorp::Utils

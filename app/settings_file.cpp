/*
 * Turns the settings file into loaded settings or a raw JSON object. Both entry points share one
 * size-limited read and tell an absent file from an unusable one by whether the problem text is
 * empty.
 */
#include "app/settings_file.h"

#include "engine/file_access.h"

namespace Vandelorp::App {

namespace {
// The file's text, or nullopt: absent (problem empty) or unusable (problem set).
std::optional<std::string> ReadText(const std::string& path, std::string& problem) {
    // Callers read an empty problem as "absent", so text left from an earlier call must go first.
    problem.clear();
    Engine::FileReadResult read = Engine::ReadRegularFile(path, MAX_SETTINGS_FILE_BYTES);
    if (read.IsOk()) return std::move(read.bytes);
    if (read.status != Engine::FileReadStatus::MISSING) problem = "settings file " + read.error + "; using defaults";
    return std::nullopt;
}
}  // namespace

std::string LoadSettingsFile(Utils::Settings& settings, const std::string& path) {
    std::string problem;
    const std::optional<std::string> text = ReadText(path, problem);
    if (!text) return problem;
    return settings.LoadText(*text, path);
}

std::optional<nlohmann::json> ReadSettingsObject(const std::string& path, std::string& problem) {
    const std::optional<std::string> text = ReadText(path, problem);
    if (!text) {
        if (problem.empty()) return nlohmann::json::object();
        return std::nullopt;
    }
    // With exceptions off, bad syntax gives a discarded value; valid JSON such as [1] is refused
    // as well.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        problem = "the settings " + path + " are not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace Vandelorp::App

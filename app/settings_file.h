// DATA_DIR/settings.json, read into the settings at start. A missing file is
// no problem (the game runs on defaults). A file that is not a regular file
// (a FIFO, a device, a folder), is larger than MAX_SETTINGS_FILE_BYTES or
// does not hold a JSON object is reported once and ignored: it is never
// waited on and never read whole.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/settings.h"

namespace Vandelorp::App {

// Settings are a few hundred bytes of hosts, ids and switches.
constexpr std::size_t MAX_SETTINGS_FILE_BYTES = 1024 * 1024;
constexpr const char* SETTINGS_FILE_NAME = "settings.json";

// Reads `path` into `settings`. Returns the problem to report, or an empty
// text when the file was fine or absent.
std::string LoadSettingsFile(Utils::Settings& settings, const std::string& path);

// The file's JSON object as it is (the balance report builds its attempts'
// settings on it): an empty object when the file is absent, nullopt with
// `problem` when it cannot be used.
std::optional<nlohmann::json> ReadSettingsObject(const std::string& path, std::string& problem);

}  // namespace Vandelorp::App

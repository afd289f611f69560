// Shared by the app shell's scenario tests (start-up, consent, splash, terms,
// language, header and side menu): a player record written before the game
// starts, the events file read back, the log captured, and the wait for the
// game screen.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/main_manager.h"
#include "core/helper.h"
#include "core/log.h"
#include "data/local_data.h"
#include "engine/input.h"
#include "engine/scene_node.h"
#include "harness/scenario.h"
#include "harness/temp_dir.h"

namespace Vandelorp::Testing {

// A record of a returning player who has answered the consent question
// (outside the consent rules nothing asks), changed as the test needs.
inline Data::LocalData ReturningPlayer() {
    Data::LocalData data;
    const std::int64_t now = Utils::Helper::GetUnixTimeSeconds();
    data.sessionCount = 4;
    data.installTime = now - 3600;
    data.firstSessionTime = now - 3600;  // too recent for an app-open ad
    data.localDataLastSaveTime = now - 60;
    data.isConsentDone = true;
    data.isDataSharingAllowed = true;
    data.isTutorialDone = true;
    return data;
}

// Writes the record as DATA_DIR/sdata/state.json (the game reads it at start).
inline void WriteState(const std::filesystem::path& dataDir, const Data::LocalData& data) {
    std::filesystem::create_directories(dataDir / "sdata");
    std::ofstream(dataDir / "sdata" / "state.json") << data.ToJsonText();
}

inline nlohmann::json ReadSavedState(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "sdata" / "state.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// The events file's lines of one sink (and name, when given).
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& dataDir, const std::string& sink,
                                              const std::string& name = "") {
    std::vector<nlohmann::json> events;
    std::ifstream in(dataDir / "events.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object() || event.value("sink", "") != sink) continue;
        if (!name.empty() && event.value("name", "") != name) continue;
        events.push_back(event);
    }
    return events;
}

inline std::vector<std::string> EventNames(const std::filesystem::path& dataDir, const std::string& sink) {
    std::vector<std::string> names;
    for (const nlohmann::json& event : ReadEvents(dataDir, sink)) names.push_back(event.value("name", ""));
    return names;
}

// Every message logged while it lives.
class LogCapture {
public:
    LogCapture() {
        Utils::Log::SetSink(
            [lines = lines](Utils::Log::Level, std::string_view message) { lines->emplace_back(message); });
    }
    ~LogCapture() { Utils::Log::SetSink(nullptr); }
    bool Contains(const std::string& part) const { return Count(part) > 0; }
    int Count(const std::string& part) const {
        int count = 0;
        for (const std::string& line : *lines) count += line.find(part) != std::string::npos;
        return count;
    }

private:
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
};

inline App::MainManager& Main(Scenario& s) {
    return s.Parts().GetMainManager();
}

// Runs until the consent step is over and the game screen is up.
inline bool RunUntilGameScreen(Scenario& s, double maxSeconds = 15) {
    return s.RunUntil([&] { return Main(s).IsConsentCheckDone(); }, maxSeconds);
}

// A scenario whose player record is written first.
inline ScenarioOptions OptionsWithState(const std::filesystem::path& dataDir, const Data::LocalData& data,
                                        nlohmann::json settings = nlohmann::json::object()) {
    WriteState(dataDir, data);
    ScenarioOptions options;
    options.dataDir = dataDir;
    options.settings = std::move(settings);
    return options;
}

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    explicit TempDir(const std::string& name)
        : path(Vandelorp::Testing::FreshTempDir("vandelorp_shell_" + name + "_")) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    const std::filesystem::path& Get() const { return path; }

private:
    std::filesystem::path path;
};

// A key press delivered in the next frame.
inline void PressKey(Scenario& s, SDL_Keycode key) {
    s.GetEngine().GetInput().InjectKey(key);
    s.Frames(1);
}

}  // namespace Vandelorp::Testing

// The events file DATA_DIR/events.jsonl: what the game reports to analytics,
// attribution and the social network, one JSON object per line, so a person
// or a test can read exactly what was sent. Secrets never go into it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Vandelorp::Content {

class EventLog {
public:
    static constexpr std::string_view SINK_ANALYTICS = "analytics";
    static constexpr std::string_view SINK_ATTRIBUTION = "attribution";
    static constexpr std::string_view SINK_SOCIAL = "social";
    static constexpr std::string_view FILE_NAME = "events.jsonl";

    EventLog() = default;  // writes nowhere until Open
    explicit EventLog(std::string path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends to `path` from now on (the file is created at the first event;
    // a link, a FIFO or a device in its place is not written to).
    void Open(std::string path);
    const std::string& GetPath() const { return path; }

    // Appends {"time": now, "sink": sink, "name": name, <extra fields>, "params": params}.
    // Returns false (and logs the first failure) when the line could not be written.
    bool Append(std::string_view sink, std::string_view name,
                const nlohmann::ordered_json& params = nlohmann::ordered_json::object(),
                const nlohmann::ordered_json& extraFields = nlohmann::ordered_json::object());

    // An attribution event: its name (e.g. "PUZZLE_COMPLETED") and whether the
    // attribution service's token for it is configured. The token itself is a
    // credential of the attribution account and never goes into the file.
    bool AppendAttribution(std::string_view name, bool isTokenSet,
                           const nlohmann::ordered_json& params = nlohmann::ordered_json::object());

private:
    std::string path;
    int fd = -1;
    bool isFailureLogged = false;
};

}  // namespace Vandelorp::Content

// Reads the events file (DATA_DIR/events.jsonl) back for the services' tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Vandelorp::Ads::Testing {

// Every line of the file, parsed; the lines of one sink and name when given.
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file, const std::string& sink = "",
                                              const std::string& name = "") {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        nlohmann::json event = nlohmann::json::parse(line);
        if (!sink.empty() && event.value("sink", "") != sink) continue;
        if (!name.empty() && event.value("name", "") != name) continue;
        events.push_back(std::move(event));
    }
    return events;
}

}  // namespace Vandelorp::Ads::Testing

/*
 * Picks one value out of a JSON answer, treating unusable text as no value.
 */
#include "data/web_answer.h"

namespace Vandelorp::Data {

std::optional<std::string> WebAnswer::HashedEmail(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // With exceptions off, malformed text parses to a discarded value, which fails the is_object()
    // test below.
    const nlohmann::json answer = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    const auto hashed = answer.find("hashedEmail");
    if (hashed == answer.end()) return std::nullopt;
    return hashed->is_string() ? hashed->get<std::string>() : hashed->dump();
}

}  // namespace Vandelorp::Data

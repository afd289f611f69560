/*
 * Cuts a prefix out of an app link by copying the stretches between its occurrences, and compares
 * what is left with the free-shuffle text.
 */
#include "content/app_link.h"

namespace Vandelorp::CloudServices {

std::string AppLink::WithoutPrefix(std::string_view link, std::string_view prefix) {
    // An empty prefix is found at every position without moving start, so the loop would never
    // end.
    if (prefix.empty()) return std::string(link);
    std::string remainder;
    std::size_t start = 0;
    for (auto pos = link.find(prefix); pos != std::string_view::npos; pos = link.find(prefix, start)) {
        remainder.append(link, start, pos - start);
        start = pos + prefix.size();
    }
    remainder.append(link, start, std::string_view::npos);
    return remainder;
}

bool AppLink::IsFreeShuffle(std::string_view link, std::string_view prefix) {
    return WithoutPrefix(link, prefix) == FREE_SHUFFLE;
}

}  // namespace Vandelorp::CloudServices

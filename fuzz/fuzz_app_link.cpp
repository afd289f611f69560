// Feeds arbitrary bytes to the app-link handling: the first line is the
// app-link prefix, every further line one link the platform delivers (half
// before the game screen opens, half after). Only a link that is nothing but
// the prefix(es) and "freeshuffle" may grant a shuffle, exactly once each.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/app_link.h"
#include "content/cloud_services_manager.h"
#include "core/log.h"
#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::CloudServices::AppLink;
    using Vandelorp::CloudServices::CloudServicesManager;
    Vandelorp::Utils::Log::SetQuiet(true);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    while (true) {
        const std::size_t end = input.find('\n');
        lines.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    const std::string prefix = lines.front();

    int expected = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string rest = AppLink::WithoutPrefix(lines[i], prefix);
        // Only whole prefixes are removed.
        if (rest.size() > lines[i].size()) __builtin_trap();
        if (!prefix.empty() && (lines[i].size() - rest.size()) % prefix.size() != 0) __builtin_trap();
        if (AppLink::IsFreeShuffle(lines[i], prefix) != (rest == AppLink::FREE_SHUFFLE)) __builtin_trap();
        if (rest == AppLink::FREE_SHUFFLE) ++expected;
    }

    Vandelorp::Utils::Settings settings;
    settings.Set("dynamicLinks.appLinkPrefix", prefix);
    int granted = 0;
    CloudServicesManager manager;
    CloudServicesManager::Dependencies deps;
    deps.settings = &settings;
    deps.onFreeShuffleLink = [&granted] { ++granted; };
    manager.Init(deps);
    const std::size_t half = lines.size() / 2 + 1;
    for (std::size_t i = 1; i < half; ++i) manager.ReceiveLink(lines[i]);
    if (granted != 0) __builtin_trap();  // nothing is granted before the game screen is open
    manager.InitDynamicLinks();
    for (std::size_t i = half; i < lines.size(); ++i) manager.ReceiveLink(lines[i]);
    if (granted != expected) __builtin_trap();
    return 0;
}

// Feeds arbitrary bytes to the settings reader: the text before the first NUL
// byte is settings.json, every line after it one VANDELORP_* environment entry.
// Reading must never fail the game: a malformed file is refused with a reason,
// typed reads give a value of their kind or the fallback, and the deployment
// and web-service values built from the settings stay in their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/deployment_config.h"
#include "core/log.h"
#include "core/settings.h"
#include "data/web_req_config.h"

namespace {
// Keys the game reads, and shapes a key may take.
const char* const KEYS[] = {"cloud.timeoutSeconds",
                            "cloud.saveHost",
                            "cloud.caFile",
                            "device.darkMode",
                            "device.safeArea.top",
                            "device.networkReachable",
                            "ads.fillRate",
                            "ads.units.appOpenAndroid",
                            "attribution.tokens.newPlayer",
                            "store.iosLink",
                            "dynamicLinks.appLinkPrefix",
                            "",
                            ".",
                            "a..b",
                            "assetsDir"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Vandelorp::Utils::Settings;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view fileText = input.substr(0, nul);

    Settings settings;
    Vandelorp::Utils::Log::SetQuiet(true);
    const std::string problem = settings.LoadText(fileText, "settings.json");
    // A refused file leaves nothing behind: its keys are not read.
    if (!problem.empty() && settings.Has("cloud")) __builtin_trap();

    std::vector<std::string> entries;
    if (nul != std::string_view::npos) {
        std::string_view rest = input.substr(nul + 1);
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string line(rest.substr(0, end));
            // An environment entry is a C string: it ends at its first NUL.
            entries.push_back(line.substr(0, line.find('\0')));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    settings.ApplyEnvironment(envp.data());

    std::vector<std::string> keys(std::begin(KEYS), std::end(KEYS));
    // The names the entries carry become keys too, so every override is read back.
    for (const std::string& e : entries) {
        const std::size_t eq = e.find('=');
        if (e.rfind("VANDELORP_", 0) == 0 && eq != std::string::npos) keys.push_back(e.substr(10, eq - 10));
    }
    for (const std::string& key : keys) {
        (void)settings.Has(key);
        (void)settings.GetString(key, "fallback");
        (void)settings.GetDouble(key, 0.5);
        (void)settings.GetInt(key, 7);
        (void)settings.GetBool(key, true);
        (void)settings.GetJson(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        (void)Settings::IsSecretKey(key);
    }

    const Vandelorp::Data::WebReqConfig config = Vandelorp::Data::WebReqConfig::FromSettings(settings, "/data");
    if (config.timeoutSeconds < 1 || config.timeoutSeconds > Vandelorp::Data::WebReqConfig::MAX_TIMEOUT_SECONDS)
        __builtin_trap();
    const Vandelorp::Utils::DeploymentConfig deployment(settings);
    const std::string unit = deployment.GetAdUnitAppOpenAndroid();
    if (!unit.empty() && unit.size() != 16) __builtin_trap();
    const std::string link = deployment.GetIosStoreLink();
    if (!link.empty() && link.rfind("https://", 0) != 0) __builtin_trap();
    return 0;
}

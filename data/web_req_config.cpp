/*
 * Builds a WebReqConfig from the cloud settings in one pass. Missing values are not reported here;
 * the struct's own Is...Configured methods judge them later.
 */
#include "data/web_req_config.h"

#include <algorithm>
#include <filesystem>

#include "core/settings.h"

namespace Vandelorp::Data {

namespace {
std::string WithoutTrailingSlashes(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    // The endpoints begin with "/", so a slash kept here would be doubled when the two are joined.
    return address;
}
}  // namespace

WebReqConfig WebReqConfig::FromSettings(const Utils::Settings& settings, const std::string& dataDir) {
    WebReqConfig config;
    config.saveHost = WithoutTrailingSlashes(settings.GetString("cloud.saveHost"));
    config.emailHost = WithoutTrailingSlashes(settings.GetString("cloud.emailHost"));
    config.user = settings.GetString("cloud.user");
    config.password = settings.GetString("cloud.password");
    config.registrationSalt = settings.GetString("cloud.registrationSalt");
    config.caFile = settings.GetString("cloud.caFile");
    // With dataDir "data", "certs/ca.pem" becomes "data/certs/ca.pem"; an absolute path, or one
    // with an empty dataDir, stays as written.
    if (!config.caFile.empty() && !dataDir.empty() && std::filesystem::path(config.caFile).is_relative())
        config.caFile = (std::filesystem::path(dataDir) / config.caFile).string();
    config.timeoutSeconds = static_cast<long>(
        settings.GetIntInRange("cloud.timeoutSeconds", DEFAULT_TIMEOUT_SECONDS, 1, MAX_TIMEOUT_SECONDS));
    return config;
}

}  // namespace Vandelorp::Data

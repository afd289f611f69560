// Where the cloud-save and e-mail registration services are and how to reach
// them, read from the settings (settings.json or VANDELORP_* variables):
// cloud.saveHost, cloud.emailHost ("https://host:port"), cloud.user,
// cloud.password, cloud.registrationSalt, cloud.caFile, cloud.timeoutSeconds.
// These are secrets: nothing here is ever logged, shown or written to a file.
#pragma once

#include <string>

namespace Vandelorp::Utils {
class Settings;
}

namespace Vandelorp::Data {

struct WebReqConfig {
    static constexpr long DEFAULT_TIMEOUT_SECONDS = 30;
    static constexpr long MAX_TIMEOUT_SECONDS = 300;

    std::string saveHost;   // base address of "/getData" and "/saveData", without a trailing "/"
    std::string emailHost;  // base address of "/emailAPI/addEmail"
    std::string user;       // HTTP Basic authorization of the cloud-save service
    std::string password;
    std::string registrationSalt;  // prefix of the hashed body of the e-mail registration
    std::string caFile;            // PEM certificates that verify the services (empty: the system's)
    long timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;

    // A relative caFile is taken from dataDir.
    static WebReqConfig FromSettings(const Utils::Settings& settings, const std::string& dataDir);

    bool IsCloudSaveConfigured() const { return !saveHost.empty() && !user.empty() && !password.empty(); }
    bool IsEmailRegistrationConfigured() const { return !emailHost.empty() && !registrationSalt.empty(); }
};

}  // namespace Vandelorp::Data

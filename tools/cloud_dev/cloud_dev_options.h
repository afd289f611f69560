// The command line of vandelorp-cloud-dev. The password and the salt may also
// come from VANDELORP_CLOUD_DEV_PASSWORD / VANDELORP_CLOUD_DEV_SALT (and the
// user from VANDELORP_CLOUD_DEV_USER), which keeps them out of the process list.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vandelorp::CloudDev {

struct CloudDevOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port (the one taken is printed)
    std::string certFile;
    std::string keyFile;
    std::string dbFile;
    std::string user;
    std::string password;
    std::string salt;
    // Faults for trying the game's failure handling: every answer gets this
    // status (0: the normal answers), or a 200 whose body is not JSON, after
    // waiting this many seconds.
    int failStatus = 0;
    bool isReplyNotJson = false;
    // A damaged or hostile service: any 64-bit integer is stored as it comes
    // (negative levels and counts among them), for trying the game's checks.
    bool isAnyNumberStored = false;
    double delaySeconds = 0;
    bool isQuiet = false;  // no line per request

    // Parses the arguments (without the program name). `getEnv` reads an
    // environment variable (null when unset). nullopt with error on a mistake.
    static std::optional<CloudDevOptions> Parse(const std::vector<std::string>& args,
                                                const std::function<const char*(const char*)>& getEnv,
                                                std::string& error);
    static std::string Usage();
};

}  // namespace Vandelorp::CloudDev

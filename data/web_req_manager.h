// The game's web requests to its own services: fetch the cloud copy of the
// signed-in account, save values to it, and register the player's e-mail.
// Each is one HTTPS POST with a compact JSON body, driven by libcurl's multi
// interface and advanced by Update() once per frame, so no frame waits on the
// network. Certificates are always verified; there is no retry; a result is
// used only when the answer's status is 200. Without a network, or without the
// settings that say where the services are, a request fails at once. The
// addresses, credentials and salt are never logged or written anywhere.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/web_req_config.h"

namespace Vandelorp::Utils {
class Settings;
}
namespace Vandelorp::CloudServices {
class HttpsRequest;
}
namespace Vandelorp::Engine {
class OutsideWork;
}

namespace Vandelorp::Data {

class WebReqManager {
public:
    static constexpr std::string_view ENDPOINT_GET_DATA = "/getData";
    static constexpr std::string_view ENDPOINT_SAVE_DATA = "/saveData";
    static constexpr std::string_view ENDPOINT_ADD_EMAIL = "/emailAPI/addEmail";
    // "appName" of the e-mail registration.
    static constexpr std::string_view EMAIL_APP_NAME = "vandelorp";

    struct Dependencies {
        const Utils::Settings* settings = nullptr;  // the cloud.* keys (none: every request fails as not configured)
        std::string dataDir;                        // a relative cloud.caFile is read from here
        std::function<bool()> isNetworkReachable;   // the device's reachability (null: reachable)
        std::function<std::string()> getAdvertisingID;  // the attribution SDK's advertising id (null or empty: "none")
        // Told of every request while it is on the network (null: nobody), so
        // the headless clock keeps pace with the real time requests take.
        Engine::OutsideWork* outsideWork = nullptr;
    };
    // Results: the answer's body on status 200, else the empty text; true on status 200, else false.
    // A result may arrive inside the call that started the request (no network, not configured).
    using TextCallback = std::function<void(const std::string& text)>;
    using BoolCallback = std::function<void(bool isSaved)>;

    WebReqManager();
    ~WebReqManager();
    WebReqManager(const WebReqManager&) = delete;
    WebReqManager& operator=(const WebReqManager&) = delete;

    // Reads the services' settings; requests still running are dropped without their results.
    void Init(Dependencies dependencies);
    // Advances every running request; the finished ones deliver their results.
    void Update();

    // POST "/getData" {"usrID", "authP", "appID"}: the account's cloud copy as text.
    void GetCloudDataAsync(const std::string& userID, const std::string& authP, TextCallback onDone);
    // POST "/saveData" with the given body (a JSON object as compact text).
    void SaveCloudDataAsync(const std::string& jsonData, BoolCallback onDone);
    // POST "/emailAPI/addEmail" {"email", "appName", "os", "deviceId"}, hashed with the salt.
    void RegisterEmailIdentityLink(const std::string& email, TextCallback onDone);

    bool IsCloudSaveConfigured() const { return config.IsCloudSaveConfigured(); }
    bool IsEmailRegistrationConfigured() const { return config.IsEmailRegistrationConfigured(); }
    long GetTimeoutSeconds() const { return config.timeoutSeconds; }
    // Requests on the network right now.
    int GetRequestsInFlight() const { return static_cast<int>(running.size()); }
    // Requests that went out to an endpoint since Init (tests; not those that failed at once).
    int GetSentRequestCount(std::string_view endpoint) const;

    // The value of the "Authorization" header: "Basic " + Base64(user ":" password).
    static std::string BasicAuthorization(std::string_view user, std::string_view password);
    static std::string Base64(std::string_view bytes);
    // The e-mail registration's body, compact, keys in this order.
    static std::string EmailRegistrationBody(const std::string& email, const std::string& os,
                                             const std::string& deviceId);

private:
    struct Running;
    // Sends a POST or, when it cannot go out, calls onDone(false, "") at once.
    void Post(const std::string& base, std::string_view endpoint, std::string body, std::vector<std::string> headers,
              const char* what, std::function<void(bool isOk, const std::string& body)> onDone);
    bool IsNetworkReachable() const;
    void LogOnce(const std::string& message);

    Dependencies deps;
    WebReqConfig config;
    std::vector<std::unique_ptr<Running>> running;
    std::map<std::string, int, std::less<>> sentCounts;
    std::vector<std::string> loggedOnce;
};

}  // namespace Vandelorp::Data

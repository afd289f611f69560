/*
 * Sends JSON POSTs to the two services and hands their outcome to callbacks. The public request
 * methods check the configuration, build the body and the authorizing header, and pass both to
 * Post, which starts the transfer and parks it in the running list. Update polls that list and
 * delivers what has finished, so it must be called regularly or no started request ever reports
 * back. Init comes first, since it fills the configuration the requests are checked against.
 */
#include "data/web_req_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/https_request.h"
#include "core/constants.h"
#include "core/helper.h"
#include "core/log.h"

namespace Vandelorp::Data {

using Utils::Constants;
using Utils::Log;

// One request on the network, held by pointer so that the HttpsRequest keeps its address while the
// running list grows or shrinks. The what text labels log lines and is not copied, so it must
// outlive the request; the callers pass string literals.
struct WebReqManager::Running {
    CloudServices::HttpsRequest request;
    const char* what = "";
    std::function<void(bool, const std::string&)> onDone;
};

namespace {
// Compact JSON text; a text that is not valid UTF-8 is sent with the bad bytes replaced.
template <class Json>
std::string Compact(const Json& json) {
    // The default error handler of dump() throws on invalid UTF-8, which a player's text could
    // contain; the replace handler keeps the request going.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

WebReqManager::WebReqManager() = default;
WebReqManager::~WebReqManager() = default;

// The settings are read here and the result is kept, so a later change to them takes effect at the
// next Init. Clearing the running list destroys its requests without calling their onDone, so a
// caller must not count on an answer across an Init.
void WebReqManager::Init(Dependencies dependencies) {
    deps = std::move(dependencies);
    config = deps.settings ? WebReqConfig::FromSettings(*deps.settings, deps.dataDir) : WebReqConfig();
    running.clear();
    sentCounts.clear();
    loggedOnce.clear();
}

bool WebReqManager::IsNetworkReachable() const {
    return !deps.isNetworkReachable || deps.isNetworkReachable();
}

// Compares whole messages, so the fetch and the save, whose texts differ, are each logged once
// until Init clears the list. This keeps repeated calls without a configuration from filling the
// log.
void WebReqManager::LogOnce(const std::string& message) {
    if (std::find(loggedOnce.begin(), loggedOnce.end(), message) != loggedOnce.end()) return;
    loggedOnce.push_back(message);
    Log::Info(message);
}

// Looks up by the bare endpoint, such as "/getData", without the host. The map's transparent
// comparison lets a string_view be searched without building a string.
int WebReqManager::GetSentRequestCount(std::string_view endpoint) const {
    auto it = sentCounts.find(endpoint);
    return it == sentCounts.end() ? 0 : it->second;
}

// Standard Base64 with padding: each 3 bytes become 4 characters of 6 bits. "Man" gives "TWFu",
// "Ma" gives "TWE=" and "M" gives "TQ==".
std::string WebReqManager::Base64(std::string_view bytes) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round to a huge number for inputs
    // shorter than 2 bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to unsigned char matter: where char is signed, a byte of 0x80 or more would be
        // sign-extended and spoil the bits of its neighbours.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    // One or two bytes are left over. For "M" (0x4D) v is 0x4D0000, whose top two groups are 19
    // and 16, "T" and "Q"; the missing bytes become "==".
    if (i < bytes.size()) {
        const bool isTwo = i + 1 < bytes.size();
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (isTwo ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += isTwo ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string WebReqManager::BasicAuthorization(std::string_view user, std::string_view password) {
    std::string credentials(user);
    credentials += ':';
    credentials += password;
    return "Basic " + Base64(credentials);
}

std::string WebReqManager::EmailRegistrationBody(const std::string& email, const std::string& os,
                                                 const std::string& deviceId) {
    // An ordered object keeps the keys as inserted; the plain json type would sort them, putting
    // appName first.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["email"] = email;
    body["appName"] = std::string(EMAIL_APP_NAME);
    body["os"] = os;
    body["deviceId"] = deviceId;
    return Compact(body);
}

// Takes the request through three outcomes: no network, a failed start, or a place in the running
// list. The first two call onDone before returning, so a caller must be ready for its callback to
// run inside this call.
void WebReqManager::Post(const std::string& base, std::string_view endpoint, std::string body,
                         std::vector<std::string> headers, const char* what,
                         std::function<void(bool, const std::string&)> onDone) {
    static const std::string NOTHING;
    if (!IsNetworkReachable()) {
        Log::Info(std::string(what) + " skipped: no network");
        if (onDone) onDone(false, NOTHING);
        return;
    }
    auto entry = std::make_unique<Running>();
    entry->what = what;
    // From here on the callback lives in the entry, so the failure path below must call
    // entry->onDone; the parameter has been moved from.
    entry->onDone = std::move(onDone);
    CloudServices::HttpsRequest::Options options;
    options.timeoutSeconds = config.timeoutSeconds;
    options.isPost = true;
    options.body = std::move(body);
    options.caFile = config.caFile;
    options.outsideWork = deps.outsideWork;
    headers.emplace_back("Content-Type: application/json");
    headers.emplace_back("Expect:");  // the body goes at once, without waiting for "100 Continue"
    options.headers = std::move(headers);
    if (!entry->request.Start(base + std::string(endpoint), options)) {
        // The reason never names the address (a setting).
        Log::Warning(std::string(what) + " not sent: " + entry->request.GetError());
        if (entry->onDone) entry->onDone(false, NOTHING);
        return;
    }
    // Counted after a successful Start, so a request that could not go out leaves no trace in the
    // counts or the running list.
    ++sentCounts[std::string(endpoint)];
    running.push_back(std::move(entry));
}

void WebReqManager::Update() {
    // Results are delivered after the list is settled: a result may start new requests.
    std::vector<std::unique_ptr<Running>> finished;
    for (auto it = running.begin(); it != running.end();) {
        // A finished entry moves to the local list and leaves the running one, so
        // GetRequestsInFlight no longer counts it when its callback runs. The iterator must come
        // from erase, which invalidates the old one.
        if ((*it)->request.IsDone() || (*it)->request.Poll()) {
            finished.push_back(std::move(*it));
            it = running.erase(it);
        } else {
            ++it;
        }
    }
    // The local list owns these entries until the end of the function, so a callback may call Init
    // or start requests without destroying the answer being delivered. A request started here is
    // polled at the next Update at the earliest.
    for (auto& entry : finished) {
        const CloudServices::HttpsRequest& request = entry->request;
        // Other success codes count as failures too: a 204 is logged and delivered with the empty
        // text.
        const bool isOk = request.HasResponse() && request.GetStatusCode() == 200;
        if (!request.HasResponse())
            Log::Warning(std::string(entry->what) + " failed: " + request.GetError());
        else if (!isOk)
            Log::Warning(std::string(entry->what) + " answered status " + std::to_string(request.GetStatusCode()));
        static const std::string NOTHING;
        if (entry->onDone) entry->onDone(isOk, isOk ? request.GetBody() : NOTHING);
    }
}

// The three keys go out in the order they are set. The configuration is checked before the
// network, so an unconfigured service is reported as such even when offline.
void WebReqManager::GetCloudDataAsync(const std::string& userID, const std::string& authP, TextCallback onDone) {
    // Adapts Post's two arguments to the one-text callback and accepts a null one. A failure and a
    // 200 with an empty body look the same to the caller. The text is a temporary, so a callback
    // that keeps it must copy it.
    auto deliver = [onDone = std::move(onDone)](bool isOk, const std::string& text) {
        if (onDone) onDone(isOk ? text : std::string());
    };
    if (!config.IsCloudSaveConfigured()) {
        LogOnce("cloud save is not configured (settings cloud.saveHost, cloud.user, cloud.password): no cloud copy");
        deliver(false, "");
        return;
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body[std::string(Constants::DB_KEY_USER_ID)] = userID;
    body[std::string(Constants::DB_KEY_AUTH_P)] = authP;
    body[std::string(Constants::DB_KEY_APP_ID)] = std::string(Constants::DB_VALUE_APP_ID);
    Post(config.saveHost, ENDPOINT_GET_DATA, Compact(body),
         {"Authorization: " + BasicAuthorization(config.user, config.password)}, "cloud fetch", std::move(deliver));
}

// The body goes out exactly as given, neither parsed nor checked, so the caller is responsible for
// its being valid JSON. Success means status 200; the answer's text is dropped.
void WebReqManager::SaveCloudDataAsync(const std::string& jsonData, BoolCallback onDone) {
    auto deliver = [onDone = std::move(onDone)](bool isOk, const std::string&) {
        if (onDone) onDone(isOk);
    };
    if (!config.IsCloudSaveConfigured()) {
        LogOnce("cloud save is not configured (settings cloud.saveHost, cloud.user, cloud.password): nothing is sent");
        deliver(false, "");
        return;
    }
    Post(config.saveHost, ENDPOINT_SAVE_DATA, jsonData,
         {"Authorization: " + BasicAuthorization(config.user, config.password)}, "cloud save", std::move(deliver));
}

void WebReqManager::RegisterEmailIdentityLink(const std::string& email, TextCallback onDone) {
    auto deliver = [onDone = std::move(onDone)](bool isOk, const std::string& text) {
        if (onDone) onDone(isOk ? text : std::string());
    };
    if (!config.IsEmailRegistrationConfigured()) {
        LogOnce("e-mail registration is not configured (settings cloud.emailHost, cloud.registrationSalt)");
        deliver(false, "");
        return;
    }
    const std::string advertisingID = deps.getAdvertisingID ? deps.getAdvertisingID() : std::string();
    // Built once, then both hashed and sent. Serializing it again, or changing it after the hash,
    // could make the text differ from what was hashed.
    const std::string body =
        EmailRegistrationBody(email, Utils::Helper::GetPlatformName(), advertisingID.empty() ? "none" : advertisingID);
    // The service checks the body with the salted hash of its exact text.
    const std::string authentication = Utils::Helper::SHA256Hash(config.registrationSalt + body);
    Post(config.emailHost, ENDPOINT_ADD_EMAIL, body, {"Authentication: " + authentication}, "e-mail registration",
         std::move(deliver));
}

}  // namespace Vandelorp::Data

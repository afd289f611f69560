/*
 * Serves three POST endpoints over HTTPS and passes their data to a CloudDevStore. Bind has to
 * succeed before Listen, which blocks its thread until Stop is called from another one. The
 * handlers run on worker threads and share the options, the store and the stop flag, which
 * stopMutex guards. Each handler applies the requested faults first, then checks the credentials,
 * then parses the body, and touches the store last. Problems are answered as a JSON object with an
 * "error" text.
 */
#include "cloud_dev/cloud_dev_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <utility>

#include "cloud_dev/cloud_dev_store.h"
#include "cloud_dev/connection_deadlines.h"
#include "core/helper.h"

namespace Vandelorp::CloudDev {

namespace {
constexpr const char* JSON_TYPE = "application/json";

// Compares without stopping at the first difference, so the time taken says
// nothing about how much of a secret was right.
bool EqualInConstantTime(const std::string& a, const std::string& b) {
    // Starting at 1 for unequal lengths matters because the shorter text is padded with zeros
    // below: "a" and "a" followed by a zero byte would otherwise compare equal. Differences are
    // gathered with OR, so a later matching byte can't clear an earlier mismatch.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

// The values a record may hold: the player record's level index, counts and
// wallpaper progress (32-bit, never negative; a wallpaper progress above the
// last wallpaper is kept, as the game caps what it reads) and the save time
// (Unix seconds).
std::pair<std::int64_t, std::int64_t> ValueRange(std::string_view key) {
    if (key == "lastUpdatedtime") return {0, INT64_MAX};
    return {0, INT32_MAX};
}

void Answer(httplib::Response& response, int status, const nlohmann::ordered_json& body) {
    response.status = status;
    response.set_content(body.dump(), JSON_TYPE);
}

// Returns nothing, which lets the handlers write "return Refuse(...)" to answer and leave in one
// statement.
void Refuse(httplib::Response& response, int status, const std::string& why) {
    Answer(response, status, nlohmann::ordered_json{{"error", why}});
}

// The account fields of a request body; false (answered 400) when missing.
bool ReadAccount(const nlohmann::json& body, std::string& userID, std::string& authP, std::string& appID,
                 httplib::Response& response) {
    auto text = [&](const char* key, std::string& out) {
        auto it = body.find(key);
        if (it == body.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // An empty authP or appID passes as long as it is a text, but an empty usrID is refused.
    if (!text("usrID", userID) || !text("authP", authP) || !text("appID", appID) || userID.empty()) {
        Refuse(response, 400, "usrID, authP and appID are required texts");
        return false;
    }
    return true;
}

std::optional<nlohmann::json> ReadObject(const httplib::Request& request, httplib::Response& response) {
    // The last argument turns exceptions off, so malformed text yields a discarded value that is
    // tested below. Valid JSON that is an array or a bare number is refused too, as the callers
    // look fields up by key.
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Refuse(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}
}  // namespace

// The store is held by reference and must outlive this object.
CloudDevServer::CloudDevServer(CloudDevOptions opts, CloudDevStore& s) : options(std::move(opts)), store(s) {}
// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full definitions.
CloudDevServer::~CloudDevServer() = default;

std::string CloudDevServer::HashEmail(const std::string& email) {
    std::string normal = email;
    // For " Ab@Cd\t" this line and the next leave "Ab@Cd", which is then lowered to "ab@cd". A
    // text of blanks alone becomes empty here, and the next line is harmless because npos + 1
    // wraps to 0. Only spaces and tabs are trimmed.
    normal.erase(0, normal.find_first_not_of(" \t"));
    normal.erase(normal.find_last_not_of(" \t") + 1);
    std::transform(normal.begin(), normal.end(), normal.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Utils::Helper::SHA256Hash(normal);
}

// The routes, limits and handshake deadlines are set before the port is bound, so no connection
// can arrive at a half-configured server.
bool CloudDevServer::Bind(std::string& error) {
    server = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
    if (!server->is_valid()) {
        error = "the certificate or key could not be loaded (" + options.certFile + ", " + options.keyFile + ")";
        return false;
    }
    server->Post("/getData", [this](const httplib::Request& q, httplib::Response& r) { HandleGetData(q, r); });
    server->Post("/saveData", [this](const httplib::Request& q, httplib::Response& r) { HandleSaveData(q, r); });
    server->Post("/emailAPI/addEmail",
                 [this](const httplib::Request& q, httplib::Response& r) { HandleAddEmail(q, r); });
    // Bodies above 65536 bytes are refused by the library before a handler sees them.
    server->set_payload_max_length(64 * 1024);
    // The library takes ownership of the pool. A kept-alive connection occupies its worker until
    // it closes, so the thread count is also the number of connections served at once.
    server->new_task_queue = [] { return new httplib::ThreadPool(WORKER_THREADS); };
    server->set_read_timeout(READ_TIMEOUT_SECONDS, 0);
    server->set_write_timeout(READ_TIMEOUT_SECONDS, 0);
    server->set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    // The requested delay is added to the lifetime so that a delayed answer can still be sent:
    // with a delay of 40 seconds the limit is 70, where a bare 30 would cut the connection during
    // the wait. The cast is needed because fractional seconds don't convert implicitly to the
    // clock's whole ticks.
    deadlines = std::make_unique<ConnectionDeadlines>(
        std::chrono::seconds(HANDSHAKE_SECONDS),
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(CONNECTION_LIFETIME_SECONDS + options.delaySeconds)));
    if (!deadlines->Attach(server->ssl_context())) {
        error = "the TLS handshake time limit cannot be set";
        return false;
    }
    if (!options.isQuiet)
        server->set_logger([](const httplib::Request& q, const httplib::Response& r) {
            // Method, path and status only: bodies and headers hold secrets and player data.
            std::cout << q.method << ' ' << q.path << " -> " << r.status << std::endl;
        });
    if (options.port == 0) {
        port = server->bind_to_any_port(options.host.c_str());
        if (port <= 0) {
            error = "no free port on " + options.host;
            return false;
        }
    } else {
        if (!server->bind_to_port(options.host.c_str(), options.port)) {
            error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
            return false;
        }
        port = options.port;
    }
    return true;
}

bool CloudDevServer::Listen() {
    // Returns false at once when Bind has not created a server.
    return server && server->listen_after_bind();
}

void CloudDevServer::Stop() {
    {
        // The flag changes under the mutex so that a waiter in ApplyFaults can't check it, miss
        // the notification and then sleep its full delay. Waking the waiters matters because
        // listening ends only after the worker threads have finished.
        std::lock_guard lock(stopMutex);
        isStopping = true;
    }
    stopSignal.notify_all();
    if (server) server->stop();
}

// The delay comes first and combines with either fault, and a forced status wins over the reply
// that is not JSON. A delay alone returns false, so the normal answer follows it.
bool CloudDevServer::ApplyFaults(httplib::Response& response) {
    if (options.delaySeconds > 0) {
        std::unique_lock lock(stopMutex);
        // The mutex is released while waiting, so several requests can be delayed side by side.
        // The predicate covers spurious wakeups and a stop that came before the wait began.
        stopSignal.wait_for(lock, std::chrono::duration<double>(options.delaySeconds), [this] { return isStopping; });
        if (isStopping) {
            Refuse(response, 503, "stopping");
            return true;
        }
    }
    if (options.failStatus != 0) {
        Refuse(response, options.failStatus, "fault requested by --fail-status");
        return true;
    }
    if (options.isReplyNotJson) {
        response.status = 200;
        response.set_content("<html>not json</html>", "text/html");
        return true;
    }
    return false;
}

bool CloudDevServer::IsAuthorized(const httplib::Request& request) const {
    // The library builds a header name and value, and the whole value is compared, scheme word
    // included. A missing header reads as an empty text and doesn't match.
    const auto expected = httplib::make_basic_authentication_header(options.user, options.password, false);
    return EqualInConstantTime(request.get_header_value("Authorization"), expected.second);
}

void CloudDevServer::HandleGetData(const httplib::Request& request, httplib::Response& response) {
    if (ApplyFaults(response)) return;
    if (!IsAuthorized(request)) return Refuse(response, 401, "unauthorized");
    const auto body = ReadObject(request, response);
    if (!body) return;
    std::string userID, authP, appID, error;
    if (!ReadAccount(*body, userID, authP, appID, response)) return;
    const auto record = store.GetRecord(userID, authP, appID, error);
    // An absent record object means that the store failed, which is a different case from an
    // unknown account.
    if (!record) return Refuse(response, 500, "storage: " + error);
    Answer(response, 200, *record);
}

void CloudDevServer::HandleSaveData(const httplib::Request& request, httplib::Response& response) {
    if (ApplyFaults(response)) return;
    if (!IsAuthorized(request)) return Refuse(response, 401, "unauthorized");
    const auto body = ReadObject(request, response);
    if (!body) return;
    std::string userID, authP, appID, error;
    if (!ReadAccount(*body, userID, authP, appID, response)) return;
    // Values are collected here and stored only after the loop, so one bad value refuses the whole
    // save and nothing is written. Keys outside RECORD_KEYS are ignored.
    nlohmann::json values = nlohmann::json::object();
    for (const char* key : CloudDevStore::RECORD_KEYS) {
        auto it = body->find(key);
        // A key that was not sent is left out of values rather than set to 0.
        if (it == body->end()) continue;
        // The kind is checked even when any number is allowed: 5.0 and "5" are refused because
        // they are not JSON integers. With the normal range, 2147483648 is refused for every key
        // but lastUpdatedtime.
        const auto [min, max] =
            options.isAnyNumberStored ? std::pair<std::int64_t, std::int64_t>{INT64_MIN, INT64_MAX} : ValueRange(key);
        // 18446744073709551615 would wrap to -1 as a 64-bit signed number: out of range too.
        const bool isInRange = it->is_number_integer() &&
                               !(it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) &&
                               it->get<std::int64_t>() >= min && it->get<std::int64_t>() <= max;
        if (!isInRange)
            return Refuse(
                response, 400,
                std::string(key) + " must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
        values[key] = it->get<std::int64_t>();
    }
    if (!store.SaveRecord(userID, authP, appID, values, error)) return Refuse(response, 500, "storage: " + error);
    Answer(response, 200, nlohmann::ordered_json{{"status", "saved"}});
}

void CloudDevServer::HandleAddEmail(const httplib::Request& request, httplib::Response& response) {
    if (ApplyFaults(response)) return;
    // The hash covers the body exactly as received, before parsing. Hashing re-written JSON could
    // differ in spacing or key order and reject a correct sender.
    const std::string expected = Utils::Helper::SHA256Hash(options.salt + request.body);
    if (!EqualInConstantTime(request.get_header_value("Authentication"), expected))
        return Refuse(response, 401, "the Authentication header does not match the body");
    const auto body = ReadObject(request, response);
    if (!body) return;
    // A missing field and one that is not a text both read as empty. Only the e-mail is required,
    // so the other three may reach the store empty.
    auto text = [&](const char* key) {
        auto it = body->find(key);
        return it != body->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string email = text("email");
    if (email.empty()) return Refuse(response, 400, "email is required");
    const std::string hashed = HashEmail(email);
    std::string error;
    // The store gets the e-mail as it was sent, along with the hash of its normalized form, so
    // spellings that differ in case or outer blanks share one hash.
    if (!store.AddEmail(email, hashed, text("appName"), text("os"), text("deviceId"), error))
        return Refuse(response, 500, "storage: " + error);
    Answer(response, 200, nlohmann::ordered_json{{"hashedEmail", hashed}});
}

}  // namespace Vandelorp::CloudDev

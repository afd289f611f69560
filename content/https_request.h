// One HTTPS request driven by libcurl's multi interface: started on the frame
// thread and advanced by Poll() once per frame, so no frame ever waits on the
// network. Certificates are always verified; plain http is refused except to
// the loopback address when a test allows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/outside_work.h"

namespace Vandelorp::CloudServices {

class HttpsRequest {
public:
    // A certificates file bigger than this is refused (the system's whole bundle is about 200 KB).
    static constexpr std::size_t MAX_CA_FILE_BYTES = 4 * 1024 * 1024;

    struct Options {
        long timeoutSeconds = 30;
        std::size_t maxResponseBytes = 1024 * 1024;
        std::vector<std::string> headers;  // "Name: value"
        bool isPost = false;
        std::string body;                    // sent when isPost
        bool isLoopbackHttpAllowed = false;  // tests only: http://127.0.0.1 / http://localhost
        std::string caFile;                  // PEM certificates to verify the server with (empty: the system's)
        // Told of the request while it is on the network (may be null), so
        // the headless clock keeps pace with the real time it takes.
        Engine::OutsideWork* outsideWork = nullptr;
    };

    HttpsRequest();
    ~HttpsRequest();
    HttpsRequest(const HttpsRequest&) = delete;
    HttpsRequest& operator=(const HttpsRequest&) = delete;

    // Starts the request. False (with GetError()) when the URL is refused or
    // the transfer cannot be set up; the request is then already done.
    bool Start(const std::string& url, const Options& options);
    // Advances the transfer without blocking; true once it is done.
    bool Poll();
    void Cancel();

    bool IsRunning() const { return isRunning; }
    bool IsDone() const { return isDone; }
    // Done with an HTTP answer (any status); false after a network error or time-out.
    bool HasResponse() const { return hasResponse; }
    long GetStatusCode() const { return statusCode; }
    const std::string& GetBody() const { return body; }
    const std::string& GetError() const { return error; }

    // Whether `url` may be requested: https, or loopback http when allowed.
    static bool IsUrlAllowed(const std::string& url, bool isLoopbackHttpAllowed);
    // Whether this libcurl can speak TLS at all.
    static bool IsTlsAvailable();

private:
    struct Transfer;
    std::unique_ptr<Transfer> transfer;
    Engine::OutsideWork::Token work;  // held while running
    bool isRunning = false;
    bool isDone = false;
    bool hasResponse = false;
    long statusCode = 0;
    std::string body;
    std::string error;
    std::size_t maxResponseBytes = 0;
    bool isTooLarge = false;

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);
    void Finish();
};

}  // namespace Vandelorp::CloudServices

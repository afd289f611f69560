// The browser's form of HttpsRequest: the request goes through the page's
// fetch (emscripten_fetch), so TLS and its certificates are the browser's.
// The answer arrives in a browser callback between frames; Poll() hands it
// over on the frame thread as on the desktop.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "content/https_request.h"

namespace Vandelorp::CloudServices {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// What the browser callback leaves for Poll. A cancelled request's fetch is
// not closed at once (emscripten would free it while the browser still
// writes into it): it is left to finish and closes itself in its callback.
struct Outcome {
    bool isFinished = false;
    bool hasResponse = false;
    long statusCode = 0;
    std::string body;
    std::string error;
};

void OnFetchDone(emscripten_fetch_t* fetch) {
    auto* outcome = static_cast<Outcome*>(fetch->userData);
    if (!outcome) {  // cancelled: nobody waits for it
        emscripten_fetch_close(fetch);
        return;
    }
    outcome->isFinished = true;
    // Any HTTP status is an answer; status 0 is a network failure, a refused
    // cross-origin request or the time-out.
    if (fetch->status > 0 && fetch->status != static_cast<unsigned short>(-1)) {
        outcome->hasResponse = true;
        outcome->statusCode = fetch->status;
        if (fetch->data && fetch->numBytes > 0) outcome->body.assign(fetch->data, fetch->numBytes);
    } else {
        outcome->error = fetch->statusText[0] ? fetch->statusText : "the network request failed";
    }
}
}  // namespace

struct HttpsRequest::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    Outcome outcome;
    std::string method;
    std::string postBody;
    std::vector<std::string> headerParts;  // name, value, name, value...
    std::vector<const char*> headerPointers;
    ~Transfer() {
        if (!fetch) return;
        if (outcome.isFinished) {
            emscripten_fetch_close(fetch);
        } else {
            fetch->userData = nullptr;  // closes itself when the browser is done with it
        }
    }
};

HttpsRequest::HttpsRequest() = default;
HttpsRequest::~HttpsRequest() = default;

bool HttpsRequest::IsUrlAllowed(const std::string& url, bool isLoopbackHttpAllowed) {
    const std::string lower = Lower(url);
    if (StartsWith(lower, "https://") && lower.size() > 8) return true;
    if (!isLoopbackHttpAllowed) return false;
    for (const char* host : {"http://127.0.0.1", "http://localhost"}) {
        const std::string prefix = host;
        if (StartsWith(lower, prefix) &&
            (lower.size() == prefix.size() || lower[prefix.size()] == ':' || lower[prefix.size()] == '/'))
            return true;
    }
    return false;
}

bool HttpsRequest::IsTlsAvailable() {
    return true;
}  // the browser's

std::size_t HttpsRequest::OnData(char*, std::size_t, std::size_t, void*) {
    return 0;
}  // the desktop's stream

bool HttpsRequest::Start(const std::string& url, const Options& options) {
    Cancel();
    isDone = false;
    hasResponse = false;
    statusCode = 0;
    body.clear();
    error.clear();
    isTooLarge = false;
    maxResponseBytes = options.maxResponseBytes;
    if (!IsUrlAllowed(url, options.isLoopbackHttpAllowed)) {
        error = "only https addresses are requested";
        isDone = true;
        return false;
    }
    // options.caFile has no meaning here: the browser verifies with its own certificates.

    transfer = std::make_unique<Transfer>();
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    transfer->method = options.isPost ? "POST" : "GET";
    std::strncpy(attributes.requestMethod, transfer->method.c_str(), sizeof(attributes.requestMethod) - 1);
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(std::max(1L, options.timeoutSeconds)) * 1000;
    for (const std::string& header : options.headers) {
        const std::size_t colon = header.find(':');
        if (colon == std::string::npos) continue;
        std::size_t valueStart = colon + 1;
        while (valueStart < header.size() && header[valueStart] == ' ') ++valueStart;
        transfer->headerParts.push_back(header.substr(0, colon));
        transfer->headerParts.push_back(header.substr(valueStart));
    }
    for (const std::string& part : transfer->headerParts) transfer->headerPointers.push_back(part.c_str());
    transfer->headerPointers.push_back(nullptr);
    attributes.requestHeaders = transfer->headerPointers.data();
    if (options.isPost) {
        transfer->postBody = options.body;
        attributes.requestData = transfer->postBody.data();
        attributes.requestDataSize = transfer->postBody.size();
    }
    attributes.userData = &transfer->outcome;
    attributes.onsuccess = OnFetchDone;
    attributes.onerror = OnFetchDone;
    transfer->fetch = emscripten_fetch(&attributes, url.c_str());
    if (!transfer->fetch) {
        error = "the browser could not start the request";
        isDone = true;
        transfer.reset();
        return false;
    }
    isRunning = true;
    if (options.outsideWork) work = options.outsideWork->Begin();
    return true;
}

bool HttpsRequest::Poll() {
    if (!isRunning) return isDone;
    Outcome& outcome = transfer->outcome;
    if (!outcome.isFinished) return false;
    if (outcome.hasResponse && outcome.body.size() > maxResponseBytes) {
        error = "the response is too large";
    } else if (outcome.hasResponse) {
        hasResponse = true;
        statusCode = outcome.statusCode;
        body = std::move(outcome.body);
    } else {
        error = outcome.error;
    }
    Finish();
    return true;
}

void HttpsRequest::Finish() {
    isRunning = false;
    isDone = true;
    transfer.reset();
    work.Release();
}

void HttpsRequest::Cancel() {
    if (isRunning) {
        error = "cancelled";
        Finish();
    }
}

}  // namespace Vandelorp::CloudServices

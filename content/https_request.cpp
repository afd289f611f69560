/*
 * Runs one HTTP request at a time through libcurl's multi interface without blocking the caller.
 * Start validates the address, sets up a Transfer and polls once; the owner then calls Poll until
 * it returns true. OnData collects the body meanwhile, up to a size limit. A started transfer ends
 * in Finish, whether it succeeds, fails or is cancelled, and the results stay readable until the
 * next Start.
 */
#include "content/https_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/file_access.h"

namespace Vandelorp::CloudServices {

namespace {
// Initialises libcurl once per process and remembers the result, so a failure is not retried.
bool GlobalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

// Owns what libcurl needs for one transfer. The easy handle must leave the multi handle before
// either is cleaned up, and the headers are freed last because libcurl only points to them. The
// null checks allow for a half-built transfer.
struct HttpsRequest::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    ~Transfer() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        if (headers) curl_slist_free_all(headers);
    }
};

HttpsRequest::HttpsRequest() = default;
// Defined here because destroying the transfer needs the complete Transfer type.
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
    if (!GlobalInit()) return false;
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && (info->features & CURL_VERSION_SSL) != 0;
}

std::size_t HttpsRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<HttpsRequest*>(self);
    const std::size_t bytes = size * count;
    // With a limit of 100 and 90 bytes held, a block of 20 is refused whole; exactly 100 is still
    // accepted.
    if (request->body.size() + bytes > request->maxResponseBytes) {
        request->isTooLarge = true;
        return 0;  // aborts the transfer
    }
    request->body.append(data, bytes);
    return bytes;
}

// Returns false when the request was refused, with `error` set and isDone true. True means it was
// started; it may even have finished in the first Poll.
bool HttpsRequest::Start(const std::string& url, const Options& options) {
    // Comes before the resets, since cancelling writes `error` and isDone itself.
    Cancel();
    isDone = false;
    hasResponse = false;
    statusCode = 0;
    body.clear();
    error.clear();
    isTooLarge = false;
    maxResponseBytes = options.maxResponseBytes;

    auto refuse = [&](std::string why) {
        error = std::move(why);
        isDone = true;
        transfer.reset();
        return false;
    };
    if (!IsUrlAllowed(url, options.isLoopbackHttpAllowed)) return refuse("only https addresses are requested");
    if (!GlobalInit()) return refuse("libcurl could not be initialised");

    transfer = std::make_unique<Transfer>();
    transfer->multi = curl_multi_init();
    transfer->easy = curl_easy_init();
    if (!transfer->multi || !transfer->easy) return refuse("libcurl could not create a transfer");
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options.isLoopbackHttpAllowed ? "http,https" : "https");
    // Redirects are not followed, so no address is requested that IsUrlAllowed has not seen.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        // Read here, as every outside file is: a pipe or a device named as the
        // certificates file would otherwise stop the frame in libcurl's open.
        Engine::FileReadResult certificates = Engine::ReadRegularFile(options.caFile, MAX_CA_FILE_BYTES);
        if (!certificates.IsOk()) return refuse("the certificates file cannot be used: " + certificates.error);
        // libcurl must copy the bytes, as `certificates` is gone at the end of this block.
        curl_blob blob{certificates.bytes.data(), certificates.bytes.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpsRequest::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    for (const std::string& header : options.headers)
        transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (options.isPost) {
        // Kept in the Transfer because CURLOPT_POSTFIELDS stores only the pointer.
        transfer->postBody = options.body;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
        // The explicit size lets a body containing zero bytes go out whole.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
    }
    if (curl_multi_add_handle(transfer->multi, easy) != CURLM_OK) return refuse("libcurl could not start the transfer");
    // Must be set before Poll, which does nothing for a request that is not running.
    isRunning = true;
    if (options.outsideWork) work = options.outsideWork->Begin();
    Poll();
    return true;
}

bool HttpsRequest::Poll() {
    if (!isRunning) return isDone;
    int running = 0;
    if (curl_multi_perform(transfer->multi, &running) != CURLM_OK) {
        error = "libcurl transfer failed";
        Finish();
        return true;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(transfer->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const CURLcode code = message->data.result;
        if (code == CURLE_OK) {
            // An HTTP error such as 404 also lands here: the transfer worked, so hasResponse is
            // true and the caller must look at the status.
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &statusCode);
            hasResponse = true;
        } else {
            error = isTooLarge ? "the response is too large" : curl_easy_strerror(code);
        }
        // Finish frees the multi handle, so the loop must not go round again.
        Finish();
        return true;
    }
    return false;
}

void HttpsRequest::Finish() {
    isRunning = false;
    isDone = true;
    transfer.reset();
    work.Release();
}

// Leaves a finished request and its results untouched.
void HttpsRequest::Cancel() {
    if (isRunning) {
        error = "cancelled";
        Finish();
    }
}

}  // namespace Vandelorp::CloudServices

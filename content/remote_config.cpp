/*
 * Answers configuration lookups from three layers of values and refreshes one of them from a file
 * or an HTTPS address. Fetch() either settles at once or leaves a request that Update() must keep
 * polling; a fetch that is made ends in CompleteFetch() or FailFetch(). The getters do not see
 * fetched values until Activate() copies them into the active set. Both sets and their fetch times
 * live in `cache`, which is saved after a successful fetch and after an activation.
 */
#include "content/remote_config.h"

#include <cstdio>

#include "core/helper.h"
#include "core/log.h"
#include "engine/file_access.h"

namespace Vandelorp::CloudServices {

using Utils::Log;

namespace {
constexpr std::size_t MAX_SOURCE_BYTES = 1024 * 1024;

// The remote values file: a regular file of at most 1 MB, read without ever
// blocking on a FIFO or a device in its place.
bool ReadSmallFile(const std::string& path, std::string& text, std::string& error) {
    Engine::FileReadResult read = Engine::ReadRegularFile(path, MAX_SOURCE_BYTES);
    if (!read.IsOk()) {
        error = read.error;
        return false;
    }
    text = std::move(read.bytes);
    return true;
}

// A missing key reads as 0, which Fetch() and Activate() take as never fetched; only a value that
// is present but unusable gives nullopt.
std::optional<std::int64_t> ReadTime(const nlohmann::json& object, const char* key, std::string* error) {
    auto it = object.find(key);
    if (it == object.end()) return 0;
    if (!it->is_number_integer()) {
        if (error) *error = std::string(key) + " is not an integer";
        return std::nullopt;
    }
    // The JSON library holds non-negative integers as unsigned, so a number above INT64_MAX would
    // otherwise become a wrong signed time.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        if (error) *error = std::string(key) + " is out of range";
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}
}  // namespace

std::optional<RemoteConfig::CacheState> RemoteConfig::ParseCache(std::string_view text, std::string* error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        if (error) *error = "the cache is not a JSON object";
        return std::nullopt;
    }
    CacheState state;
    auto fetchedTime = ReadTime(document, "fetchedTime", error);
    auto activeFetchTime = ReadTime(document, "activeFetchTime", error);
    if (!fetchedTime || !activeFetchTime) return std::nullopt;
    state.fetchedTime = *fetchedTime;
    state.activeFetchTime = *activeFetchTime;
    // A missing section leaves its set empty, but one that is not an object rejects the whole
    // cache.
    for (auto [key, target] : {std::pair{"fetched", &state.fetched}, std::pair{"active", &state.active}}) {
        auto it = document.find(key);
        if (it == document.end()) continue;
        auto values = RemoteConfigValues::FromJson(*it, error);
        if (!values) return std::nullopt;
        *target = std::move(*values);
    }
    return state;
}

std::string RemoteConfig::WriteCache(const CacheState& state) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["fetchedTime"] = state.fetchedTime;
    object["fetched"] = state.fetched.ToJson();
    object["activeFetchTime"] = state.activeFetchTime;
    object["active"] = state.active.ToJson();
    // Invalid UTF-8 in a value is written as U+FFFD; the library's default handler would throw
    // instead.
    return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// On failure `cache` stays as it was, because it is replaced only after the whole text has parsed.
bool RemoteConfig::LoadCache() {
    if (cacheFilePath.empty()) return false;
    // The cache is the game's own file: a link in its place is not followed.
    Engine::FileReadResult read = Engine::ReadRegularFile(cacheFilePath, MAX_SOURCE_BYTES, Engine::FileLinks::REFUSE);
    if (!read.IsOk()) {
        if (read.status != Engine::FileReadStatus::MISSING)
            Log::Warning("remote configuration cache ignored: " + read.error);
        return false;
    }
    std::string text = std::move(read.bytes), error;
    auto state = ParseCache(text, &error);
    if (!state) {
        Log::Warning("remote configuration cache " + cacheFilePath + " ignored: " + error);
        return false;
    }
    cache = std::move(*state);
    return true;
}

void RemoteConfig::SaveCache() const {
    if (cacheFilePath.empty()) return;
    // Written aside and renamed, so a crash leaves the old cache or the new one.
    std::string error;
    if (!Engine::ReplaceFileAtomically(cacheFilePath, WriteCache(cache), error))
        Log::Warning("cannot write the remote configuration cache: " + error);
}

void RemoteConfig::Fetch(std::int64_t cacheExpirationSeconds) {
    if (isFetchRunning) return;
    const std::int64_t now = Utils::Helper::GetUnixTimeSeconds();
    // Fetched at 1000 with an expiration of 21600, the values are kept up to 22599 and fetched
    // again from 22600. If the clock was set back before the fetch time, their age is unknown and
    // they count as expired.
    if (cache.fetchedTime > 0 && now >= cache.fetchedTime && now - cache.fetchedTime < cacheExpirationSeconds) {
        lastFetchStatus = FetchStatus::SUCCESS;
        lastFetchError.clear();
        return;
    }
    if (!source.filePath.empty()) {
        std::string text, error;
        if (!ReadSmallFile(source.filePath, text, error)) return FailFetch(error);
        return CompleteFetch(text);
    }
    if (!source.url.empty()) {
        request = std::make_unique<HttpsRequest>();
        HttpsRequest::Options options;
        options.timeoutSeconds = source.timeoutSeconds;
        options.maxResponseBytes = MAX_SOURCE_BYTES;
        options.isLoopbackHttpAllowed = source.isLoopbackHttpAllowed;
        options.headers = {"Accept: application/json"};
        options.outsideWork = source.outsideWork;
        if (!request->Start(source.url, options)) {
            // GetError() returns a reference into the request, so the text is copied before the
            // request is destroyed.
            const std::string why = request->GetError();
            request.reset();
            return FailFetch(why);
        }
        // Both must be set before Update(): it returns at once unless a fetch is running, and if
        // it finishes the request here, its final status must not be overwritten by PENDING.
        isFetchRunning = true;
        lastFetchStatus = FetchStatus::PENDING;
        Update();
        return;
    }
    FailFetch("no remote configuration source is configured");
}

void RemoteConfig::Update() {
    if (!isFetchRunning || !request) return;
    if (!request->Poll()) return;
    isFetchRunning = false;
    // Ownership moves to a local so that `request` is empty on every way out, while the body that
    // CompleteFetch() views stays alive until it returns.
    std::unique_ptr<HttpsRequest> done = std::move(request);
    if (!done->HasResponse()) return FailFetch(done->GetError());
    if (done->GetStatusCode() != 200) return FailFetch("the server answered " + std::to_string(done->GetStatusCode()));
    CompleteFetch(done->GetBody());
}

// Text that does not parse leaves the earlier fetched values and their time alone, so a bad answer
// does not delay the next real fetch.
void RemoteConfig::CompleteFetch(std::string_view text) {
    std::string error;
    std::vector<std::string> warnings;
    auto values = RemoteConfigValues::Parse(text, &error, &warnings);
    if (!values) return FailFetch("the fetched values are not usable: " + error);
    for (const std::string& warning : warnings) Log::Warning(warning);
    cache.fetched = std::move(*values);
    cache.fetchedTime = Utils::Helper::GetUnixTimeSeconds();
    lastFetchStatus = FetchStatus::SUCCESS;
    lastFetchError.clear();
    SaveCache();
}

void RemoteConfig::FailFetch(std::string reason) {
    isFetchRunning = false;
    lastFetchStatus = FetchStatus::FAILURE;
    lastFetchError = std::move(reason);
}

// The fetch times decide, not the values: with fetchedTime 500 and activeFetchTime 200 the set is
// copied and both become 500, so a second call returns false.
bool RemoteConfig::Activate() {
    if (cache.fetchedTime == 0 || cache.activeFetchTime == cache.fetchedTime) return false;
    cache.active = cache.fetched;
    cache.activeFetchTime = cache.fetchedTime;
    SaveCache();
    return true;
}

// A layer whose text is not an integer is passed over like one without the key: pinned "abc" over
// active 5 gives 5.
std::int64_t RemoteConfig::GetLong(std::string_view key) const {
    for (const RemoteConfigValues* layer : {&pinned, &cache.active, &defaults})
        if (auto value = layer->GetLong(key)) return *value;
    return 0;
}

// Here the first layer holding the key wins, even with empty text, so GetLong() may answer from a
// lower layer for the same key.
std::string RemoteConfig::GetString(std::string_view key) const {
    for (const RemoteConfigValues* layer : {&pinned, &cache.active, &defaults})
        if (auto value = layer->GetString(key)) return *value;
    return "";
}

}  // namespace Vandelorp::CloudServices

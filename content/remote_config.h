// Remote configuration the way the cloud-services layer serves it: built-in
// defaults, values fetched from a JSON file or an HTTPS address (kept on disk
// with the time of the fetch, so a fetch less than the cache time ago is not
// repeated), explicit activation of fetched values, and values pinned in the
// settings, which win over everything (designers and tests tune with them).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/https_request.h"
#include "content/remote_config_values.h"

namespace Vandelorp::CloudServices {

class RemoteConfig {
public:
    enum class FetchStatus { NONE, SUCCESS, FAILURE, PENDING };

    // Where fetched values come from: a JSON file, else an HTTPS address, else nowhere.
    struct Source {
        std::string filePath;
        std::string url;
        bool isLoopbackHttpAllowed = false;  // tests only
        long timeoutSeconds = 30;
        Engine::OutsideWork* outsideWork = nullptr;  // told of a fetch while it is on the network
    };

    // What the cache file holds between runs.
    struct CacheState {
        RemoteConfigValues fetched;
        std::int64_t fetchedTime = 0;  // when `fetched` arrived; 0: never
        RemoteConfigValues active;
        std::int64_t activeFetchTime = 0;  // fetch time of the values now active
        bool operator==(const CacheState&) const = default;
    };

    static constexpr std::int64_t DEFAULT_CACHE_EXPIRATION_SECONDS = 6 * 60 * 60;

    void SetDefaults(RemoteConfigValues values) { defaults = std::move(values); }
    void SetPinnedValues(RemoteConfigValues values) { pinned = std::move(values); }
    void SetSource(Source value) { source = std::move(value); }

    // The file that keeps fetched and activated values between runs. Reading it
    // restores the values that were active when the game last ran.
    void SetCacheFilePath(std::string path) { cacheFilePath = std::move(path); }
    bool LoadCache();

    // Fetches unless values fetched less than `cacheExpirationSeconds` ago are
    // held (then the fetch succeeds at once without a request). A file is read
    // at once; an HTTPS fetch completes in a later Update().
    void Fetch(std::int64_t cacheExpirationSeconds = DEFAULT_CACHE_EXPIRATION_SECONDS);
    void Update();
    bool IsFetchRunning() const { return isFetchRunning; }
    FetchStatus GetLastFetchStatus() const { return lastFetchStatus; }
    const std::string& GetLastFetchError() const { return lastFetchError; }
    std::int64_t GetLastFetchTime() const { return cache.fetchedTime; }

    // Makes the fetched values the active ones; true when that changed anything.
    bool Activate();

    // Pinned value, else active value, else default, else 0 / empty.
    std::int64_t GetLong(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    const CacheState& GetCacheState() const { return cache; }

    // The one parser of the cache file; nullopt (with `error`) when any part is bad.
    static std::optional<CacheState> ParseCache(std::string_view text, std::string* error);
    static std::string WriteCache(const CacheState& state);

private:
    void CompleteFetch(std::string_view text);
    void FailFetch(std::string reason);
    void SaveCache() const;

    RemoteConfigValues defaults;
    RemoteConfigValues pinned;
    Source source;
    std::string cacheFilePath;
    CacheState cache;
    std::unique_ptr<HttpsRequest> request;
    bool isFetchRunning = false;
    FetchStatus lastFetchStatus = FetchStatus::NONE;
    std::string lastFetchError;
};

}  // namespace Vandelorp::CloudServices

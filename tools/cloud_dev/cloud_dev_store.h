// The dev server's storage: one SQLite database holding the cloud copy of
// each account (user id, provider code, app id -> the four progress values
// and the save time stamp) and the registered e-mails. Every statement is
// prepared with bound values, so nothing a client sends can change the SQL.
#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

struct sqlite3;

namespace Vandelorp::CloudDev {

class CloudDevStore {
public:
    // The progress values a cloud copy holds, in the order they are answered.
    static constexpr const char* RECORD_KEYS[] = {"lvl", "hint", "shuffle", "backgrounds", "lastUpdatedtime"};

    CloudDevStore() = default;
    ~CloudDevStore();
    CloudDevStore(const CloudDevStore&) = delete;
    CloudDevStore& operator=(const CloudDevStore&) = delete;

    // Opens (creating when missing) the database at path (":memory:" keeps it
    // in memory). False with the reason in error.
    bool Open(const std::string& path, std::string& error);

    // The stored values of an account as one object ({} when nothing is stored).
    std::optional<nlohmann::ordered_json> GetRecord(const std::string& userID, const std::string& authP,
                                                    const std::string& appID, std::string& error);
    // Writes the values present in `values` (keys of RECORD_KEYS, integers);
    // the values not present stay as they were.
    bool SaveRecord(const std::string& userID, const std::string& authP, const std::string& appID,
                    const nlohmann::json& values, std::string& error);
    // Remembers a registered e-mail with its hash, app, system and device.
    bool AddEmail(const std::string& email, const std::string& hashedEmail, const std::string& appName,
                  const std::string& os, const std::string& deviceId, std::string& error);

private:
    bool Exec(const char* sql, std::string& error);

    sqlite3* db = nullptr;
    std::mutex mutex;  // the server answers on several threads
};

}  // namespace Vandelorp::CloudDev

/*
 * Stores account records and registered e-mails in two SQLite tables over one shared connection.
 * Open sets the db handle that the other methods use, so it must succeed before they are called.
 * Open, GetRecord, SaveRecord and AddEmail hold the mutex for their whole run, which keeps a
 * transaction, and the sqlite3_errmsg text read after a failure, apart from other threads' work.
 * Failures come back as false or nullopt, with SQLite's reason in error.
 */
#include "cloud_dev/cloud_dev_store.h"

#include <sqlite3.h>

#include <memory>

namespace Vandelorp::CloudDev {

namespace {
struct StatementDeleter {
    // Finalizing on every return path matters beyond memory: sqlite3_close refuses to close a
    // connection that still has open statements.
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Gives an empty Statement on failure and fills error only then, so callers test the result and
// pass the message on.
Statement Prepare(sqlite3* db, const std::string& sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    return Statement(raw);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so text need not outlive the call. Parameter
// indexes start at 1.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Fills three parameters in a row: first = 2 sets ?2, ?3 and ?4, so each query must number its
// account parameters in this order.
void BindAccount(sqlite3_stmt* statement, int first, const std::string& userID, const std::string& authP,
                 const std::string& appID) {
    BindText(statement, first, userID);
    BindText(statement, first + 1, authP);
    BindText(statement, first + 2, appID);
}
}  // namespace

CloudDevStore::~CloudDevStore() {
    // SQLite usually hands out a handle even when opening fails, so this also releases the one
    // left by a failed Open.
    if (db) sqlite3_close(db);
}

// Takes no lock itself: callers already hold the mutex, and std::mutex cannot be locked twice by
// one thread.
bool CloudDevStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "sqlite error";
        // SQLite allocated the message, so its own free function must release it, after the copy
        // into error.
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool CloudDevStore::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(mutex);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // The handle stays null only when SQLite could not allocate it, and then there is no
        // connection to ask for a message.
        error = db ? sqlite3_errmsg(db) : "cannot open the database";
        return false;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    return Exec(
        "CREATE TABLE IF NOT EXISTS records ("
        " usrID TEXT NOT NULL, authP TEXT NOT NULL, appID TEXT NOT NULL,"
        " lvl INTEGER, hint INTEGER, shuffle INTEGER, backgrounds INTEGER, lastUpdatedtime INTEGER,"
        " PRIMARY KEY (usrID, authP, appID));"
        "CREATE TABLE IF NOT EXISTS emails ("
        " email TEXT NOT NULL, hashedEmail TEXT NOT NULL, appName TEXT, os TEXT, deviceId TEXT,"
        " PRIMARY KEY (email, appName));",
        error);
}

std::optional<nlohmann::ordered_json> CloudDevStore::GetRecord(const std::string& userID, const std::string& authP,
                                                               const std::string& appID, std::string& error) {
    std::lock_guard lock(mutex);
    Statement statement = Prepare(db,
                                  "SELECT lvl, hint, shuffle, backgrounds, lastUpdatedtime FROM records"
                                  " WHERE usrID = ?1 AND authP = ?2 AND appID = ?3",
                                  error);
    if (!statement) return std::nullopt;
    BindAccount(statement.get(), 1, userID, authP, appID);
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    // The WHERE clause covers the whole primary key, so one step sees the only possible row. An
    // unknown account ends in SQLITE_DONE and gives {}, while nullopt means a failure.
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_ROW) {
        // The SELECT list must keep the order of RECORD_KEYS, as names are matched by position.
        // NULL columns are left out: a row with only lvl set to 7 gives {"lvl":7}.
        for (int column = 0; column < static_cast<int>(std::size(RECORD_KEYS)); ++column)
            if (sqlite3_column_type(statement.get(), column) != SQLITE_NULL)
                record[RECORD_KEYS[column]] = static_cast<std::int64_t>(sqlite3_column_int64(statement.get(), column));
    } else if (step != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    return record;
}

bool CloudDevStore::SaveRecord(const std::string& userID, const std::string& authP, const std::string& appID,
                               const nlohmann::json& values, std::string& error) {
    std::lock_guard lock(mutex);
    // IMMEDIATE takes the write lock at once, so a busy database fails here, with nothing yet to
    // roll back.
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    // The rollback's own message goes to ignored, so error keeps the first cause.
    auto fail = [&] {
        std::string ignored;
        Exec("ROLLBACK", ignored);
        return false;
    };
    {
        // Makes sure a row exists, since an UPDATE that matches no row succeeds without storing
        // anything. An existing row is left untouched.
        Statement insert = Prepare(db,
                                   "INSERT INTO records (usrID, authP, appID) VALUES (?1, ?2, ?3)"
                                   " ON CONFLICT DO NOTHING",
                                   error);
        if (!insert) return fail();
        BindAccount(insert.get(), 1, userID, authP, appID);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            return fail();
        }
    }
    // One UPDATE per key present: {"lvl":5,"hint":2} runs two and leaves the other three columns
    // alone. Keys outside RECORD_KEYS are ignored.
    for (const char* key : RECORD_KEYS) {
        auto it = values.find(key);
        if (it == values.end()) continue;
        // The column name is one of the fixed keys above, never the client's text.
        Statement update = Prepare(
            db, std::string("UPDATE records SET ") + key + " = ?1 WHERE usrID = ?2 AND authP = ?3 AND appID = ?4",
            error);
        if (!update) return fail();
        sqlite3_bind_int64(update.get(), 1, it->get<std::int64_t>());
        BindAccount(update.get(), 2, userID, authP, appID);
        if (sqlite3_step(update.get()) != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            return fail();
        }
    }
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail, hence
    // the rollback.
    return Exec("COMMIT", error) || fail();
}

bool CloudDevStore::AddEmail(const std::string& email, const std::string& hashedEmail, const std::string& appName,
                             const std::string& os, const std::string& deviceId, std::string& error) {
    std::lock_guard lock(mutex);
    // Registering the same e-mail and app again replaces os and deviceId, while the row keeps its
    // first hashedEmail.
    Statement statement = Prepare(db,
                                  "INSERT INTO emails (email, hashedEmail, appName, os, deviceId)"
                                  " VALUES (?1, ?2, ?3, ?4, ?5)"
                                  " ON CONFLICT (email, appName) DO UPDATE SET os = ?4, deviceId = ?5",
                                  error);
    if (!statement) return false;
    BindText(statement.get(), 1, email);
    BindText(statement.get(), 2, hashedEmail);
    BindText(statement.get(), 3, appName);
    BindText(statement.get(), 4, os);
    BindText(statement.get(), 5, deviceId);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

}  // namespace Vandelorp::CloudDev

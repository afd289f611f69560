/*
 * Appends events as JSON lines to a file that is opened only when the first one is written. Open
 * merely stores the path and drops the old descriptor; Append opens the file if needed, checks it
 * and keeps the descriptor for later calls. Failures are reported by return value, with one log
 * entry per run of failures.
 */
#include "content/event_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/helper.h"
#include "core/log.h"

namespace Vandelorp::Content {

using Utils::Log;

EventLog::EventLog(std::string path) {
    Open(std::move(path));
}

EventLog::~EventLog() {
    if (fd >= 0) ::close(fd);
}

void EventLog::Open(std::string newPath) {
    if (fd >= 0) ::close(fd);
    // Makes the next Append open the new path.
    fd = -1;
    path = std::move(newPath);
    isFailureLogged = false;
}

bool EventLog::Append(std::string_view sink, std::string_view name, const nlohmann::ordered_json& params,
                      const nlohmann::ordered_json& extraFields) {
    // No path means no file is wanted, so this is not logged.
    if (path.empty()) return false;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = Utils::Helper::GetUnixTimeSeconds();
    line["sink"] = std::string(sink);
    line["name"] = std::string(name);
    // Extra fields come before params and replace an earlier field of the same name.
    if (extraFields.is_object())
        for (const auto& [key, value] : extraFields.items()) line[key] = value;
    line["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    // Invalid UTF-8 is replaced instead of throwing, and line breaks inside strings are escaped,
    // so an event stays on one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    auto fail = [&](const std::string& what) {
        if (!isFailureLogged) Log::Error("cannot write the events file " + path + ": " + what);
        isFailureLogged = true;
        return false;
    };
    if (fd < 0) {
        // Never through a link, never waiting on a FIFO put in the file's place.
        const int opened =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (opened < 0) return fail(std::strerror(errno));
        struct stat st {};
        // Checks the opened descriptor, not the path, which could change in between.
        if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(opened);
            return fail("not a regular file");
        }
        ::fcntl(opened, F_SETFL, O_APPEND);
        // Stored only after the checks; after a refusal the next Append tries again.
        fd = opened;
    }
    // One write per line: with O_APPEND a line is never interleaved or split.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // Interrupted before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    // A later failure is logged anew.
    isFailureLogged = false;
    return true;
}

bool EventLog::AppendAttribution(std::string_view name, bool isTokenSet, const nlohmann::ordered_json& params) {
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    extra["isTokenSet"] = isTokenSet;
    return Append(SINK_ATTRIBUTION, name, params, extra);
}

}  // namespace Vandelorp::Content

// The local time zone the day rules (daily reward) are judged in, behind an
// interface so tests use a fixed zone instead of the machine's.
#pragma once

#include <climits>
#include <cstdint>
#include <ctime>

namespace Vandelorp::Data {

// A moment as a wall clock of the zone shows it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int dayOfYear = 1;  // 1..366
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool IsSameDate(const LocalDateTime& other) const { return year == other.year && dayOfYear == other.dayOfYear; }

    // The reading of a broken-down C time.
    static LocalDateTime FromTm(const std::tm& tm) {
        LocalDateTime local;
        // tm_year counts from 1900 and may lie within 1900 of the int's end.
        local.year = tm.tm_year > INT_MAX - 1900 ? INT_MAX : tm.tm_year + 1900;
        local.month = tm.tm_mon + 1;
        local.day = tm.tm_mday;
        local.dayOfYear = tm.tm_yday + 1;
        local.hour = tm.tm_hour;
        local.minute = tm.tm_min;
        local.second = tm.tm_sec;
        return local;
    }
};

class ILocalTimeZone {
public:
    virtual ~ILocalTimeZone() = default;
    // The zone's wall-clock reading at `unixSeconds` (UTC seconds since 1970).
    virtual LocalDateTime ToLocal(std::int64_t unixSeconds) const = 0;
};

}  // namespace Vandelorp::Data

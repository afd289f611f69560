// The local time zone the day rules (daily reward) are judged in, behind an
// interface so tests use a fixed zone instead of the machine's.
#pragma once

#include <cstdint>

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
};

class ILocalTimeZone {
public:
    virtual ~ILocalTimeZone() = default;
    // The zone's wall-clock reading at `unixSeconds` (UTC seconds since 1970).
    virtual LocalDateTime ToLocal(std::int64_t unixSeconds) const = 0;
};

}  // namespace Vandelorp::Data

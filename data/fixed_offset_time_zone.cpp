#include "data/fixed_offset_time_zone.h"

#include <ctime>

namespace Vandelorp::Data {

LocalDateTime FixedOffsetTimeZone::ToLocal(std::int64_t unixSeconds) const {
    const std::time_t t = static_cast<std::time_t>(unixSeconds + offsetSeconds);
    std::tm tm{};
    LocalDateTime local;
    if (!gmtime_r(&t, &tm)) return local;
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.dayOfYear = tm.tm_yday + 1;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    return local;
}

}  // namespace Vandelorp::Data

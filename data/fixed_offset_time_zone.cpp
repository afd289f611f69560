/*
 * Shifts Unix seconds by the zone's offset and splits the sum with gmtime_r; an overflowing sum or
 * a failed split gives a default LocalDateTime.
 */
#include "data/fixed_offset_time_zone.h"

#include <ctime>

namespace Vandelorp::Data {

LocalDateTime FixedOffsetTimeZone::ToLocal(std::int64_t unixSeconds) const {
    std::int64_t shifted = 0;
    if (__builtin_add_overflow(unixSeconds, static_cast<std::int64_t>(offsetSeconds), &shifted)) return LocalDateTime{};
    const std::time_t t = static_cast<std::time_t>(shifted);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return LocalDateTime{};
    return LocalDateTime::FromTm(tm);
}

}  // namespace Vandelorp::Data

#include "data/fixed_offset_time_zone.h"

#include <ctime>

namespace Vandelorp::Data {

LocalDateTime FixedOffsetTimeZone::ToLocal(std::int64_t unixSeconds) const {
    const std::time_t t = static_cast<std::time_t>(unixSeconds + offsetSeconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return LocalDateTime{};
    return LocalDateTime::FromTm(tm);
}

}  // namespace Vandelorp::Data

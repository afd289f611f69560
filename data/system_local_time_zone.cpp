/*
 * Turns Unix seconds into the machine's local date and time through localtime_r, which fills the
 * caller's own buffer; a failed conversion gives a default LocalDateTime.
 */
#include "data/system_local_time_zone.h"

#include <ctime>

namespace Vandelorp::Data {

LocalDateTime SystemLocalTimeZone::ToLocal(std::int64_t unixSeconds) const {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return LocalDateTime{};
    return LocalDateTime::FromTm(tm);
}

const SystemLocalTimeZone& SystemLocalTimeZone::Shared() {
    static const SystemLocalTimeZone zone;
    return zone;
}

}  // namespace Vandelorp::Data

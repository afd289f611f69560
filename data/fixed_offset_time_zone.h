// A time zone at a fixed distance from UTC and without daylight saving: the
// zone tests and the headless game use so day rules never depend on the machine.
#pragma once

#include "data/local_time_zone.h"

namespace Vandelorp::Data {

class FixedOffsetTimeZone : public ILocalTimeZone {
public:
    // offsetSeconds east of UTC (UTC+02:00 is 7200, UTC-05:00 is -18000).
    explicit FixedOffsetTimeZone(std::int64_t offsetSeconds = 0) : offsetSeconds(offsetSeconds) {}

    LocalDateTime ToLocal(std::int64_t unixSeconds) const override;
    void SetOffsetSeconds(std::int64_t value) { offsetSeconds = value; }

private:
    std::int64_t offsetSeconds;
};

}  // namespace Vandelorp::Data

// The machine's own local time zone (with its daylight-saving rules).
#pragma once

#include "data/local_time_zone.h"

namespace Vandelorp::Data {

class SystemLocalTimeZone : public ILocalTimeZone {
public:
    LocalDateTime ToLocal(std::int64_t unixSeconds) const override;

    // One shared instance: the zone DataManager uses unless it is given another.
    static const SystemLocalTimeZone& Shared();
};

}  // namespace Vandelorp::Data

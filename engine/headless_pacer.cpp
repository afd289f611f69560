#include "engine/headless_pacer.h"

namespace Vandelorp::Engine {

HeadlessPacer::HeadlessPacer(const OutsideWork& w, Wait waitFunction) : work(w) {
    SetWait(std::move(waitFunction));
}

void HeadlessPacer::SetWait(Wait waitFunction) {
    if (waitFunction) {
        wait = std::move(waitFunction);
    } else {
        wait = [this](double seconds) { work.WaitUntilIdleFor(seconds); };
    }
}

void HeadlessPacer::BeforeStep(double virtualNow, double step) {
    if (!work.IsBusy()) {
        isAnchored = false;
        return;
    }
    // A new stretch of work: it began during the frame that is ending, at
    // this frame's virtual time and at the real time the registry noted.
    const std::uint64_t period = work.GetBusyPeriod();
    if (!isAnchored || period != anchorPeriod) {
        isAnchored = true;
        anchorPeriod = period;
        anchorVirtual = virtualNow;
        anchorReal = work.GetBusySince();
    }
    const double target = anchorReal + (virtualNow + step - anchorVirtual);
    while (work.IsBusy()) {
        const double now = work.Now();
        // (Closer than a microsecond is close enough: no wait is that short.)
        if (now >= target - TOLERANCE_SECONDS) break;
        requestedWaitSeconds += target - now;
        wait(target - now);
    }
}

}  // namespace Vandelorp::Engine

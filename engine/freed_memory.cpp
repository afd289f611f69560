/*
 * Queues heap trims on one shared worker; an atomic flag merges requests made before a queued trim
 * starts.
 */
#include "engine/freed_memory.h"

#include <atomic>

#include "engine/serial_worker.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Vandelorp::Engine {

namespace {

std::atomic<bool> isTrimQueued{false};

SerialWorker& TrimWorker() {
    static SerialWorker worker(true);
    return worker;
}

void Trim() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace

void ReturnFreedMemoryToSystem() {
    if (isTrimQueued.exchange(true)) return;
    TrimWorker().Post([] {
        // Cleared before the trim, so memory freed while it runs can be covered by a new request.
        isTrimQueued = false;
        Trim();
    });
}

void WaitForFreedMemoryReturn() {
    TrimWorker().WaitUntilIdle();
}

}  // namespace Vandelorp::Engine

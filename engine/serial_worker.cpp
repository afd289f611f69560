/*
 * Feeds a first-in, first-out job queue to one worker thread. Post adds a job and signals wake;
 * Loop takes it out, runs it unlocked and signals idle once nothing is left. The mutex guards the
 * queue and both flags, so they are changed only while it is held.
 */
#include "engine/serial_worker.h"

namespace Vandelorp::Engine {

SerialWorker::SerialWorker(bool threaded) : isThreaded(threaded && HAS_THREADS) {
#ifdef VANDELORP_SERIAL_WORKER_THREADS
    if (isThreaded) thread = std::thread([this] { Loop(); });
#endif
}

SerialWorker::~SerialWorker() {
    if (!isThreaded) return;
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between its
        // check and its wait.
        std::lock_guard lock(mutex);
        isStopping = true;
    }
    wake.notify_all();
#ifdef VANDELORP_SERIAL_WORKER_THREADS
    thread.join();
#endif
}

void SerialWorker::Post(std::function<void()> job) {
    if (!isThreaded) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void SerialWorker::WaitUntilIdle() {
    if (!isThreaded) return;
    std::unique_lock lock(mutex);
    // An empty queue is not enough, since a running job has already left it. A job must not call
    // this, as it would wait for itself.
    idle.wait(lock, [this] { return jobs.empty() && !isRunningJob; });
}

bool SerialWorker::IsIdle() const {
    std::lock_guard lock(mutex);
    return jobs.empty() && !isRunningJob;
}

void SerialWorker::Loop() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return isStopping || !jobs.empty(); });
        // Jobs posted before the stop still run: they hold work someone waits for.
        if (jobs.empty()) break;
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        isRunningJob = true;
        lock.unlock();
        job();
        // Destroys what the job captured while unlocked, and before idle is reported to waiters.
        job = nullptr;
        lock.lock();
        isRunningJob = false;
        if (jobs.empty()) idle.notify_all();
    }
}

}  // namespace Vandelorp::Engine

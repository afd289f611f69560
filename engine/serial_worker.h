// Runs jobs one after another, in the order they were posted, away from the
// frame thread: slow work the frame must not wait for (writing the save file).
// Where the build has no threads (the web edition without pthreads), or when
// made with isThreaded false, each job runs at once inside Post.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#define VANDELORP_SERIAL_WORKER_THREADS 1
#endif

namespace Vandelorp::Engine {

class SerialWorker {
public:
    static constexpr bool HAS_THREADS =
#ifdef VANDELORP_SERIAL_WORKER_THREADS
        true;
#else
        false;
#endif

    explicit SerialWorker(bool isThreaded = true);
    // Runs every job already posted, then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Any thread but the worker's own.
    void Post(std::function<void()> job);
    // Blocks until every job posted before the call has run.
    void WaitUntilIdle();
    bool IsIdle() const;
    bool IsThreaded() const {
        return isThreaded;
    }

private:
    void Loop();

    bool isThreaded = false;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;  // guarded by mutex
    bool isRunningJob = false;               // guarded by mutex
    bool isStopping = false;                 // guarded by mutex
#ifdef VANDELORP_SERIAL_WORKER_THREADS
    std::thread thread;
#endif
};

}  // namespace Vandelorp::Engine

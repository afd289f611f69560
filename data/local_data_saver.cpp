/*
 * Passes records from the frame thread to the writer through one pending slot and brings results
 * back through the outcomes list, both under the mutex. Queue posts WritePending only when none is
 * scheduled, and that one job loops until the slot is empty. JSON and disk work run with the mutex
 * released, so queueing need not wait for them.
 */
#include "data/local_data_saver.h"

namespace Vandelorp::Data {

LocalDataSaver::LocalDataSaver(LocalDataFile& f, bool isInBackground) : file(f), worker(isInBackground) {}

LocalDataSaver::~LocalDataSaver() {
    Flush();
}

std::uint64_t LocalDataSaver::Queue(const LocalData& record) {
    const std::uint64_t sequence = nextSequence++;
    bool isToSchedule = false;
    {
        std::lock_guard lock(mutex);
        pending = record;
        pendingSequence = sequence;
        isToSchedule = !isWriteScheduled;
        isWriteScheduled = true;
    }
    // Posted after the lock is released: without threads the job runs inside this call and locks
    // the same mutex, which is not recursive.
    if (isToSchedule) worker.Post([this] { WritePending(); });
    return sequence;
}

void LocalDataSaver::WritePending() {
    for (;;) {
        Outcome outcome;
        {
            std::lock_guard lock(mutex);
            // The flag drops under the same lock that finds the slot empty, so a Queue arriving
            // just after posts a new job.
            if (!pending) {
                isWriteScheduled = false;
                return;
            }
            outcome.record = std::move(*pending);
            outcome.sequence = pendingSequence;
            pending.reset();
        }
        std::string text;
        try {
            text = outcome.record.ToJsonText();
        } catch (const std::exception& e) {
            // Caught here because an exception leaving the loop would keep isWriteScheduled true,
            // and later records would get no job.
            outcome.error = std::string("cannot write the record as JSON: ") + e.what();
        }
        if (!outcome.error.empty()) {
            outcome.isOk = false;
        } else if (text == lastWrittenText) {
            outcome.isOk = true;
        } else {
            if (beforeWrite) beforeWrite();
            outcome.isOk = file.SaveText(text, &outcome.error);
            outcome.isWritten = true;
            // A failed write leaves the file as it was: the same text must be tried again.
            if (outcome.isOk) lastWrittenText = std::move(text);
        }
        std::lock_guard lock(mutex);
        if (outcome.isWritten) ++writeCount;
        outcomes.push_back(std::move(outcome));
    }
}

std::vector<LocalDataSaver::Outcome> LocalDataSaver::TakeOutcomes() {
    std::lock_guard lock(mutex);
    std::vector<Outcome> taken;
    taken.swap(outcomes);
    return taken;
}

void LocalDataSaver::Flush() {
    worker.WaitUntilIdle();
}

bool LocalDataSaver::IsIdle() const {
    std::lock_guard lock(mutex);
    return !isWriteScheduled;
}

std::uint64_t LocalDataSaver::GetWriteCount() const {
    std::lock_guard lock(mutex);
    return writeCount;
}

}  // namespace Vandelorp::Data

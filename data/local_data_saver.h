// Writes the player's record to the state file away from the frame thread.
// The frame thread queues a copy of the record and goes on; a writer (an
// Engine::SerialWorker) turns it into JSON and saves it through LocalDataFile
// (work file, flush, backup, rename), so the state file stays a complete save
// at every instant. Only the newest queued record is kept: one queued while
// another is being written replaces any still waiting, so a burst of saves
// ends with the last one on disk and the ones in between never written. A
// record whose JSON is the same as the last one written is not written again.
// Without threads (or with isInBackground false) Queue writes at once.
//
// Threads: Queue, TakeOutcomes, Flush and the destructor belong to the frame
// thread; the writer only touches the LocalDataFile, which nothing else uses
// while saves are under way.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/local_data.h"
#include "data/local_data_file.h"
#include "engine/serial_worker.h"

namespace Vandelorp::Data {

class LocalDataSaver {
public:
    // What became of a queued record: written (or found already on disk), or
    // failed with `error`. Records replaced before they were written have no
    // outcome of their own: the newer record's outcome stands for them.
    struct Outcome {
        std::uint64_t sequence = 0;
        bool isOk = false;
        bool isWritten = false;  // false when the file already held this record
        std::string error;
        LocalData record;
    };

    LocalDataSaver(LocalDataFile& file, bool isInBackground);
    // Writes what is still queued, then ends the writer.
    ~LocalDataSaver();
    LocalDataSaver(const LocalDataSaver&) = delete;
    LocalDataSaver& operator=(const LocalDataSaver&) = delete;

    // Queues `record` to be written; returns its sequence number (1, 2, ...).
    std::uint64_t Queue(const LocalData& record);
    // The outcomes that came in since the last call, oldest first.
    std::vector<Outcome> TakeOutcomes();
    // Blocks until every queued record is written (or has failed).
    void Flush();
    bool IsIdle() const;
    bool IsInBackground() const { return worker.IsThreaded(); }
    // How many times the file was written (tests: nothing written twice).
    std::uint64_t GetWriteCount() const;
    // Runs on the writer before each write (tests hold the writer with it);
    // set before the first Queue.
    void SetBeforeWrite(std::function<void()> hook) { beforeWrite = std::move(hook); }

private:
    void WritePending();

    LocalDataFile& file;
    mutable std::mutex mutex;
    std::optional<LocalData> pending;   // guarded by mutex
    std::uint64_t pendingSequence = 0;  // guarded by mutex
    bool isWriteScheduled = false;      // guarded by mutex
    std::vector<Outcome> outcomes;      // guarded by mutex
    std::uint64_t writeCount = 0;       // guarded by mutex
    std::uint64_t nextSequence = 1;     // frame thread
    std::string lastWrittenText;        // the writer's
    std::function<void()> beforeWrite;  // the writer's once saves are queued
    Engine::SerialWorker worker;        // last: its destructor runs the jobs still posted
};

}  // namespace Vandelorp::Data

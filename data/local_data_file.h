// The state file on disk: saves that a crash or a full disk cannot lose, and a
// start-up read that falls back to the last good copy when the file is damaged.
//
// Files in the save directory:
//   state.json                    the last completed save
//   state.json.bak                the save before it
//   state.json.tmp-*, .bak.tmp-*  work files of a save in progress, each under
//                                 a name of its own, created exclusively
//   state.json.corrupt-<seconds>  a damaged state file, kept aside, never deleted
//
// A save writes the new record to a new work file and flushes it to disk, hard
// links (or copies) the current state.json to a second work file and renames
// that over state.json.bak, then renames the first over state.json and
// flushes the folder. Every step either leaves the old names in place or swaps
// one complete file for another, so at any instant state.json holds the last
// completed save, or the previous one while the next is being written, and
// state.json.bak holds the one before.
#pragma once

#include <optional>
#include <string>

#include "data/local_data.h"

namespace Vandelorp::Data {

class LocalDataFile {
public:
    enum class LoadSource { NONE, STATE_FILE, BACKUP_FILE };
    struct LoadResult {
        std::optional<LocalData> record;
        LoadSource source = LoadSource::NONE;
        // The record needed values put right (it was not read clean).
        bool isRepaired = false;
        // A state file or backup was there but damaged (kept aside).
        bool isDamageFound = false;
    };

    explicit LocalDataFile(std::string saveDirPath);

    // Reads the record at start-up. Creates the save directory when it is
    // missing, and removes the work files that saves cut short by the end of
    // their process left behind. A state file that cannot be read, or whose
    // record is damaged (LocalData::FromJsonText), is moved aside to
    // state.json.corrupt-<unix seconds> and the backup is read instead; no
    // record comes back only when neither file holds one. Only a regular file
    // is read (a FIFO or a device in its place counts as damaged). Only a
    // state file read clean becomes the backup at the next save: one whose
    // values had to be put right is moved aside instead, and while the run
    // goes on from a record that was not read clean the backup is left as it
    // is, so it keeps the last clean save until a clean save replaces it.
    LoadResult Load();

    // Writes `record` as described above. On failure the files on disk are as
    // they were, `error` says why, and false is returned.
    bool Save(const LocalData& record, std::string* error);
    // The same with the record already written as JSON (LocalData::ToJsonText).
    bool SaveText(const std::string& text, std::string* error);

    const std::string& GetSaveDirPath() const { return saveDirPath; }
    const std::string& GetStateFilePath() const { return statePath; }
    const std::string& GetBackupFilePath() const { return backupPath; }

    // Largest state file that is read; anything bigger is treated as damaged.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

private:
    enum class ReadOutcome { MISSING, FAILED, OK, REPAIRED };
    ReadOutcome ReadRecord(const std::string& path, std::optional<LocalData>& record, std::string& error) const;
    // Renames a damaged file to "<path>.corrupt-<seconds>[-n]" without
    // overwriting anything; returns the new name, or empty on failure.
    std::string MoveAside(const std::string& path) const;

    std::string saveDirPath;
    std::string statePath;
    std::string backupPath;
    // True when state.json is known to hold a good record (read clean at start
    // or written by us), so copying it to state.json.bak is safe.
    bool isStateFileTrusted = false;
    // True for a run whose record was not read clean from state.json (taken
    // from the backup, or put right): its saves never replace state.json.bak,
    // which stays the last clean save until a run that read its record clean
    // saves again.
    bool isBackupKept = false;
};

}  // namespace Vandelorp::Data

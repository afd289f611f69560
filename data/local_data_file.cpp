#include "data/local_data_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/helper.h"
#include "core/log.h"
#include "engine/file_access.h"

namespace Vandelorp::Data {

using Utils::Log;

namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Writes `bytes` to a new file under a unique name next to `target` (created
// exclusively, never through a link) and flushes it to disk. Returns the
// file's name, or empty with `error`.
std::string WriteTempDurably(const std::string& target, const std::string& bytes, std::string& error) {
    std::string tempPath;
    const int fd = Engine::CreateUniqueTempFile(target, tempPath, error);
    if (fd < 0) return "";
    // Messages name the target: the work file's name is new on every save,
    // and a failure that repeats should read the same each time.
    std::string why;
    bool ok = Engine::WriteAllBytes(fd, bytes, why);
    if (!ok) error = "cannot write a new copy of " + target + ": " + why;
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("cannot flush a new copy of", target);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = ErrnoText("cannot close a new copy of", target);
        ok = false;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        return "";
    }
    return tempPath;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error, bool& isMissing) {
    // Never blocks on a FIFO or a device put in the file's place; a link is
    // followed to a regular file only.
    Engine::FileReadResult read = Engine::ReadRegularFile(path, LocalDataFile::MAX_FILE_BYTES);
    isMissing = read.status == Engine::FileReadStatus::MISSING;
    if (!read.IsOk()) {
        error = read.error;
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

// Gives `from`'s current contents a new name next to `to`: a hard link where
// the file system has them, else a flushed copy. Returns that name (to be
// renamed over `to`), or empty with `error`.
std::string LinkOrCopy(const std::string& from, const std::string& to, std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = Engine::MakeUniqueTempName(to);
        // link() never replaces an existing name, so it never writes through one.
        if (::link(from.c_str(), candidate.c_str()) == 0) return candidate;
        if (errno != EEXIST) break;
    }
    std::string bytes;
    bool isMissing = false;
    if (!ReadFileBytes(from, bytes, error, isMissing)) return "";
    return WriteTempDurably(to, bytes, error);
}

// Removes the work files of saves cut short (a crash, a power loss): those
// whose name carries the id of a process that no longer runs. A save under
// way in a running process is never touched.
void RemoveLeftoverWorkFiles(const std::string& saveDir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(saveDir, ec)) {
        const std::string name = entry.path().filename().string();
        std::string_view rest;
        for (std::string_view prefix : {"state.json.tmp-", "state.json.bak.tmp-"})
            if (name.rfind(prefix, 0) == 0) rest = std::string_view(name).substr(prefix.size());
        long pid = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (rest.empty() || error != std::errc() || end == rest.data() || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink(entry.path().c_str());
    }
}

}  // namespace

LocalDataFile::LocalDataFile(std::string saveDirPath)
    : saveDirPath(std::move(saveDirPath)),
      statePath((std::filesystem::path(this->saveDirPath) / "state.json").string()),
      backupPath(statePath + ".bak") {}

LocalDataFile::ReadOutcome LocalDataFile::ReadRecord(const std::string& path, std::optional<LocalData>& record,
                                                     std::string& error) const {
    std::string bytes;
    bool isMissing = false;
    if (!ReadFileBytes(path, bytes, error, isMissing)) return isMissing ? ReadOutcome::MISSING : ReadOutcome::FAILED;
    std::vector<std::string> repairs;
    record = LocalData::FromJsonText(bytes, &error, &repairs);
    if (!record) return ReadOutcome::FAILED;
    for (const std::string& repair : repairs) Log::Warning("state file " + path + ": " + repair);
    return repairs.empty() ? ReadOutcome::OK : ReadOutcome::REPAIRED;
}

std::string LocalDataFile::MoveAside(const std::string& path) const {
    const std::string base = path + ".corrupt-" + std::to_string(Utils::Helper::GetUnixTimeSeconds());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        // link() never replaces an existing name, so an earlier damaged copy is never overwritten.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());
            return candidate;
        }
        if (errno == EEXIST) continue;
        // No hard links here: rename into a name checked to be free.
        if (Exists(candidate)) continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        Log::Error(ErrnoText("cannot move the damaged state file aside to", candidate));
        return "";
    }
    return "";
}

LocalDataFile::LoadResult LocalDataFile::Load() {
    LoadResult result;
    isStateFileTrusted = false;
    isBackupKept = false;
    std::error_code ec;
    if (!std::filesystem::is_directory(saveDirPath, ec)) {
        std::filesystem::create_directories(saveDirPath, ec);
        if (ec) Log::Error("cannot create the save folder " + saveDirPath + ": " + ec.message());
        // A folder of our own that did not exist holds no saves; a backup cannot exist either.
        return result;
    }
    RemoveLeftoverWorkFiles(saveDirPath);

    std::optional<LocalData> record;
    std::string error;
    const ReadOutcome state = ReadRecord(statePath, record, error);
    if (state == ReadOutcome::OK || state == ReadOutcome::REPAIRED) {
        // A record that needed repairs is not copied over the backup: the next
        // save moves it aside and writes the mended one.
        isStateFileTrusted = state == ReadOutcome::OK;
        // Not read clean: the backup is the last clean save and stays for this run.
        isBackupKept = state != ReadOutcome::OK;
        result.record = std::move(record);
        result.source = LoadSource::STATE_FILE;
        result.isRepaired = state == ReadOutcome::REPAIRED;
        return result;
    }
    if (state == ReadOutcome::FAILED) {
        result.isDamageFound = true;
        Log::Error("Unable to retrieve local saved data - Message: " + error);
        const std::string kept = MoveAside(statePath);
        if (!kept.empty()) Log::Warning("the damaged state file was kept as " + kept);
    }

    std::optional<LocalData> backup;
    std::string backupError;
    const ReadOutcome bak = ReadRecord(backupPath, backup, backupError);
    if (bak == ReadOutcome::OK || bak == ReadOutcome::REPAIRED) {
        Log::Warning(std::string(state == ReadOutcome::MISSING ? "state file missing" : "state file damaged") +
                     "; loaded the previous save from " + backupPath);
        result.record = std::move(backup);
        result.source = LoadSource::BACKUP_FILE;
        isBackupKept = true;
        result.isRepaired = bak == ReadOutcome::REPAIRED;
        return result;
    }
    if (bak == ReadOutcome::FAILED) {
        result.isDamageFound = true;
        Log::Error("the backup state file is unreadable too - Message: " + backupError);
        const std::string kept = MoveAside(backupPath);
        if (!kept.empty()) Log::Warning("the damaged backup was kept as " + kept);
    }
    return result;
}

bool LocalDataFile::Save(const LocalData& record, std::string* error) {
    std::string text;
    try {
        text = record.ToJsonText();
    } catch (const std::exception& e) {
        if (error) *error = std::string("cannot write the record as JSON: ") + e.what();
        return false;
    }
    return SaveText(text, error);
}

bool LocalDataFile::SaveText(const std::string& text, std::string* error) {
    std::string why;
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(saveDirPath, ec);
    if (ec) return fail("cannot create the save folder " + saveDirPath + ": " + ec.message());

    const std::string tempPath = WriteTempDurably(statePath, text, why);
    if (tempPath.empty()) return fail(why);

    if (Exists(statePath)) {
        if (isStateFileTrusted && isBackupKept) {
            // This run's own earlier save, made from a record that was not read
            // clean: it is replaced, and the backup stays the last clean save.
        } else if (isStateFileTrusted) {
            // Keep the save being replaced as the backup. Should this fail, the
            // old backup stays and the new state file is still a complete save.
            const std::string backupTemp = LinkOrCopy(statePath, backupPath, why);
            if (backupTemp.empty()) {
                Log::Warning("cannot refresh the backup " + backupPath + ": " + why);
            } else if (::rename(backupTemp.c_str(), backupPath.c_str()) != 0) {
                Log::Warning(ErrnoText("cannot refresh the backup", backupPath));
                ::unlink(backupTemp.c_str());
            }
        } else {
            // A state file we did not read or write ourselves is never overwritten.
            const std::string kept = MoveAside(statePath);
            if (!kept.empty()) Log::Warning("an unchecked state file was kept as " + kept);
        }
    }

    if (::rename(tempPath.c_str(), statePath.c_str()) != 0) {
        why = ErrnoText("cannot replace", statePath);
        ::unlink(tempPath.c_str());
        return fail(why);
    }
    isStateFileTrusted = true;
    if (!Engine::SyncDirectory(saveDirPath, why))
        Log::Warning("state file saved but the folder was not flushed: " + why);
    return true;
}

}  // namespace Vandelorp::Data

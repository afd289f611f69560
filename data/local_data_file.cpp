#include "data/local_data_file.h"

#include "core/helper.h"
#include "core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Vandelorp::Data {

using Utils::Log;

namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `bytes` to a new file at `path` and flushes it to disk.
bool WriteDurably(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot create", path);
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    if (!ok) error = ErrnoText("cannot write", path);
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("cannot flush", path);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = ErrnoText("cannot close", path);
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error, bool& isMissing) {
    isMissing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        isMissing = errno == ENOENT;
        error = ErrnoText("cannot open", path);
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > LocalDataFile::MAX_FILE_BYTES) {
        error = "file too large: " + path;
        ::close(fd);
        return false;
    }
    bytes.clear();
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > LocalDataFile::MAX_FILE_BYTES) {
            error = "file too large: " + path;
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Flushes the folder so renames inside it survive a power loss.
bool SyncDirectory(const std::string& dir, std::string& error) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open folder", dir);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = ErrnoText("cannot flush folder", dir);
    ::close(fd);
    return ok;
}

// Makes `to` a second name of `from`'s current contents: a hard link where the
// file system has them, else a flushed copy.
bool LinkOrCopy(const std::string& from, const std::string& to, std::string& error) {
    ::unlink(to.c_str());
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::string bytes;
    bool isMissing = false;
    if (!ReadFileBytes(from, bytes, error, isMissing)) return false;
    return WriteDurably(to, bytes, error);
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
    std::string why;
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(saveDirPath, ec);
    if (ec) return fail("cannot create the save folder " + saveDirPath + ": " + ec.message());

    std::string text;
    try {
        text = record.ToJsonText();
    } catch (const std::exception& e) {
        return fail(std::string("cannot write the record as JSON: ") + e.what());
    }

    const std::string tempPath = statePath + ".tmp";
    if (!WriteDurably(tempPath, text, why)) return fail(why);

    if (Exists(statePath)) {
        if (isStateFileTrusted && isBackupKept) {
            // This run's own earlier save, made from a record that was not read
            // clean: it is replaced, and the backup stays the last clean save.
        } else if (isStateFileTrusted) {
            // Keep the save being replaced as the backup. Should this fail, the
            // old backup stays and the new state file is still a complete save.
            const std::string backupTemp = backupPath + ".tmp";
            if (LinkOrCopy(statePath, backupTemp, why)) {
                if (::rename(backupTemp.c_str(), backupPath.c_str()) != 0) {
                    Log::Warning(ErrnoText("cannot refresh the backup", backupPath));
                    ::unlink(backupTemp.c_str());
                }
            } else {
                Log::Warning("cannot refresh the backup " + backupPath + ": " + why);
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
    if (!SyncDirectory(saveDirPath, why)) Log::Warning("state file saved but the folder was not flushed: " + why);
    return true;
}

}  // namespace Vandelorp::Data

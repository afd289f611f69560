// Every file the game reads from outside, and every file it replaces, goes
// through here.
//
// Reading: only a regular file is read, and never more than the caller's
// limit. The file is opened without blocking (a FIFO or a device put in the
// place of a file would otherwise stop the game in open() or read() for
// ever), its kind and size are checked on the open descriptor, and only
// then is it read, stopping one byte past the limit.
//
// Writing: a replaced file is written to a new temporary file next to it,
// created exclusively under a name no other file has and never through a
// symbolic link, flushed to disk and renamed over the old name, so a reader
// sees the old contents or the new, never a mix, and no other file is ever
// written through a link planted in the folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vandelorp::Engine {

enum class FileReadStatus {
    OK,
    MISSING,     // no such file (or a path through a missing folder)
    NOT_A_FILE,  // a folder, FIFO, socket, device, or a symbolic link where links are refused
    TOO_LARGE,   // more bytes than the caller's limit
    FAILED,      // could not be opened or read (permissions, I/O error)
};

// How a symbolic link at the path is taken: FOLLOW reads the file it points
// to (which must still be a regular file); REFUSE takes the link itself as
// not a file (for files only the game itself makes).
enum class FileLinks { FOLLOW, REFUSE };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::FAILED;
    std::string bytes;
    // For anything but OK: "<path>: <why>", fit for the log.
    std::string error;
    bool IsOk() const { return status == FileReadStatus::OK; }
};

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, FileLinks links = FileLinks::FOLLOW);
// The same into a byte vector (assets, fonts); `error` is set unless OK.
FileReadStatus ReadRegularFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                                    std::string& error, FileLinks links = FileLinks::FOLLOW);

// A name next to `targetPath` that no file is likely to have:
// "<targetPath>.tmp-<pid>-<n>-<random>".
std::string MakeUniqueTempName(const std::string& targetPath);

// Creates a new, empty file in the folder of `targetPath`, named
// MakeUniqueTempName, with O_CREAT | O_EXCL | O_NOFOLLOW,
// so it can be no existing file and no link. Returns its descriptor (close
// it) and its path, or -1 with `error`.
int CreateUniqueTempFile(const std::string& targetPath, std::string& tempPath, std::string& error);

// Writes all of `bytes` to `fd` (short writes and EINTR are retried).
bool WriteAllBytes(int fd, std::string_view bytes, std::string& error);

// Writes `bytes` to a new unique temporary file (as above), flushes it to
// disk, closes it and renames it over `path`, then flushes the folder. On
// failure the old file is untouched, the temporary file is removed and
// `error` says why.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Flushes a folder so that renames inside it survive a power loss.
bool SyncDirectory(const std::string& dir, std::string& error);

// Writes `bytes` to `path` itself (which may be a device, such as standard
// output's /dev/stdout, where nothing can be renamed), creating or truncating
// it. Every write and the close are checked; when one fails, a regular file
// that was written is removed, so no empty or partial file is left behind.
bool WriteFileInPlace(const std::string& path, std::string_view bytes, std::string& error);

// The file lock that keeps a second copy of the game away from a data folder
// in use: an exclusive flock() on "<folder>/vandelorp.lock", held until
// Release() or the end of the object, and released by the system when the
// process ends in any way, so a crash never leaves the folder locked.
class FolderLock {
public:
    static constexpr const char* FILE_NAME = "vandelorp.lock";
    enum class Result {
        ACQUIRED,
        HELD_ELSEWHERE,  // another process (or another lock object) holds it
        FAILED,          // the lock file cannot be made or locked (see the error)
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Never waits. The lock file is opened read-only (created empty when
    // missing), so a copy that finds the folder locked has written nothing.
    Result Acquire(const std::string& folder, std::string& error);
    void Release();
    bool IsHeld() const { return fd >= 0; }

private:
    int fd = -1;
};

}  // namespace Vandelorp::Engine

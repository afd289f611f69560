/*
 * Reads, writes and locks files through POSIX descriptors, reporting failure as a status or false
 * with a message. Reads open the path, check the opened descriptor, then copy it in chunks under a
 * byte limit. Atomic replacement goes through a work file beside the target: write, flush, close,
 * rename, then flush the folder; that order keeps the old contents in place until the new ones are
 * complete. The in-place writer truncates first and keeps nothing old. FolderLock holds its lock
 * through a descriptor it keeps open.
 */
#include "engine/file_access.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Vandelorp::Engine {

namespace {

std::string ErrnoText(const std::string& path, const char* what, int error) {
    return path + ": " + what + ": " + std::strerror(error);
}

// Opens `path` for reading without blocking and checks what it is. Returns
// the descriptor of a regular file of at most maxBytes, or -1.
int OpenRegularFile(const std::string& path, std::size_t maxBytes, FileLinks links, FileReadStatus& status,
                    std::string& error) {
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang before its type could
    // be checked; O_NOCTTY stops a terminal from becoming the controlling one.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // O_NOFOLLOW concerns only the last part of the path; links among the parent folders are still
    // followed.
    if (links == FileLinks::REFUSE) flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int e = errno;
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
        if (e == ENOENT || e == ENOTDIR) {
            status = FileReadStatus::MISSING;
            error = path + ": no such file";
        } else if (e == ELOOP && links == FileLinks::REFUSE) {
            status = FileReadStatus::NOT_A_FILE;
            error = path + ": a symbolic link, not a file";
        } else {
            status = FileReadStatus::FAILED;
            error = ErrnoText(path, "cannot open", e);
        }
        return -1;
    }
    struct stat st {};
    // Inspects the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        status = FileReadStatus::FAILED;
        error = ErrnoText(path, "cannot inspect", errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        status = FileReadStatus::NOT_A_FILE;
        error = path + (S_ISDIR(st.st_mode) ? ": a directory, not a file" : ": not a regular file");
        ::close(fd);
        return -1;
    }
    // The sign is tested first, because a negative size cast to unsigned would become huge.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        status = FileReadStatus::TOO_LARGE;
        error =
            path + ": too large (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
        ::close(fd);
        return -1;
    }
    // A regular file never blocks; reads go back to the ordinary mode.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    status = FileReadStatus::OK;
    return fd;
}

// Reads to the end, at most maxBytes (a file that grew past its checked size
// while being read is refused too).
template <class Buffer>
FileReadStatus ReadAll(int fd, const std::string& path, std::size_t maxBytes, Buffer& out, std::string& error) {
    out.clear();
    char chunk[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(path, "cannot read", errno);
            return FileReadStatus::FAILED;
        }
        if (n == 0) return FileReadStatus::OK;
        // out.size() never exceeds maxBytes, so the subtraction cannot wrap. With a limit of
        // 100000, a first chunk of 65536 leaves room for 34464; one byte more is refused.
        if (static_cast<std::size_t>(n) > maxBytes - out.size()) {
            error = path + ": too large (more than " + std::to_string(maxBytes) + " bytes)";
            return FileReadStatus::TOO_LARGE;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
}

template <class Buffer>
FileReadStatus ReadInto(const std::string& path, std::size_t maxBytes, FileLinks links, Buffer& out,
                        std::string& error) {
    out.clear();
    FileReadStatus status = FileReadStatus::FAILED;
    const int fd = OpenRegularFile(path, maxBytes, links, status, error);
    if (fd < 0) return status;
    struct stat st {};
    // The size only saves reallocations; ReadAll goes by what it actually reads.
    if (::fstat(fd, &st) == 0) out.reserve(static_cast<std::size_t>(st.st_size));
    status = ReadAll(fd, path, maxBytes, out, error);
    ::close(fd);
    // A failed read hands back an empty buffer, not a partial one.
    if (status != FileReadStatus::OK) out.clear();
    return status;
}

std::uint32_t RandomWord() {
    std::uint32_t word = 0;
#ifdef __EMSCRIPTEN__
    const bool isRandom = ::getentropy(&word, sizeof word) == 0;  // the browser's crypto.getRandomValues
#else
    // GRND_NONBLOCK makes the call fail instead of waiting when the system's random pool is not
    // ready yet.
    const bool isRandom = ::getrandom(&word, sizeof word, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof word);
#endif
    if (!isRandom) {
        // The fallback only varies the names; it is O_EXCL in CreateUniqueTempFile that rules out
        // a clash.
        static std::atomic<std::uint32_t> mix{0x9e3779b9u};
        word = mix.fetch_add(0x6d2b79f5u) ^ static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&word));
    }
    return word;
}

// A bare file name has an empty parent, which open() would reject, so "save.dat" gives ".".
std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool CloseChecked(int fd, const std::string& path, std::string& error) {
    // close() reports the last write-back error on some file systems; EINTR
    // still closes the descriptor on Linux, so it is never retried.
    if (::close(fd) != 0 && errno != EINTR) {
        error = ErrnoText(path, "cannot close", errno);
        return false;
    }
    return true;
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, FileLinks links) {
    FileReadResult result;
    result.status = ReadInto(path, maxBytes, links, result.bytes, result.error);
    return result;
}

FileReadStatus ReadRegularFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                                    std::string& error, FileLinks links) {
    return ReadInto(path, maxBytes, links, bytes, error);
}

// Appends process id, counter and random word, as in ".tmp-42-0-0000beef". The name stays in the
// target's folder, as rename() cannot cross file systems. The longest suffix, 55 characters, fits
// the buffer.
std::string MakeUniqueTempName(const std::string& targetPath) {
    static std::atomic<std::uint64_t> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%llu-%08x", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(counter.fetch_add(1)), RandomWord());
    return targetPath + suffix;
}

int CreateUniqueTempFile(const std::string& targetPath, std::string& tempPath, std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = MakeUniqueTempName(targetPath);
        // O_EXCL makes creation fail if the name exists, so another writer's work file is never
        // opened or truncated.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            tempPath = candidate;
            return fd;
        }
        // Each retry makes a fresh name, since the counter has moved on; other errors would only
        // repeat.
        if (errno == EEXIST || errno == EINTR) continue;
        // The message names the file being replaced: the work file's name differs on every try.
        error = ErrnoText(targetPath, "cannot create a work file next to it", errno);
        return -1;
    }
    error = targetPath + ": no free temporary file name";
    return -1;
}

// Loops because write() may accept only part: of 10 bytes with 4 taken, data moves on by 4 and
// left becomes 6. Empty input succeeds without a write.
bool WriteAllBytes(int fd, std::string_view bytes, std::string& error) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("write failed: ") + std::strerror(errno);
            return false;
        }
        // No progress and no error would otherwise keep the loop running forever.
        if (n == 0) {
            error = "write failed: nothing was written";
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncDirectory(const std::string& dir, std::string& error) {
#ifdef __EMSCRIPTEN__
    // In the browser the data folder lives in memory: the page's script copies
    // it to IndexedDB, in one transaction, so a reload during the copy finds
    // the last completed save (requests during a copy are joined into one more).
    // The page's script lives on the page's own thread: a save finished on a
    // worker (the threaded build) asks it there, without waiting for it.
    (void)dir;
    (void)error;
    // The formatter would break the JavaScript inside.
    // clang-format off
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.vandelorpCommitStorage) Module.vandelorpCommitStorage();
    });
    // clang-format on
    return true;
#else
    // A rename is an entry in the folder, so the folder itself is flushed to make it last through
    // a power loss. Folders can be opened only for reading, which is enough for fsync().
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText(dir, "cannot open folder", errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = ErrnoText(dir, "cannot flush folder", errno);
    ::close(fd);
    return ok;
#endif
}

// Readers of the path see either the old file or the complete new one. The path gets a new file
// rather than new bytes in the old one, so a symbolic link there is itself replaced.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::string tempPath;
    const int fd = CreateUniqueTempFile(path, tempPath, error);
    if (fd < 0) return false;
    std::string why;
    bool ok = WriteAllBytes(fd, bytes, why);
    if (!ok) why = path + ": " + why;
    // Must come before the rename: otherwise a crash could leave the name pointing at a file whose
    // data never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        why = ErrnoText(path, "cannot flush the new copy", errno);
        ok = false;
    }
    std::string closeError;
    // CloseChecked stands first in the condition so that the descriptor is closed after a failed
    // write too; "&& ok" keeps the earlier error as the one reported.
    if (!CloseChecked(fd, path, closeError) && ok) {
        why = closeError;
        ok = false;
    }
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        why = ErrnoText(path, "cannot replace", errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        error = why;
        return false;
    }
    std::string syncError;
    SyncDirectory(FolderOf(path), syncError);  // the new contents are in place either way
    return true;
}

// Opening truncates the file, so a later failure loses the old contents. Unlike the atomic
// replacement it writes through the path itself, so devices and pipes work as targets.
bool WriteFileInPlace(const std::string& path, std::string_view bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = ErrnoText(path, "cannot create", errno);
        return false;
    }
    struct stat st {};
    // Pipes and many devices do not support fsync(), so only regular files are flushed, and only
    // they are removed on failure.
    const bool isRegular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string why;
    bool ok = WriteAllBytes(fd, bytes, why);
    if (!ok) why = path + ": " + why;
    if (ok && isRegular && ::fsync(fd) != 0) {
        why = ErrnoText(path, "cannot flush", errno);
        ok = false;
    }
    std::string closeError;
    if (!CloseChecked(fd, path, closeError) && ok) {
        why = closeError;
        ok = false;
    }
    if (!ok) {
        // A device or a pipe is never removed; a file left empty or partial is.
        if (isRegular) ::unlink(path.c_str());
        error = why;
    }
    return ok;
}

// Gives up any lock already held before trying, so a failed call leaves this object holding none.
// The lock belongs to the open descriptor, not to the file's existence: a leftover lock file
// blocks nobody, and the system drops the lock when the process ends.
FolderLock::Result FolderLock::Acquire(const std::string& folder, std::string& error) {
    Release();
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    int lockFd;
    do {
        // Reading rights suffice for flock(), and without O_TRUNC an existing file keeps its
        // contents.
        lockFd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    } while (lockFd < 0 && errno == EINTR);
    if (lockFd < 0) {
        error = ErrnoText(path, "cannot open the lock file", errno);
        return Result::FAILED;
    }
    struct stat st {};
    if (::fstat(lockFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": the lock file is not a regular file";
        ::close(lockFd);
        return Result::FAILED;
    }
    int locked;
    do {
        // LOCK_NB returns at once instead of waiting for the holder.
        locked = ::flock(lockFd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first, as close() may change errno.
        const int e = errno;
        ::close(lockFd);
        if (e == EWOULDBLOCK) {
            error = path + ": locked by another copy of the game";
            return Result::HELD_ELSEWHERE;
        }
        error = ErrnoText(path, "cannot lock", e);
        return Result::FAILED;
    }
    // Stored only on success, so fd >= 0 means the lock is held.
    fd = lockFd;
    return Result::ACQUIRED;
}

// Does nothing when no lock is held, so repeated calls are harmless. The lock file stays in the
// folder for the next Acquire.
void FolderLock::Release() {
    if (fd < 0) return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

}  // namespace Vandelorp::Engine

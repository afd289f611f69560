// Makes every write to a file of this process fail with EFBIG while it
// lives, as a full disk fails them, even for root (whom a read-only folder
// would not stop). Only the soft limit moves, so it can always be put back.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace Vandelorp::Testing {

class FileWritesFail {
public:
    FileWritesFail() {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved;
        none.rlim_cur = 0;
        isActive = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FileWritesFail() { Stop(); }
    FileWritesFail(const FileWritesFail&) = delete;
    FileWritesFail& operator=(const FileWritesFail&) = delete;
    void Stop() {
        if (!isActive) return;
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        isActive = false;
    }
    bool IsActive() const { return isActive; }

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
    bool isActive = false;
};

}  // namespace Vandelorp::Testing

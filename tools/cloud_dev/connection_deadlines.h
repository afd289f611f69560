// Time limits on each TLS connection of the dev server that the HTTP library
// does not have: its handshake must be over within HANDSHAKE_SECONDS of its
// start, and the connection must end within its lifetime, however slowly a
// client trickles bytes (the library's read time-out only bounds the wait
// for each next byte). A connection past its limit is shut down, which ends
// the worker's wait on it at once, so slow or idle clients free the workers
// that real requests need.
#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Vandelorp::CloudDev {

class ConnectionDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionDeadlines(Clock::duration handshakeLimit, Clock::duration lifetimeLimit);
    ~ConnectionDeadlines();
    ConnectionDeadlines(const ConnectionDeadlines&) = delete;
    ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

    // Watches every connection of `context` from the start of its handshake.
    // Call before the server accepts connections.
    bool Attach(SSL_CTX* context);

    // How many connections were cut for being too slow (tests, the log).
    int GetCutCount() const;

private:
    struct Watched {
        ino_t inode = 0;  // tells the socket apart from a later one on the same descriptor
        Clock::time_point handshakeDeadline;
        Clock::time_point lifetimeDeadline;
        bool isHandshakeDone = false;
    };
    static void OnTlsInfo(const SSL* ssl, int where, int ret);
    void OnHandshakeStart(int fd);
    void OnHandshakeDone(int fd);
    void Watch();

    Clock::duration handshakeLimit;
    Clock::duration lifetimeLimit;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::map<int, Watched> watched;
    int cutCount = 0;
    bool isStopping = false;
    std::thread watcher;
};

}  // namespace Vandelorp::CloudDev

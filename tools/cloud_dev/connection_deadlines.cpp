#include "cloud_dev/connection_deadlines.h"

#include <sys/socket.h>
#include <sys/stat.h>

namespace Vandelorp::CloudDev {

namespace {
// Where a context keeps its watcher (OpenSSL's info callback has no user data).
int ContextIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

bool InodeOf(int fd, ino_t& inode) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    inode = st.st_ino;
    return true;
}

constexpr auto SWEEP_INTERVAL = std::chrono::milliseconds(100);
}  // namespace

ConnectionDeadlines::ConnectionDeadlines(Clock::duration handshake, Clock::duration lifetime)
    : handshakeLimit(handshake), lifetimeLimit(lifetime), watcher([this] { Watch(); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
    {
        std::lock_guard lock(mutex);
        isStopping = true;
    }
    wake.notify_all();
    watcher.join();
}

bool ConnectionDeadlines::Attach(SSL_CTX* context) {
    if (!context || ContextIndex() < 0) return false;
    if (SSL_CTX_set_ex_data(context, ContextIndex(), this) != 1) return false;
    SSL_CTX_set_info_callback(context, &ConnectionDeadlines::OnTlsInfo);
    return true;
}

int ConnectionDeadlines::GetCutCount() const {
    std::lock_guard lock(mutex);
    return cutCount;
}

void ConnectionDeadlines::OnTlsInfo(const SSL* ssl, int where, int) {
    auto* self = static_cast<ConnectionDeadlines*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), ContextIndex()));
    if (!self) return;
    // The handshake starts with the first accept call, before any byte is read.
    if (where & SSL_CB_HANDSHAKE_START) self->OnHandshakeStart(SSL_get_fd(ssl));
    if (where & SSL_CB_HANDSHAKE_DONE) self->OnHandshakeDone(SSL_get_fd(ssl));
}

void ConnectionDeadlines::OnHandshakeStart(int fd) {
    Watched entry;
    if (!InodeOf(fd, entry.inode)) return;
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex);
    // A renegotiation on a watched connection keeps its deadlines.
    if (auto it = watched.find(fd); it != watched.end() && it->second.inode == entry.inode) return;
    entry.handshakeDeadline = now + handshakeLimit;
    entry.lifetimeDeadline = now + lifetimeLimit;
    watched[fd] = entry;
}

void ConnectionDeadlines::OnHandshakeDone(int fd) {
    ino_t inode = 0;
    if (!InodeOf(fd, inode)) return;
    std::lock_guard lock(mutex);
    if (auto it = watched.find(fd); it != watched.end() && it->second.inode == inode) it->second.isHandshakeDone = true;
}

void ConnectionDeadlines::Watch() {
    std::unique_lock lock(mutex);
    while (!isStopping) {
        wake.wait_for(lock, SWEEP_INTERVAL, [this] { return isStopping; });
        const Clock::time_point now = Clock::now();
        for (auto it = watched.begin(); it != watched.end();) {
            ino_t inode = 0;
            // Closed (or the descriptor now holds another socket or file): no longer watched.
            if (!InodeOf(it->first, inode) || inode != it->second.inode) {
                it = watched.erase(it);
                continue;
            }
            const bool isLate = (!it->second.isHandshakeDone && now > it->second.handshakeDeadline) ||
                                now > it->second.lifetimeDeadline;
            if (!isLate) {
                ++it;
                continue;
            }
            // Ends the worker's wait: its next read sees the end of the stream.
            ::shutdown(it->first, SHUT_RDWR);
            ++cutCount;
            it = watched.erase(it);
        }
    }
}

}  // namespace Vandelorp::CloudDev

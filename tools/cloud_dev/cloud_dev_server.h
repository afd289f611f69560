// The dev server's HTTPS service: the cloud-save endpoints "/getData" and
// "/saveData" behind HTTP Basic authorization, and the e-mail registration
// "/emailAPI/addEmail" checked by its "Authentication" header (SHA-256 of the
// salt followed by the exact body). Answers as the game expects: the stored
// copy ({} for an unknown account), 200 for a save, {"hashedEmail": ...} for
// a registration; 401 for wrong credentials, 400 for a body it cannot use
// (a value of the wrong kind or out of its range among them).
//
// Idle or slow clients cannot starve real ones: every connection's handshake
// must end within HANDSHAKE_SECONDS and each read waits at most
// READ_TIMEOUT_SECONDS (ConnectionDeadlines), an idle kept-alive connection
// is closed after KEEP_ALIVE_SECONDS, and WORKER_THREADS connections are
// served at once.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "cloud_dev/cloud_dev_options.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace Vandelorp::CloudDev {

class CloudDevStore;
class ConnectionDeadlines;

class CloudDevServer {
public:
    static constexpr int WORKER_THREADS = 128;
    static constexpr int HANDSHAKE_SECONDS = 5;
    static constexpr int READ_TIMEOUT_SECONDS = 2;
    static constexpr int KEEP_ALIVE_SECONDS = 2;
    // A connection lasts at most this long (plus any --delay-seconds).
    static constexpr int CONNECTION_LIFETIME_SECONDS = 30;

    CloudDevServer(CloudDevOptions options, CloudDevStore& store);
    ~CloudDevServer();
    CloudDevServer(const CloudDevServer&) = delete;
    CloudDevServer& operator=(const CloudDevServer&) = delete;

    // Loads the certificate and binds the port (connections are accepted
    // from here on). False with the reason in error.
    bool Bind(std::string& error);
    int GetPort() const { return port; }
    // Serves until Stop(); returns false when serving failed.
    bool Listen();
    // Ends Listen() and cuts short any answer that is waiting (--delay-seconds). Thread-safe.
    void Stop();

    // The hash the registration answers for an e-mail (lower case, spaces trimmed).
    static std::string HashEmail(const std::string& email);

private:
    void HandleGetData(const httplib::Request& request, httplib::Response& response);
    void HandleSaveData(const httplib::Request& request, httplib::Response& response);
    void HandleAddEmail(const httplib::Request& request, httplib::Response& response);
    // The fault options and the waiting; true when the fault already answered.
    bool ApplyFaults(httplib::Response& response);
    bool IsAuthorized(const httplib::Request& request) const;

    CloudDevOptions options;
    CloudDevStore& store;
    // Declared before the server, so the server has stopped when it goes.
    std::unique_ptr<ConnectionDeadlines> deadlines;
    std::unique_ptr<httplib::SSLServer> server;
    int port = 0;
    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool isStopping = false;
};

}  // namespace Vandelorp::CloudDev

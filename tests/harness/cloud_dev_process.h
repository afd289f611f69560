// The loopback cloud-save server for tests: a throw-away self-signed
// certificate for 127.0.0.1 made with OpenSSL, and vandelorp-cloud-dev run as
// a child process on a free port of 127.0.0.1, stopped when the test ends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Vandelorp::Testing {

// A self-signed certificate (and its key) valid for 127.0.0.1 and localhost,
// written as PEM files into a folder. It verifies against itself only.
struct TestCertificate {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
    // False with the reason in error when OpenSSL could not make or write it.
    static bool Generate(const std::filesystem::path& dir, const std::string& name, TestCertificate& out,
                         std::string& error);
};

class CloudDevProcess {
public:
    // The credentials the tests hand both to the server and to the game.
    static constexpr const char* USER = "dev-user";
    static constexpr const char* PASSWORD = "dev-password-2f9c";
    static constexpr const char* SALT = "dev-salt-29-characters-long!!";

    struct Options {
        std::filesystem::path dir;           // certificate, database and output go here
        std::filesystem::path dbFile;        // empty: dir/cloud.sqlite
        std::vector<std::string> extraArgs;  // fault options (--fail-status 500, --delay-seconds 5, ...)
        std::string certName = "server";     // reuse a name to keep the certificate between restarts
    };

    CloudDevProcess() = default;
    ~CloudDevProcess() { Stop(); }
    CloudDevProcess(const CloudDevProcess&) = delete;
    CloudDevProcess& operator=(const CloudDevProcess&) = delete;

    // Makes the certificate (unless it exists), starts the server and waits at
    // most 10 s for its "listening on N" line. False with the reason in error.
    bool Start(const Options& options, std::string& error);
    // SIGTERM, then SIGKILL if it has not ended within 5 s.
    void Stop();
    bool IsRunning() const { return pid > 0; }

    int GetPort() const { return port; }
    // "https://127.0.0.1:N"
    std::string GetBaseUrl() const;
    const TestCertificate& GetCertificate() const { return certificate; }
    // What the server printed (one line per request unless --quiet).
    std::string ReadOutput() const;

    // The server's program (built next to the tests).
    static std::filesystem::path GetExecutable();

private:
    pid_t pid = -1;
    int port = 0;
    TestCertificate certificate;
    std::filesystem::path outputFile;
};

}  // namespace Vandelorp::Testing

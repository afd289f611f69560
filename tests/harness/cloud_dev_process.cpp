/*
 * Creates a short-lived TLS certificate and runs the server as a forked child that uses it. Start
 * ends any earlier child, reuses or generates the certificate files, launches the program on port
 * 0 and polls its output file until the chosen port appears there. That file is the one channel
 * from child to parent, so it also supplies the text for start-up errors. The pid marks whether a
 * child is owned: it is positive from the fork until the child has been reaped, and Stop relies on
 * this.
 */
#include "harness/cloud_dev_process.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

namespace Vandelorp::Testing {

namespace fs = std::filesystem;

namespace {
// The three deleters let unique_ptr release the C handles on every return path. It skips the
// deleter for a null pointer, so fclose never receives one.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension is freed here whether or not adding it worked.
bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    const bool isAdded = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return isAdded;
}
}  // namespace

bool TestCertificate::Generate(const fs::path& dir, const std::string& name, TestCertificate& out, std::string& error) {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertDeleter> cert(X509_new());
    if (!key || !cert) {
        error = "OpenSSL could not make a key";
        return false;
    }
    // Version numbers count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    // The mask keeps 31 bits, so the serial is not negative and fits a long of 32 bits.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::random_device{}() & 0x7fffffff));
    // Starting 60 s in the past keeps a small clock difference from making the certificate not yet
    // valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 60 * 60);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), subject);
    // Clients compare the host with the alternative names, and GetBaseUrl uses the IP address, so
    // the IP entry is needed. The signature covers all fields, so signing comes last.
    if (!AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
        !AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        error = "OpenSSL could not sign the certificate";
        return false;
    }
    out.certFile = dir / (name + "-cert.pem");
    out.keyFile = dir / (name + "-key.pem");
    std::unique_ptr<FILE, FileCloser> certOut(std::fopen(out.certFile.c_str(), "wb"));
    std::unique_ptr<FILE, FileCloser> keyOut(std::fopen(out.keyFile.c_str(), "wb"));
    if (!certOut || !keyOut || PEM_write_X509(certOut.get(), cert.get()) != 1 ||
        PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        error = "the certificate files could not be written in " + dir.string();
        return false;
    }
    return true;
}

fs::path CloudDevProcess::GetExecutable() {
    return VANDELORP_CLOUD_DEV_EXE;
}

std::string CloudDevProcess::GetBaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port);
}

// A file that does not exist yet gives an empty string, so Start can poll before the child has
// created it.
std::string CloudDevProcess::ReadOutput() const {
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool CloudDevProcess::Start(const Options& options, std::string& error) {
    Stop();
    fs::create_directories(options.dir);
    certificate.certFile = options.dir / (options.certName + "-cert.pem");
    certificate.keyFile = options.dir / (options.certName + "-key.pem");
    if (!fs::exists(certificate.certFile) || !fs::exists(certificate.keyFile))
        if (!TestCertificate::Generate(options.dir, options.certName, certificate, error)) return false;
    outputFile = options.dir / "cloud-dev-output.txt";
    // An old output file could still hold a "listening on" line, and the loop below would then
    // take the port of an earlier run.
    fs::remove(outputFile);
    const fs::path db = options.dbFile.empty() ? options.dir / "cloud.sqlite" : options.dbFile;

    // Port 0 lets the system pick a free port, which is read back from the output.
    std::vector<std::string> args = {GetExecutable().string(),
                                     "--port",
                                     "0",
                                     "--cert",
                                     certificate.certFile.string(),
                                     "--key",
                                     certificate.keyFile.string(),
                                     "--db",
                                     db.string(),
                                     "--user",
                                     USER};
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    // The password and the salt go by the environment, as a person would pass them.
    std::vector<std::string> env = {std::string("VANDELORP_CLOUD_DEV_PASSWORD=") + PASSWORD,
                                    std::string("VANDELORP_CLOUD_DEV_SALT=") + SALT};
    // These arrays point into the strings of args and env, so neither vector may change from here
    // to execve. The child's environment holds just the two variables above.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Taken before the fork so that the child can compare. If the parent died before prctl took
    // effect, no signal would ever come; a changed parent id reveals that and the child exits.
    const pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        // The server ends with the test process, even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        FILE* out = std::fopen(outputFile.c_str(), "w");
        if (out) {
            dup2(fileno(out), STDOUT_FILENO);
            dup2(fileno(out), STDERR_FILENO);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached when execve fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process.
        _exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string output = ReadOutput();
        const auto at = output.find("listening on ");
        // The line must be complete: without the newline, a port 43127 might be read as 431. The
        // 13 below is the length of "listening on ".
        if (at != std::string::npos && output.find('\n', at) != std::string::npos) {
            port = std::stoi(output.substr(at + 13));
            return true;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // waitpid has already reaped the child, so its pid may be given to another process and
            // must not be signalled by Stop.
            pid = -1;
            error = "vandelorp-cloud-dev ended at once: " + output;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    error = "vandelorp-cloud-dev did not start listening within 10 s: " + ReadOutput();
    Stop();
    return false;
}

// Does nothing without a child, so repeated calls and the destructor are harmless. After SIGKILL
// the wait blocks until the child is reaped, which leaves no zombie.
void CloudDevProcess::Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
    port = 0;
}

}  // namespace Vandelorp::Testing

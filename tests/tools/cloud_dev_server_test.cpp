// vandelorp-cloud-dev as the tests and a person run it: clients that connect
// and then say nothing, or trickle their TLS handshake a byte at a time,
// never keep a real request waiting; numbers a record cannot hold are refused.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud_dev/cloud_dev_server.h"
#include "harness/cloud_dev_process.h"

using Vandelorp::Testing::CloudDevProcess;
namespace fs = std::filesystem;

namespace {

// Starts the cloud dev server on a folder of its own for each test and talks to it in two ways.
// Post is a complete client with verified TLS and a password, while Connect opens a bare TCP
// socket on which the handshake is still to be done. One test keeps ninety such sockets busy or
// idle while it times real requests; the other sends numbers outside a record's limits and then
// reads the stored record back. The server is stopped before its folder is removed.
class CloudDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vandelorp_cloud_dev_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process that had the same id must not lend its records to
        // this test.
        fs::remove_all(dir);
        CloudDevProcess::Options options;
        options.dir = dir;
        options.extraArgs = {"--quiet"};
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs, so Stop is also
        // called after a failed start.
        ASSERT_TRUE(server.Start(options, error)) << error;
    }
    void TearDown() override {
        server.Stop();
        fs::remove_all(dir);
    }

    // A client as the game is one: certificates verified, a short time-out.
    httplib::Result Post(const std::string& path, const nlohmann::json& body, int timeoutSeconds = 3) {
        httplib::SSLClient client("127.0.0.1", server.GetPort());
        client.set_ca_cert_path(server.GetCertificate().certFile.c_str());
        client.enable_server_certificate_verification(true);
        // The three limits hold for connecting, reading and writing separately, not for the call
        // as a whole. A request that is kept waiting ends in an empty result with an error instead
        // of hanging the test.
        client.set_connection_timeout(timeoutSeconds, 0);
        client.set_read_timeout(timeoutSeconds, 0);
        client.set_write_timeout(timeoutSeconds, 0);
        client.set_basic_auth(CloudDevProcess::USER, CloudDevProcess::PASSWORD);
        return client.Post(path.c_str(), body.dump(), "application/json");
    }

    // The caller owns the descriptor and closes it. The system completes a TCP connection on its
    // own, so success does not show that the server has accepted it yet.
    int Connect() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(server.GetPort()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    // Built once and shared, so a test that adds keys works on a copy.
    static const nlohmann::json& Account() {
        static const nlohmann::json account = {{"usrID", "u-1"}, {"authP", "g"}, {"appID", "vandelorp"}};
        return account;
    }

    fs::path dir;
    CloudDevProcess server;
};

// The first bytes a TLS client sends: a real ClientHello, made by OpenSSL.
std::string ClientHello() {
    // No network is involved: with memory buffers on both sides, the handshake writes its first
    // message to out and stops for want of an answer.
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* ssl = SSL_new(context);
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    SSL_set_bio(ssl, in, out);
    SSL_set_connect_state(ssl);
    SSL_do_handshake(ssl);  // wants to read the answer: the hello is written
    char* data = nullptr;
    const long size = BIO_get_mem_data(out, &data);
    // data points into the buffer of out, which SSL_free releases together with ssl, so the bytes
    // are copied first.
    std::string hello(data, static_cast<std::size_t>(size));
    SSL_free(ssl);
    SSL_CTX_free(context);
    return hello;
}

}  // namespace

TEST_F(CloudDevServerTest, IdleAndSlowClientsNeverKeepARealRequestWaiting) {
    // 60 connections that never start TLS, and 30 that send their ClientHello a byte every 0.4 s.
    std::vector<int> idle;
    for (int i = 0; i < 60; ++i) idle.push_back(Connect());
    const std::string hello = ClientHello();
    // At 0.4 s a byte, more than 100 bytes take over 40 s, so no trickling client completes its
    // hello while the requests below are timed.
    ASSERT_GT(hello.size(), 100u);
    std::atomic<bool> isStopping{false};
    std::atomic<int> slowCut{0};
    std::vector<std::thread> slow;
    // However the test ends, the trickling clients stop and are joined.
    struct Joiner {
        std::atomic<bool>& isStopping;
        std::vector<std::thread>& threads;
        // Destroying a thread that is still joinable ends the program. joiner is declared after
        // slow and so is destroyed before it; after the normal joins at the end of the test it
        // finds nothing left to join.
        ~Joiner() {
            isStopping = true;
            for (std::thread& t : threads)
                if (t.joinable()) t.join();
        }
    } joiner{isStopping, slow};
    for (int i = 0; i < 30; ++i)
        slow.emplace_back([&] {
            const int fd = Connect();
            for (char byte : hello) {
                // Sending on a closed connection would raise SIGPIPE and end the whole test
                // program; with MSG_NOSIGNAL the call just returns -1.
                if (isStopping || ::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                // The server gave up on this handshake: the connection is at its end.
                char probe;
                // A result of 0 means that the server closed the connection. While it is open and
                // silent the call returns -1 at once, and the client goes on with its next byte.
                if (::recv(fd, &probe, 1, MSG_DONTWAIT) == 0) {
                    ++slowCut;
                    break;
                }
            }
            ::close(fd);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        auto answer = Post("/getData", Account());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(answer) << "round " << round << ": " << httplib::to_string(answer.error());
        EXPECT_EQ(answer ? answer->status : 0, 200);
        // Half the client's own time-out of 3 s, so a request that is answered but had to wait
        // fails too.
        EXPECT_LT(seconds, 1.5) << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    // The idle connections are closed once the handshake time is over.
    std::this_thread::sleep_for(std::chrono::seconds(Vandelorp::CloudDev::CloudDevServer::HANDSHAKE_SECONDS));
    // The idle sockets were opened at least 2 s before the last wait began (0.5 s, then three
    // pauses of 0.5 s), so they are past the limit by that margin when they are probed.
    int closed = 0;
    for (int fd : idle) {
        char probe;
        closed += ::recv(fd, &probe, 1, MSG_DONTWAIT) == 0;
        ::close(fd);
    }
    EXPECT_EQ(closed, 60);
    isStopping = true;
    // The joins make the count final before it is read. A client that the server never cut leaves
    // uncounted, and the sum falls short of 30.
    for (std::thread& t : slow) t.join();
    EXPECT_EQ(slowCut, 30) << "each trickled handshake is cut at its time limit";
}

TEST_F(CloudDevServerTest, NumbersARecordCannotHoldAreRefusedAndNothingIsStored) {
    nlohmann::json good = Account();
    // The valid record goes in first, so the comparison at the end has known values that a wrongly
    // stored number would change.
    good.update({{"lvl", 11}, {"hint", 4}, {"shuffle", 3}, {"backgrounds", 65}, {"lastUpdatedtime", 1700000000}});
    auto saved = Post("/saveData", good);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->status, 200);

    struct Case {
        const char* key;
        nlohmann::json value;
    };
    // Both ends are covered: 2147483648 is one more than a signed 32-bit number holds, and
    // 18446744073709551615 is the largest unsigned 64-bit number, which would read as -1 if it
    // were forced into a signed one. 1.5 is a number, but not a whole one.
    const Case cases[] = {
        {"lvl", 18446744073709551615ull},
        {"lvl", -1},
        {"lvl", 2147483648ll},
        {"hint", -5},
        {"shuffle", 1.5},
        {"backgrounds", -66},
        {"lastUpdatedtime", -1},
        {"lastUpdatedtime", 18446744073709551615ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        nlohmann::json body = Account();
        // One key is spoiled at a time, so the refusal can only be about that key, and the answer
        // has to name it.
        body[c.key] = c.value;
        auto answer = Post("/saveData", body);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_NE(answer->body.find(c.key), std::string::npos) << answer->body;
    }
    auto stored = Post("/getData", Account());
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->status, 200);
    const nlohmann::json record = nlohmann::json::parse(stored->body);
    EXPECT_EQ(record["lvl"], 11);
    EXPECT_EQ(record["hint"], 4);
    EXPECT_EQ(record["shuffle"], 3);
    EXPECT_EQ(record["backgrounds"], 65);
    EXPECT_EQ(record["lastUpdatedtime"], 1700000000);
}

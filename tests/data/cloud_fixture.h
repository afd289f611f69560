// Shared set-up of the cloud tests: a temporary folder, the loopback
// cloud-save server on 127.0.0.1, settings that point the game at it, a
// captured log, and a pump that runs "frames" of web requests for a bounded
// number of rounds and seconds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/helper.h"
#include "core/log.h"
#include "core/settings.h"
#include "data/web_req_manager.h"
#include "harness/cloud_dev_process.h"
#include "harness/temp_dir.h"

namespace Vandelorp::Testing {

class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = Vandelorp::Testing::FreshTempDir("vandelorp_cloud_");
        Utils::Log::SetQuiet(true);
        Utils::Log::SetSink([this](Utils::Log::Level, std::string_view message) { logs.emplace_back(message); });
    }
    void TearDown() override {
        server.Stop();
        Utils::Helper::SetUnixTimeSource(nullptr);
        Utils::Log::SetSink(nullptr);
        Utils::Log::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }

    // Starts the server (fault options in extraArgs); fails the test when it cannot.
    void StartServer(std::vector<std::string> extraArgs = {}) {
        CloudDevProcess::Options options;
        options.dir = dir / "server";
        options.extraArgs = std::move(extraArgs);
        std::string error;
        ASSERT_TRUE(server.Start(options, error)) << error;
    }

    // Points settings at the server with its credentials and certificate.
    void Configure(Utils::Settings& settings) const {
        settings.Set("cloud.saveHost", server.GetBaseUrl());
        settings.Set("cloud.emailHost", server.GetBaseUrl());
        settings.Set("cloud.user", CloudDevProcess::USER);
        settings.Set("cloud.password", CloudDevProcess::PASSWORD);
        settings.Set("cloud.registrationSalt", CloudDevProcess::SALT);
        settings.Set("cloud.caFile", server.GetCertificate().certFile.string());
    }

    // Runs Update() of the managers, one "frame" per millisecond, until
    // isDone holds: at most 20000 rounds and 15 s. Records the longest frame.
    bool Pump(const std::vector<Data::WebReqManager*>& managers, const std::function<bool()>& isDone,
              double maxSeconds = 15) {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < 20000; ++round) {
            if (isDone()) return true;
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > maxSeconds) break;
            const auto frameStart = std::chrono::steady_clock::now();
            for (Data::WebReqManager* m : managers) m->Update();
            longestFrameSeconds =
                std::max(longestFrameSeconds,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return isDone();
    }
    bool Pump(Data::WebReqManager& manager, const std::function<bool()>& isDone, double maxSeconds = 15) {
        return Pump(std::vector<Data::WebReqManager*>{&manager}, isDone, maxSeconds);
    }

    // The secrets the settings hold, as a test greps for them.
    std::vector<std::string> Secrets() const {
        return {CloudDevProcess::PASSWORD, CloudDevProcess::SALT, CloudDevProcess::USER,
                "127.0.0.1:" + std::to_string(server.GetPort()),
                Data::WebReqManager::Base64(std::string(CloudDevProcess::USER) + ":" + CloudDevProcess::PASSWORD)};
    }
    void ExpectNoSecretIn(const std::string& text, const std::string& where) const {
        for (const std::string& secret : Secrets())
            EXPECT_EQ(text.find(secret), std::string::npos) << "a secret appears in " << where;
    }
    void ExpectNoSecretInLogs() const {
        for (const std::string& line : logs) ExpectNoSecretIn(line, "the log line: " + line);
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : logs)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir;
    CloudDevProcess server;
    std::vector<std::string> logs;
    double longestFrameSeconds = 0;
};

}  // namespace Vandelorp::Testing

// The temporary folder of one test: under the system's temporary folder,
// named after a prefix, the process and the running test, so tests running in
// parallel processes never share one. Made anew and empty (or, with
// isCreated false, only cleared away, for a test that makes it itself); the
// test removes it when done.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace Vandelorp::Testing {

inline std::filesystem::path FreshTempDir(std::string_view prefix, bool isCreated = true) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(prefix) + std::to_string(::getpid()) + "_" + (test ? test->name() : "outside");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    if (isCreated) std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace Vandelorp::Testing

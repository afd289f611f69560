// The one reader of outside files, the atomic replace, the in-place write and
// the data folder's lock.
#include "engine/file_access.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "harness/file_writes_fail.h"
#include "harness/temp_dir.h"

using namespace Vandelorp::Engine;
namespace fs = std::filesystem;

namespace {

class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override { dir = Vandelorp::Testing::FreshTempDir("vandelorp_file_access_"); }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the full path. The stream is a temporary that is destroyed at the end of its
    // statement, so the text is flushed and the file closed before the caller gets the path.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    // Reads through a plain stream rather than the code under test, so the two can be compared.
    static std::string Text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

}  // namespace

TEST_F(FileAccessTest, OnlyRegularFilesWithinTheLimitAreRead) {
    struct Case {
        const char* name;
        // Run only when the loop reaches its case, so each file, link or FIFO is made just before
        // it is read.
        std::function<std::string()> make;  // the path to read
        FileLinks links;
        FileReadStatus expected;
    };
    // The limit passed below is 10 bytes: "1234567890" just fits, and "12345678901" with its 11 is
    // refused.
    const Case cases[] = {
        {"a file", [&] { return Write("a", "12345"); }, FileLinks::FOLLOW, FileReadStatus::OK},
        {"exactly the limit", [&] { return Write("b", "1234567890"); }, FileLinks::FOLLOW, FileReadStatus::OK},
        {"one byte past the limit", [&] { return Write("c", "12345678901"); }, FileLinks::FOLLOW,
         FileReadStatus::TOO_LARGE},
        {"missing", [&] { return (dir / "none").string(); }, FileLinks::FOLLOW, FileReadStatus::MISSING},
        {"in a missing folder", [&] { return (dir / "none" / "x").string(); }, FileLinks::FOLLOW,
         FileReadStatus::MISSING},
        {"a folder", [&] { return dir.string(); }, FileLinks::FOLLOW, FileReadStatus::NOT_A_FILE},
        {"a FIFO without a writer",
         [&] {
             // A plain blocking open of a FIFO for reading waits for a writer, so a reader that
             // did not guard against that would hang here instead of failing.
             EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
             return (dir / "fifo").string();
         },
         FileLinks::FOLLOW, FileReadStatus::NOT_A_FILE},
        {"a device without end", [] { return std::string("/dev/zero"); }, FileLinks::FOLLOW,
         FileReadStatus::NOT_A_FILE},
        {"a link to a file, followed",
         [&] {
             fs::create_symlink(Write("target", "12345"), dir / "link1");
             return (dir / "link1").string();
         },
         FileLinks::FOLLOW, FileReadStatus::OK},
        {"a link to a file, refused",
         [&] {
             fs::create_symlink(Write("target2", "12345"), dir / "link2");
             return (dir / "link2").string();
         },
         FileLinks::REFUSE, FileReadStatus::NOT_A_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        const FileReadResult read = ReadRegularFile(path, 10, c.links);
        EXPECT_EQ(read.status, c.expected) << read.error;
        if (c.expected == FileReadStatus::OK) {
            EXPECT_EQ(read.bytes, Text(path));
        } else {
            // A refused read hands back no bytes at all, not the first 10 of a file that is too
            // long, and its error names the path.
            EXPECT_TRUE(read.bytes.empty());
            EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
        }
    }
}

TEST_F(FileAccessTest, AReplacedFileIsSwappedWholeAndALinkInItsPlaceIsNotFollowed) {
    const std::string victim = Write("victim", "someone else's");
    // The link stands where the list is to be written. Writing through it would change the victim;
    // the replace has to put a new file in place of the link itself.
    fs::create_symlink(victim, dir / "list.json");
    std::string error;
    ASSERT_TRUE(ReplaceFileAtomically((dir / "list.json").string(), "[1,2]", error)) << error;
    EXPECT_EQ(Text(victim), "someone else's");
    // symlink_status looks at the entry itself; a plain status would follow a link left there and
    // report the victim as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "list.json")));
    EXPECT_EQ(Text(dir / "list.json"), "[1,2]");
    {
        Vandelorp::Testing::FileWritesFail failing;
        // If the failure could not be set up, the check below would prove nothing, so the test
        // stops here.
        ASSERT_TRUE(failing.IsActive());
        EXPECT_FALSE(ReplaceFileAtomically((dir / "list.json").string(), "[3]", error));
    }
    EXPECT_EQ(Text(dir / "list.json"), "[1,2]") << "a failed replace leaves the old file";
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
    // The two are the victim and list.json, counted after one replace that worked and one that
    // failed.
    EXPECT_EQ(files, 2) << "no work file is left behind";
}

TEST_F(FileAccessTest, AWriteInPlaceThatFailsSaysSoAndLeavesNoPartialFile) {
    std::string error;
    // On Linux every write to /dev/full fails for want of space, so this error comes from the
    // write and not from the open.
    EXPECT_FALSE(WriteFileInPlace("/dev/full", "picture", error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    const fs::path file = dir / "out.png";
    {
        Vandelorp::Testing::FileWritesFail failing;
        ASSERT_TRUE(failing.IsActive());
        EXPECT_FALSE(WriteFileInPlace(file.string(), "picture", error));
    }
    // The failing scope has ended by now, so the same path can be written for real just below.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(WriteFileInPlace(file.string(), "picture", error)) << error;
    EXPECT_EQ(Text(file), "picture");
}

// One holder at a time; the lock file is only read by a copy that finds the
// folder locked; the system frees the lock of a process that ends.
TEST_F(FileAccessTest, TheFolderLockHasOneHolderAndDiesWithIt) {
    std::string error;
    FolderLock first;
    ASSERT_EQ(first.Acquire(dir.string(), error), FolderLock::Result::ACQUIRED) << error;
    const fs::path lockFile = dir / FolderLock::FILE_NAME;
    struct stat before {};
    // Taken while the first lock is held and before the second tries, to show that a refused
    // attempt leaves the file as it was.
    ASSERT_EQ(::stat(lockFile.c_str(), &before), 0);
    FolderLock second;
    EXPECT_EQ(second.Acquire(dir.string(), error), FolderLock::Result::HELD_ELSEWHERE);
    struct stat after {};
    ASSERT_EQ(::stat(lockFile.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, 0);
    // Both parts of the time are compared, since a rewrite that left the size at 0 would still
    // show in the modification time.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    first.Release();
    EXPECT_EQ(second.Acquire(dir.string(), error), FolderLock::Result::ACQUIRED) << error;
    second.Release();

    // A process that holds the lock and is killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child takes the lock and reports through the pipe whether it got it, because a failed
    // expectation in the child would not reach the parent's test result. Both earlier locks are
    // released before the fork, so the folder is free for it.
    const pid_t child = ::fork();
    if (child == 0) {
        FolderLock held;
        std::string why;
        const char state = held.Acquire(dir.string(), why) == FolderLock::Result::ACQUIRED ? 'y' : 'n';
        (void)!::write(ready[1], &state, 1);
        ::pause();
        // Leaves without running the exit handlers and stream flushes the child copied from the
        // test process.
        _exit(0);
    }
    char state = 0;
    // Blocks until the child has reported, so the third lock cannot try before the child holds its
    // own.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');
    FolderLock third;
    EXPECT_EQ(third.Acquire(dir.string(), error), FolderLock::Result::HELD_ELSEWHERE);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been killed and waited for, so it is truly gone. It never called Release; the
    // lock is free only because the system dropped it.
    EXPECT_EQ(third.Acquire(dir.string(), error), FolderLock::Result::ACQUIRED) << error;
    ::close(ready[0]);
    ::close(ready[1]);
}

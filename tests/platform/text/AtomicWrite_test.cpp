#include "platform/text/AtomicWrite.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace rowquill;

class AtomicWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("rowquill-atomic-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicWriteTest, WritesAndReplacesWithoutLeavingTemporaryFiles) {
    const std::string path = (dir / "page.html").string();
    std::string error, bytes;
    ASSERT_TRUE(writeFileAtomically(path, "first", error)) << error;
    ASSERT_TRUE(writeFileAtomically(path, "second\r\n", error)) << error;
    ASSERT_TRUE(readWholeFile(path, bytes, error));
    EXPECT_EQ(bytes, "second\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicWriteTest, FailureLeavesTargetUntouchedAndReportsIt) {
    std::string error;
    EXPECT_FALSE(writeFileAtomically((dir / "missing" / "page.html").string(), "x", error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    std::string bytes;
    EXPECT_FALSE(readWholeFile((dir / "nope.html").string(), bytes, error));
    EXPECT_FALSE(readWholeFile(dir.string(), bytes, error));
}

// Sizes around the first read's room and the doubling after it, around the size from which a
// file is read in two halves at once, and a file that reports no size, come back whole.
TEST_F(AtomicWriteTest, ReadsWholeFilesOfAnySize) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097},
          std::size_t{300001}, std::size_t{4} << 20, (std::size_t{4} << 20) + 1,
          (std::size_t{5} << 20) + 7}) {
        std::string text(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + i % 23);
        const std::string path = (dir / "sized.html").string();
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path, text, error)) << error;
        std::string bytes = "left over";
        ASSERT_TRUE(readWholeFile(path, bytes, error)) << error;
        EXPECT_EQ(bytes.size(), size);
        EXPECT_TRUE(bytes == text) << "size " << size;
    }
    // From a descriptor's current offset on, in two halves, leaving the offset at the end.
    {
        std::string text(std::size_t{6} << 20, 'x');
        for (std::size_t i = 0; i < text.size(); i += 4099)
            text[i] = static_cast<char>('A' + i % 26);
        const std::string path = (dir / "offset.html").string();
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path, text, error)) << error;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, 5, SEEK_SET), 5);
        std::string bytes;
        EXPECT_TRUE(readWholeDescriptor(fd, bytes).ok());
        EXPECT_TRUE(bytes == text.substr(5)) << bytes.size();
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(text.size()));
        ::close(fd);
    }
    std::string bytes;
    std::string error;
    // Several pages long, read by doubling the room.
    ASSERT_TRUE(readWholeFile("/proc/self/smaps", bytes, error)) << error;
    EXPECT_GT(bytes.size(), 8192u);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');
}

// A writer killed (SIGKILL) in the middle of a write leaves the file as it was and no temporary
// file beside it.
TEST_F(AtomicWriteTest, KilledWriteLeavesNothingBehind) {
    const std::string path = (dir / "page.html").string();
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "original", error)) << error;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        std::string ignored;
        writeFileAtomically(
            path,
            [&](const ByteSink& sink) {
                sink(std::string(1 << 20, 'x'));
                (void)!::write(ready[1], "w", 1);
                for (;;)
                    ::pause();
            },
            ignored);
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, "original");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A replaced file keeps its permission bits and, where the process may set them, its owner and
// group; a new file takes the umask.
TEST_F(AtomicWriteTest, ReplacedFilesKeepModeAndOwner) {
    const std::string path = (dir / "page.html").string();
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "first", error)) << error;
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    }
    ASSERT_TRUE(writeFileAtomically(path, "second", error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }

    const mode_t old = ::umask(077);
    const std::string fresh = (dir / "fresh.html").string();
    const bool written = writeFileAtomically(fresh, "new", error);
    ::umask(old);
    ASSERT_TRUE(written) << error;
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A file nobody may write is refused only when its bytes would change.
TEST_F(AtomicWriteTest, ReadOnlyFilesAreRefusedOnlyWhenTheyWouldChange) {
    const std::string path = (dir / "page.html").string();
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "same", error)) << error;
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    AtomicWriteOptions options;
    options.refuseReadOnly = true;
    options.expected = stampOfPath(path);
    options.current = std::string_view("same");
    const auto write = [&](std::string_view bytes) {
        return writeFileAtomically(
            path, [&](const ByteSink& sink) { sink(bytes); }, options);
    };
    const FileResult same = write("same");
    EXPECT_TRUE(same.ok());
    EXPECT_TRUE(same.unchanged);
    EXPECT_EQ(write("other").failure, FileFailure::ReadOnly);
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, "same");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A page with two names: every name shows the new bytes, the file stays the one both names lead
// to, nothing is left beside it, and the check that the file is still the one read holds.
TEST_F(AtomicWriteTest, HardLinkedFilesAreRewrittenUnderEveryName) {
    const std::string path = (dir / "a.html").string();
    const std::string other = (dir / "b.html").string();
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "old bytes, longer than the new", error)) << error;
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const FileStamp before = stampOfPath(path);
    AtomicWriteOptions options;
    options.expected = before;
    options.refuseReadOnly = true;
    const auto write = [&](std::string_view bytes) {
        return writeFileAtomically(
            path, [&](const ByteSink& sink) { sink(bytes); }, options);
    };
    const FileResult r = write("new");
    ASSERT_TRUE(r.ok()) << r.systemError;
    EXPECT_EQ(r.stamp, stampOfPath(other));
    EXPECT_EQ(r.stamp.inode, before.inode);
    for (const std::string& name : {path, other}) {
        std::string bytes;
        ASSERT_TRUE(readWholeFile(name, bytes, error)) << error;
        EXPECT_EQ(bytes, "new") << name;
    }
    struct stat st {};
    ASSERT_EQ(::stat(other.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

    // Another program writes through the other name: nothing is written over its bytes.
    options.expected = r.stamp;
    ASSERT_TRUE(writeFileAtomically(other, "theirs", error)) << error;
    EXPECT_EQ(write("mine").failure, FileFailure::Changed);
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, "theirs");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

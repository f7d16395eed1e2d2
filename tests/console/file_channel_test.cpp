#include "console/file_channel.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/dos_error.h"
#include "common/system.h"
#include "console/console.h"
#include "console/runtime_error.h"

namespace luma::console {
namespace {

// A file-size limit while it lives, with SIGXFSZ ignored, so that a write
// past the limit fails as on a full disk.
class FileSizeLimit {
  public:
    // The limit holds for the whole process, so other files written while it lives are bound by it
    // too.
    explicit FileSizeLimit(rlim_t bytes) {
        // The default action of SIGXFSZ ends the process; ignored, the write returns an error the
        // channel can see.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Only the soft limit is lowered. The hard limit stays, since an unprivileged process
        // could not raise it again afterwards.
        const rlimit limit{bytes, saved_.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // The limit is lifted before the signal gets its default action back, so no write can meet
    // both the limit and the deadly signal.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
};

class FileChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/lcXXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/LUMALST.OUT";
    }
    // Runs after failed tests as well. The file goes first because rmdir removes only an empty
    // directory; where no file was made, unlink just fails.
    void TearDown() override {
        ::unlink(path_.c_str());
        ::rmdir(dir_.c_str());
    }
    std::string Contents() const {
        // Binary mode, so that the CR LF pairs are compared as they were written.
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
    std::string path_;
};

TEST_F(FileChannelTest, ConsoleChannelWritesPlainBytesWithCrLf) {
    Console out;
    out.StartHeadless(25);
    ASSERT_EQ(out.BindToFile(path_), luma::DosError::none);
    EXPECT_TRUE(out.BoundToFile());
    out.SetAttribute(0x1E);
    out.Write("Path = C:\\");
    out.SetAttribute(0x8C);
    out.Write("\xC4\xC2\xB3\x1b\x82");
    out.LineEnd();
    out.LineEnd();
    out.CloseFile();
    EXPECT_FALSE(out.BoundToFile());
    EXPECT_EQ(Contents(), "Path = C:\\\xC4\xC2\xB3\x1b\x82\r\n\r\n");
    // The screen saw none of it.
    EXPECT_EQ(out.Model().RowText(24), std::string(80, ' '));
}

TEST_F(FileChannelTest, CreatesThenAppendsAndNeverEmpties) {
    FileChannel f;
    ASSERT_EQ(f.Open(path_), luma::DosError::none);
    f.Write("one");
    f.LineEnd();
    ASSERT_TRUE(f.Close());
    ASSERT_EQ(f.Open(path_), luma::DosError::none);
    f.Write("two");
    f.LineEnd();
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(Contents(), "one\r\ntwo\r\n");
}

// Only a regular file is written: the open neither follows a link nor waits
// for a FIFO's reader, and leaves everything else as it found it.
TEST_F(FileChannelTest, AnythingButARegularFileIsAccessDenied) {
    const std::string target = dir_ + "/TARGET";
    struct Case {
        const char* what;
        std::function<bool()> make;
        luma::DosError code;
    } cases[] = {
        {"missing directory", [] { return true; }, luma::DosError::pathNotFound},
        {"directory", [&] { return ::mkdir(path_.c_str(), 0755) == 0; },
         luma::DosError::accessDenied},
        {"FIFO", [&] { return ::mkfifo(path_.c_str(), 0644) == 0; }, luma::DosError::accessDenied},
        {"dangling link", [&] { return ::symlink(target.c_str(), path_.c_str()) == 0; },
         luma::DosError::accessDenied},
        {"link to a file",
         [&] {
             std::ofstream(target) << "keep";
             return ::symlink(target.c_str(), path_.c_str()) == 0;
         },
         luma::DosError::accessDenied},
        {"socket",
         [&] {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
             const bool bound =
                 ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(s);
             return bound;
         },
         luma::DosError::accessDenied},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.make()) << c.what;
        const std::string path =
            std::string(c.what) == "missing directory" ? dir_ + "/missing/LUMALST.OUT" : path_;
        FileChannel f;
        EXPECT_EQ(f.Open(path), c.code) << c.what;
        EXPECT_FALSE(f.IsOpen()) << c.what;
        // A dangling link's target is not created; a linked file keeps its text.
        std::ifstream kept(target, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(kept), {}};
        EXPECT_EQ(kept.is_open() ? text : "none",
                  std::string(c.what) == "link to a file" ? "keep" : "none")
            << c.what;
        ::unlink(target.c_str());
        ::unlink(path_.c_str());
        ::rmdir(path_.c_str());
    }
    EXPECT_EQ(::access(target.c_str(), F_OK), -1);
}

// A regular file that DOS would not write to is refused whoever runs the
// lister, root too: a read-only one, a hard link, another user's. What
// was there stays as it was.
TEST_F(FileChannelTest, WhatDosWouldRefuseIsAccessDeniedForEveryone) {
    const std::string other = dir_ + "/OTHER";
    struct Case {
        const char* what;
        bool asRootOnly; // only root can give a file away
        std::function<bool()> make;
    } cases[] = {
        {"read-only to its owner", false,
         [&] {
             std::ofstream(path_) << "keep";
             return ::chmod(path_.c_str(), 0444) == 0;
         }},
        {"a hard link", false,
         [&] {
             std::ofstream(other) << "keep";
             return ::link(other.c_str(), path_.c_str()) == 0;
         }},
        {"another user's", true,
         [&] {
             std::ofstream(path_) << "keep";
             return ::chown(path_.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const Case& c : cases) {
        if (c.asRootOnly && ::geteuid() != 0) continue;
        ASSERT_TRUE(c.make()) << c.what;
        FileChannel f;
        EXPECT_EQ(f.Open(path_), luma::DosError::accessDenied) << c.what;
        EXPECT_FALSE(f.IsOpen()) << c.what;
        EXPECT_EQ(Contents(), "keep") << c.what;
        ::unlink(path_.c_str());
        ::unlink(other.c_str());
    }
    // The user's own writable file is appended to, as ever.
    std::ofstream(path_) << "keep";
    FileChannel f;
    EXPECT_EQ(f.Open(path_), luma::DosError::none);
}

TEST(RuntimeErrorText, NamesNumberAndReason) {
    EXPECT_EQ(RuntimeErrorMessage(RuntimeError::diskWrite).View(),
              "Runtime error 101: disk write error");
    EXPECT_EQ(RuntimeErrorMessage(RuntimeError::outOfMemory).View(),
              "Runtime error 203: out of memory");
    EXPECT_EQ(RuntimeErrorMessage(RuntimeError::pathNotFound).View(),
              "Runtime error 3: path not found");
}

// Far past a file-size limit through the console: the output has failed,
// the end says 101, and nothing more reached the file.
TEST_F(FileChannelTest, AFailedWriteIsRunTimeError101AndNothingMoreIsWritten) {
    const FileSizeLimit limit(1000);
    Console out;
    ASSERT_EQ(out.BindToFile(path_), luma::DosError::none);
    for (int i = 0; i < 80000; ++i) out.Put('x');
    EXPECT_TRUE(out.Failed());
    EXPECT_FALSE(out.CloseFile());
    EXPECT_EQ(out.End(), RuntimeError::diskWrite);
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_LE(st.st_size, 1000);
}

TEST_F(FileChannelTest, AChannelThatFailedWritesNoMore) {
    const FileSizeLimit limit(10);
    FileChannel f;
    ASSERT_EQ(f.Open(path_), luma::DosError::none);
    f.Write(std::string(100, 'a'));
    EXPECT_FALSE(f.Flush());
    f.Write("more");
    EXPECT_FALSE(f.Close());
    EXPECT_EQ(Contents(), std::string(10, 'a'));
}

TEST_F(FileChannelTest, AShortWriteOnAFullDiskFailsTheChannel) {
    FileChannel f;
    ASSERT_EQ(f.Open(path_), luma::DosError::none);
    // The disk fills up: the write takes 5 bytes, the next one finds no room.
    sys::FaultScope full{{sys::Call::write, 0, 0, 5}, {sys::Call::write, 0, ENOSPC}};
    f.Write("0123456789");
    EXPECT_FALSE(f.Flush());
    EXPECT_TRUE(f.Failed());
    EXPECT_FALSE(f.Close());
    EXPECT_EQ(Contents(), "01234");
}

// A redirect file bound again: the failure of the file before still ends the
// run with 101.
TEST_F(FileChannelTest, AFileThatFailedCountsAfterAnotherIsBound) {
    const std::string second = dir_ + "/SECOND.OUT";
    Console out;
    ASSERT_EQ(out.BindToFile(path_), luma::DosError::none);
    out.Write("lost");
    {
        sys::FaultScope full{{sys::Call::write, 0, ENOSPC}};
        EXPECT_FALSE(out.Flush());
    }
    ASSERT_EQ(out.BindToFile(second), luma::DosError::none);
    out.Write("kept");
    EXPECT_TRUE(out.Failed());
    EXPECT_EQ(out.End(), RuntimeError::diskWrite);
    ::unlink(second.c_str());
}

TEST_F(FileChannelTest, AnInterruptedWriteGoesOn) {
    FileChannel f;
    ASSERT_EQ(f.Open(path_), luma::DosError::none);
    sys::FaultScope interrupted{{sys::Call::write, 0, EINTR, 0, 3}};
    f.Write("all of it");
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(Contents(), "all of it");
}

TEST_F(FileChannelTest, OpenFailuresOfTheHostGiveTheirDosErrors) {
    FileChannel f;
    sys::FaultScope tooMany{{sys::Call::open, 0, EMFILE}};
    EXPECT_EQ(f.Open(path_), luma::DosError::tooManyOpenFiles);
    EXPECT_FALSE(f.IsOpen());
}

} // namespace
} // namespace luma::console

#include "console/file_channel.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/dos_error.h"
#include "common/system.h"
#include "console/console.h"
#include "console/runtime_error.h"

namespace luma::console {
namespace {

class FileChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/lcXXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/LUMALST.OUT";
    }
    void TearDown() override {
        ::unlink(path_.c_str());
        ::rmdir(dir_.c_str());
    }
    std::string Contents() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
    std::string path_;
};

TEST_F(FileChannelTest, ConsoleChannelWritesPlainBytesWithCrLf) {
    Console& out = TheConsole();
    out.StartHeadless(25);
    ASSERT_EQ(out.BindToFile(path_, false), 0);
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

TEST_F(FileChannelTest, CreateEmptiesAndAppendAdds) {
    FileChannel f;
    ASSERT_EQ(f.Open(path_, false), 0);
    f.Write("one");
    f.LineEnd();
    ASSERT_TRUE(f.Close());
    ASSERT_EQ(f.Open(path_, true), 0);
    f.Write("two");
    f.LineEnd();
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(Contents(), "one\r\ntwo\r\n");
    ASSERT_EQ(f.Open(path_, false), 0);
    f.Write("new");
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(Contents(), "new");
}

TEST_F(FileChannelTest, OpenFailuresGiveRunTimeErrors) {
    FileChannel f;
    EXPECT_EQ(f.Open(dir_ + "/missing/LUMALST.OUT", false), luma::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(f.Open(dir_ + "/ABSENT.OUT", true), luma::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(f.Open(dir_, false), luma::DOS_ACCESS_DENIED); // a directory
    EXPECT_FALSE(f.IsOpen());
}

TEST(RuntimeErrorText, NamesNumberAndReason) {
    EXPECT_EQ(RuntimeErrorMessage(101), "Runtime error 101: disk write error");
    EXPECT_EQ(RuntimeErrorMessage(203), "Runtime error 203: out of memory");
    EXPECT_EQ(RuntimeErrorMessage(3), "Runtime error 3: path not found");
}

// Writes far past a file-size limit through the console channel.
void WritePastTheLimit(const std::string& path) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Console& out = TheConsole();
    out.StartHeadless(25);
    if (out.BindToFile(path, false) != 0) std::_Exit(1);
    for (int i = 0; i < 20000; ++i) out.Put('x');
    out.CloseFile();
    std::_Exit(0); // not reached: the write failed
}

TEST_F(FileChannelTest, AFailedWriteIsRunTimeError101AndNothingMoreIsWritten) {
    EXPECT_EXIT(WritePastTheLimit(path_), ::testing::ExitedWithCode(101),
                "Runtime error 101: disk write error");
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_LE(st.st_size, 1000);
}

TEST_F(FileChannelTest, AChannelThatFailedWritesNoMore) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit{10, saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    FileChannel f;
    ASSERT_EQ(f.Open(path_, false), 0);
    f.Write(std::string(100, 'a'));
    EXPECT_FALSE(f.Flush());
    f.Write("more");
    EXPECT_FALSE(f.Close());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(Contents(), std::string(10, 'a'));
}

TEST_F(FileChannelTest, AShortWriteOnAFullDiskFailsTheChannel) {
    FileChannel f;
    ASSERT_EQ(f.Open(path_, false), 0);
    // The disk fills up: the write takes 5 bytes, the next one finds no room.
    sys::FaultScope full{{sys::Call::write, 0, 0, 5}, {sys::Call::write, 0, ENOSPC}};
    f.Write("0123456789");
    EXPECT_FALSE(f.Flush());
    EXPECT_TRUE(f.Failed());
    EXPECT_FALSE(f.Close());
    EXPECT_EQ(Contents(), "01234");
}

TEST_F(FileChannelTest, AnInterruptedWriteGoesOn) {
    FileChannel f;
    ASSERT_EQ(f.Open(path_, false), 0);
    sys::FaultScope interrupted{{sys::Call::write, 0, EINTR, 0, 3}};
    f.Write("all of it");
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(Contents(), "all of it");
}

TEST_F(FileChannelTest, OpenFailuresOfTheHostGiveTheirDosErrors) {
    FileChannel f;
    sys::FaultScope tooMany{{sys::Call::open, 0, EMFILE}};
    EXPECT_EQ(f.Open(path_, false), luma::DOS_TOO_MANY_OPEN_FILES);
    EXPECT_FALSE(f.IsOpen());
}

} // namespace
} // namespace luma::console

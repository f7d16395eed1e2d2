#include "common/system.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/dos_error.h"

namespace luma::sys {
namespace {

class SystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X characters, so this has to be an array that
        // can be written.
        char dir[] = "/tmp/lsXXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/DATA.BIN";
    }
    void TearDown() override {
        // The faults go first so that none is left for the next test. The file goes before the
        // directory, because rmdir removes only an empty one.
        ClearFaults();
        ::unlink(path_.c_str());
        ::rmdir(dir_.c_str());
    }
    FileDescriptor Create() {
        auto opened = Open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        EXPECT_TRUE(opened.Ok()) << opened.error;
        return std::move(opened.value);
    }
    std::string dir_, path_;
};

TEST_F(SystemTest, TheDescriptorIsClosedWhenItsOwnerGoes) {
    int raw = -1;
    {
        FileDescriptor file = Create();
        raw = file.Get();
        ASSERT_GE(raw, 0);
        FileDescriptor moved = std::move(file);
        // Reading the moved-from object is intended: it must have given up the descriptor, or both
        // owners would close it.
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(moved.Get(), raw);
        EXPECT_NE(::fcntl(raw, F_GETFD), -1);
        EXPECT_NE(::fcntl(raw, F_GETFD) & FD_CLOEXEC, 0);
    }
    // The number itself is asked about after both owners are gone. Nothing is opened in between
    // that could be given the same number.
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(SystemTest, FailuresCarryTheirErrno) {
    EXPECT_EQ(Open((dir_ + "/none").c_str(), O_RDONLY).error, ENOENT);
    EXPECT_EQ(FStat(-1).error, EBADF);
    EXPECT_EQ(ReadFile((dir_ + "/none").c_str()).error, ENOENT);
    EXPECT_EQ(WriteAll(-1, "x", 1).error, EBADF);
}

TEST_F(SystemTest, WritesAndReadsBackAtOffsets) {
    FileDescriptor file = Create();
    // Writing at offset 10 of an empty file leaves ten zero bytes in front, hence the size of 16.
    ASSERT_TRUE(PWriteAll(file.Get(), "abcdef", 6, 10).Ok());
    ASSERT_TRUE(FSync(file.Get()).Ok());
    EXPECT_EQ(FStat(file.Get()).value.st_size, 16);
    char buffer[8] = {};
    // Eight bytes are asked for at offset 12, but the file ends at 16, so four arrive.
    const auto got = PReadFull(file.Get(), buffer, sizeof buffer, 12);
    ASSERT_TRUE(got.Ok());
    EXPECT_EQ(std::string(buffer, got.value), "cdef"); // short only at the end
    EXPECT_EQ(ReadFile(path_.c_str()).value, std::string(10, '\0') + "abcdef");
    // A limit of 15 is below the size of 16, and the read fails instead of returning a shortened
    // text.
    EXPECT_EQ(ReadFile(path_.c_str(), 15).error, E2BIG);
}

// The wrappers resume where a system call stops short or is interrupted: the
// data arrives whole all the same.
TEST_F(SystemTest, ShortTransfersAndInterruptsAreResumed) {
    FileDescriptor file = Create();
    {
        // With an errno the fault fails the call; with 0 it cuts the transfer short.
        FaultScope faults{{Call::pwrite, 0, 0, 2, 2}, {Call::pwrite, 0, EINTR, 0, 1}};
        ASSERT_TRUE(PWriteAll(file.Get(), "0123456789", 10, 0).Ok());
    }
    {
        // pwrite does not move the file position, so this write starts at 0 and turns the first
        // two characters, 01, into ab.
        FaultScope faults{{Call::write, 0, EINTR, 0, 2}, {Call::write, 0, 0, 1, 3}};
        ASSERT_TRUE(WriteAll(file.Get(), "ab", 2).Ok()); // at the file position 0
    }
    {
        FaultScope faults{{Call::pread, 0, EINTR}, {Call::pread, 0, 0, 3, 2}};
        char buffer[10];
        const auto got = PReadFull(file.Get(), buffer, sizeof buffer, 0);
        ASSERT_TRUE(got.Ok());
        EXPECT_EQ(std::string(buffer, got.value), "ab23456789");
    }
    FaultScope faults{{Call::read, 1, EINTR, 0, 5}};
    EXPECT_EQ(ReadFile(path_.c_str()).value, "ab23456789");
}

TEST_F(SystemTest, AFaultStrikesOnlyTheChosenCall) {
    FileDescriptor file = Create();
    // The 1 lets the first pwrite through and the fault strikes the second.
    FaultScope full{{Call::pwrite, 1, ENOSPC}};
    EXPECT_TRUE(PWriteAll(file.Get(), "first", 5, 0).Ok());
    EXPECT_TRUE(FSync(file.Get()).Ok());
    EXPECT_EQ(PWriteAll(file.Get(), "second", 6, 5).error, ENOSPC);
    EXPECT_TRUE(PWriteAll(file.Get(), "third", 5, 5).Ok()); // spent after one strike
    // Nothing of the failed write may remain: "third" is one character shorter than "second" and
    // would leave its last d behind.
    EXPECT_EQ(ReadFile(path_.c_str()).value, "firstthird");
}

// The working directory comes whole however long its path: shorter than
// the first buffer, just at it, and longer than it (and than PATH_MAX)
// several times over. Made and entered one component at a time, as a path
// that long cannot be named whole.
TEST_F(SystemTest, TheWorkingDirectoryComesWholeAtAnyLength) {
    const Result<std::string> before = WorkingDirectory();
    ASSERT_TRUE(before.Ok());
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    std::string here = dir_;
    std::vector<std::string> made;
    for (const std::size_t length : {std::size_t{100}, std::size_t{255}, std::size_t{257},
                                     std::size_t{1000}, std::size_t{5000}}) {
        while (here.size() + 1 < length) {
            const std::string name(std::min<std::size_t>(200, length - here.size() - 1), 'd');
            ASSERT_EQ(::mkdir(name.c_str(), 0700), 0) << here.size();
            ASSERT_EQ(::chdir(name.c_str()), 0);
            made.push_back(name);
            here += '/' + name;
        }
        const Result<std::string> found = WorkingDirectory();
        EXPECT_TRUE(found.Ok()) << length;
        EXPECT_EQ(found.value, here) << length;
    }
    for (auto name = made.rbegin(); name != made.rend(); ++name) {
        ASSERT_EQ(::chdir(".."), 0);
        ::rmdir(name->c_str());
    }
    ASSERT_EQ(::chdir(before.value.c_str()), 0);
}

TEST_F(SystemTest, AWriteThatTakesNothingFails) {
    FileDescriptor file = Create();
    // A write that takes no bytes and gives no error would keep a loop that simply resumes going
    // for ever.
    FaultScope stuck{{Call::write, 0, 0, 0, -1}};
    EXPECT_EQ(WriteAll(file.Get(), "x", 1).error, EIO);
}

TEST(DosOpenError, MapsErrnoToDosErrors) {
    struct Case {
        int error;
        bool append;
        int dos;
    } cases[] = {{ENOENT, true, 2},  {ENOENT, false, 3}, {ENOTDIR, false, 3},
                 {EMFILE, false, 4}, {ENFILE, true, 4},  {EACCES, false, 5},
                 {EROFS, false, 5},  {EISDIR, true, 5},  {EPERM, false, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(DosErrorNumber(DosOpenError(c.error, c.append)), c.dos) << c.error;
}

// Mapping pages in before they are written: only whole pages inside the
// range, and what they hold stays as it was.
TEST(PopulateForWrite, MapsInTheWholePagesOfTheRangeAndKeepsTheirBytes) {
    // mincore reports one byte for each page, so the map of eight characters holds for pages of
    // 4096 bytes.
    constexpr std::size_t PAGE = 4096, PAGES = 8;
    void* region =
        ::mmap(nullptr, PAGES * PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(region, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(region);
    bytes[0] = 'A'; // page 0 is in, and holds something
    auto resident = [&] {
        unsigned char in[PAGES];
        EXPECT_EQ(::mincore(region, PAGES * PAGE, in), 0);
        std::string map;
        // Only the lowest bit of each byte from mincore is defined; the others are masked off.
        for (unsigned char page : in) map += (page & 1) ? '#' : '.';
        return map;
    };
    ASSERT_EQ(resident(), "#.......");
    // From the middle of page 0 to the middle of page 6: pages 1 to 5.
    const Status done = PopulateForWrite(bytes + PAGE / 2, 6 * PAGE);
    if (done.error == EINVAL) GTEST_SKIP() << "no MADV_POPULATE_WRITE (Linux 5.14 on)";
    ASSERT_TRUE(done.Ok()) << done.error;
    // The range runs from byte 2048 to 26624 and shrinks inward to 4096 and 24576. Page 0 was in
    // already, and page 6 stays out although the range reaches its middle.
    EXPECT_EQ(resident(), "######..");
    EXPECT_EQ(bytes[0], 'A');
    EXPECT_EQ(bytes[PAGE], 0);
    EXPECT_TRUE(PopulateForWrite(bytes + 10, 100).Ok()); // no whole page: nothing to do
    ::munmap(region, PAGES * PAGE);
}

// The count follows the calling thread's affinity, not the machine's size:
// a process held to one processor starts no status workers.
TEST(ProcessorsAvailable, CountsOnlyTheProcessorsTheThreadMayUse) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    const int allowed = CPU_COUNT(&all);
    int alone = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        if (::sched_setaffinity(0, sizeof one, &one) == 0) alone = ProcessorsAvailable();
    }).join();
    EXPECT_EQ(alone, 1);
    EXPECT_EQ(ProcessorsAvailable(), allowed);
}

} // namespace
} // namespace luma::sys

// Replacing a file whole: old or new, never half, and nothing left behind.
#include "common/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/lister/temp_dir.h"

using namespace luma;
namespace fs = std::filesystem;

namespace {

// Each test gets its own fixture object and so its own temporary folder. Injected faults are
// shared state outside the fixture, which is why TearDown clears them: one left over would hit the
// next test.
class FileReplace : public ::testing::Test {
  protected:
    void TearDown() override { sys::ClearFaults(); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Reads in binary so that line ends are compared as they stand. A file that cannot be opened
    // gives an empty text, not a failure.
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Truncates a file that is already there. The unnamed stream closes at the end of the
    // statement, so the bytes are in the file before the caller goes on.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The names in a folder, in order.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no fixed order, so they are sorted to compare with a
        // literal list. A temporary file left behind shows up as an extra name.
        std::sort(names.begin(), names.end());
        return names;
    }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        // Drops the file type and keeps the permission bits with set-user, set-group and sticky.
        return st.st_mode & 07777;
    }
    lister::testing::TempDirectory temp_;
    // Must stay declared after temp_, because members are initialised in order of declaration.
    const fs::path& dir_ = temp_.Path();
};

TEST_F(FileReplace, ReplacesTheTextAndKeepsTheMode) {
    const std::string path = Path("lumalst.conf");
    // The old text is the longer one, so that writing over it without cutting it would leave a
    // visible tail.
    Write(path, "old text, longer than the new\n");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(ReplaceFile(path, "new\n").Ok());
    EXPECT_EQ(Text(path), "new\n");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"lumalst.conf"});
}

TEST_F(FileReplace, CreatesTheFileAndItsMissingFolders) {
    const std::string path = Path("config/lumalister/lumalst.conf");
    // A fixed mask makes the modes below independent of the caller's. 022 takes nothing from 0600
    // or 0700. The old mask is back before the first assertion, which could leave the test early.
    const mode_t mask = ::umask(022);
    const sys::Status done = ReplaceFile(path, "showTotals=on\n", 0600, 0700);
    ::umask(mask);
    ASSERT_TRUE(done.Ok()) << done.call << ": " << done.error;
    EXPECT_EQ(Text(path), "showTotals=on\n");
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Mode(Path("config")), 0700u);
    EXPECT_EQ(Mode(Path("config/lumalister")), 0700u);
}

// A dotfile manager's link: the target takes the new text, the link stays.
TEST_F(FileReplace, FollowsSymbolicLinksToTheirTarget) {
    fs::create_directories(dir_ / "dotfiles/lumalister");
    fs::create_directories(dir_ / "config");
    const std::string target = Path("dotfiles/lumalister/lumalst.conf");
    Write(target, "old\n");
    ::chmod(target.c_str(), 0604);
    // Two links, the first relative to its folder.
    fs::create_symlink("../dotfiles/lumalister/lumalst.conf", dir_ / "config/hop");
    fs::create_symlink(dir_ / "config/hop", dir_ / "config/lumalst.conf");
    ASSERT_TRUE(ReplaceFile(Path("config/lumalst.conf"), "new\n").Ok());
    EXPECT_TRUE(fs::is_symlink(dir_ / "config/lumalst.conf"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "config/hop"));
    EXPECT_EQ(Text(target), "new\n");
    EXPECT_EQ(Mode(target), 0604u);
    // Both folders are listed, since a new file could be left beside the link as well as beside
    // the target.
    EXPECT_EQ(Names(dir_ / "dotfiles/lumalister"), std::vector<std::string>{"lumalst.conf"});
    EXPECT_EQ(Names(dir_ / "config"), (std::vector<std::string>{"hop", "lumalst.conf"}));

    // A link whose target is not there yet: the target is made.
    fs::create_symlink("made.conf", dir_ / "dangling");
    ASSERT_TRUE(ReplaceFile(Path("dangling"), "x\n").Ok());
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
    EXPECT_EQ(Text(Path("made.conf")), "x\n");
}

TEST_F(FileReplace, LinkLoopIsRefused) {
    fs::create_symlink("b", dir_ / "a");
    fs::create_symlink("a", dir_ / "b");
    const sys::Status done = ReplaceFile(Path("a"), "x\n");
    EXPECT_EQ(done.error, ELOOP);
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"a", "b"}));
}

// A failure at any step leaves the old file whole and no new file behind.
TEST_F(FileReplace, FailedStepLeavesTheOldFileWhole) {
    const std::string path = Path("lumalst.conf");
    const std::string old = "# kept\nshowTotals=on\n";
    // Fills the second fault of the cases that need only one.
    constexpr sys::Fault NONE{sys::Call::write, 0, 0, 0, 0};
    // The two faults are set together; the second matters where a write first gets through in part
    // and then fails with EIO. The expected name is that of the system call itself, so the chmod
    // fault is reported as fchmod.
    struct Case {
        const char* what;
        sys::Fault fault, then;
        const char* call;
    } cases[] = {
        {"write fails", {sys::Call::write, 0, ENOSPC}, NONE, "write"},
        {"write fails after a part",
         {sys::Call::write, 0, 0, 5},
         {sys::Call::write, 0, EIO},
         "write"},
        {"fsync fails", {sys::Call::fsync, 0, EIO}, NONE, "fsync"},
        {"rename fails", {sys::Call::rename, 0, EXDEV}, NONE, "rename"},
        {"mode cannot be kept", {sys::Call::chmod, 0, EPERM}, NONE, "fchmod"},
        {"new file cannot be made", {sys::Call::open, 0, EACCES}, NONE, "open"},
    };
    for (const Case& c : cases) {
        // Written afresh in each round, so a case that damaged the file cannot make the later ones
        // fail too.
        Write(path, old);
        sys::FaultScope faults{c.fault, c.then};
        const sys::Status done = ReplaceFile(path, "defaultSort=2\nreviewMode=on\n");
        sys::ClearFaults();
        EXPECT_FALSE(done.Ok()) << c.what;
        EXPECT_STREQ(done.call, c.call) << c.what;
        EXPECT_EQ(Text(path), old) << c.what;
        EXPECT_EQ(Names(dir_), std::vector<std::string>{"lumalst.conf"}) << c.what;
    }
}

TEST_F(FileReplace, FolderThatCannotBeMadeIsReported) {
    Write(Path("file"), "");
    // "file" is a regular file, so no folder can be made below it and the error comes from the
    // system without a fault.
    const sys::Status done = ReplaceFile(Path("file/sub/lumalst.conf"), "x\n");
    EXPECT_EQ(done.error, ENOTDIR);
    sys::FaultScope faults{{sys::Call::mkdir, 0, EACCES}};
    const sys::Status refused = ReplaceFile(Path("new/lumalst.conf"), "x\n");
    EXPECT_EQ(refused.error, EACCES);
    EXPECT_STREQ(refused.call, "mkdir");
    // Neither refusal may leave a folder "new" or any part of the text behind.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"file"});
}

} // namespace

// Runs of the built lister without a terminal (plain text on standard
// output), on copies whose settings block was changed in the file.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/block_file.h"
#include "common/settings_block.h"

using namespace luma;
using enum luma::DefaultsByte;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadFd(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

constexpr uid_t SAME_USER = static_cast<uid_t>(-1);

// The child exits with this when the kernel refuses the filter below.
constexpr int NO_SECCOMP = 95;

#if defined(__x86_64__)
#define THIS_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define THIS_ARCH AUDIT_ARCH_AARCH64
#endif

// From here on, reading any directory's entries kills the process with
// SIGSYS; false when the kernel would not take the filter.
bool ForbidDirectoryReads() {
#ifdef THIS_ARCH
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, THIS_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getdents64, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
    return false;
#endif
}

// In its own session, so that there is no controlling terminal; as `user`
// (with the same number for its group) when one is given; addressLimit, when
// not 0, caps the child's address space (bytes); noDirectoryReads kills it
// at its first read of a directory.
RunResult RunLister(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& cwd, uid_t user = SAME_USER,
                    rlim_t addressLimit = 0, bool noDirectoryReads = false) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        if (user != SAME_USER &&
            (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(96);
        if (chdir(cwd.c_str()) != 0) _exit(97);
        if (addressLimit != 0) {
            rlimit limit{addressLimit, addressLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (noDirectoryReads && !ForbidDirectoryReads()) _exit(NO_SECCOMP);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(98);
    }
    close(out[1]);
    close(err[1]);
    RunResult result;
    result.out = ReadFd(out[0]);
    result.err = ReadFd(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Standard output carries the code page 437 glyphs in UTF-8; the few the
// listing uses become one ASCII character each, so that columns line up.
std::string Narrow(std::string text) {
    const std::pair<const char*, char> glyphs[] = {
        {"\u2502", '|'}, {"\u25A0", '#'}, {"\u2500", '-'}, {"\u252C", '+'}, {"\u2534", '+'}};
    for (const auto& [utf8, ascii] : glyphs)
        for (std::size_t at; (at = text.find(utf8)) != std::string::npos;)
            text.replace(at, std::string_view(utf8).size(), 1, ascii);
    return text;
}

std::vector<std::string> Lines(const std::string& raw) {
    const std::string text = Narrow(raw);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

class ListerRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/lrXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        work_ = dir_ / "work";
        std::filesystem::create_directories(work_ / "SUB");
        std::ofstream(work_ / "B.TXT") << "bb";
        std::ofstream(work_ / "A.TXT") << "a";
        std::ofstream(work_ / ".secret") << "s";
        lister_ = (dir_ / "lumalst").string();
        std::filesystem::copy_file(LUMA_BIN_DIR "/lumalst", lister_);
        std::filesystem::permissions(lister_, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void SetBlock(const SettingsBlock& block) {
        const sys::Result<sys::FileDescriptor> file = sys::Open(lister_.c_str(), O_RDWR);
        ASSERT_TRUE(file.Ok());
        ASSERT_TRUE(WriteSettingsBlockAt(file.value.Get(), block).Ok());
    }
    std::filesystem::path dir_, work_;
    std::string lister_;
};

} // namespace

TEST_F(ListerRun, AllZeroBlockListsWithoutAMessage) {
    SetBlock(SettingsBlock{});
    const RunResult run = RunLister(lister_, {}, work_);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 6u) << run.out;
    EXPECT_EQ(lines[0].rfind("Path = ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("WORK\\*.*"), std::string::npos) << lines[0];
    // Four columns, name order with directories first, hidden files shown,
    // laid down the columns: ., .. | SUB, A.TXT | B.TXT | SECRET~1.
    EXPECT_EQ(lines[1], "-------------------+-------------------+-------------------+"
                        "-------------------");
    EXPECT_EQ(lines[2], ".            [DIR] |SUB          [DIR] |B        TXT      2|"
                        "SECRET~1          1");
    EXPECT_EQ(lines[3], "..           [DIR] |A        TXT      1|                   |");
    EXPECT_NE(run.out.find("6 Files"), std::string::npos) << run.out;
}

TEST_F(ListerRun, ShippedBlockHidesNothingAndSortsByName) {
    SettingsBlock block = ShippedSettings();
    block[showHidden] = 1;
    block[defaultColumns] = 3; // six columns
    SetBlock(block);
    const RunResult run = RunLister(lister_, {"/D"}, work_);
    EXPECT_EQ(run.exitCode, 0);
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 4u) << run.out;
    // Directories no longer first: A.TXT and B.TXT before SUB; no hidden file.
    EXPECT_EQ(lines[2], ".           |..          |A        TXT|B        TXT|SUB         |");
    EXPECT_NE(run.out.find("5 Files"), std::string::npos) << run.out;
}

TEST_F(ListerRun, HelpAndDriveReportEndTheRun) {
    const RunResult help = RunLister(lister_, {"/?", "/I"}, work_);
    EXPECT_EQ(help.exitCode, 0);
    const auto lines = Lines(help.out);
    ASSERT_EQ(lines.size(), 21u) << help.out;
    EXPECT_EQ(lines[0], "Lumalister 3.00");
    EXPECT_EQ(lines[18], "    /6 = 6 Columns (File)");
    EXPECT_EQ(lines[19], "    /X = Long names (File,Size,Date,Time,Attr,Name)");
    EXPECT_EQ(lines[20], "    --help  --version  --color=WHEN  --");

    const RunResult report = RunLister(lister_, {"/R", "/I", "/?"}, work_);
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_NE(report.out.find("Drive/Type             Drive Size"), std::string::npos);
    EXPECT_NE(report.out.find("\nC   "), std::string::npos) << report.out;
    EXPECT_FALSE(std::filesystem::exists(work_ / "LUMALST.OUT"));
}

// The help and the version line read no directory: not the working one, nor
// those above it, which only a listing's 8.3 names need. A listing under the
// same filter dies, so the filter does catch directory reads.
TEST_F(ListerRun, HelpAndVersionReadNoDirectory) {
    const auto run = [&](const std::vector<std::string>& args) {
        return RunLister(lister_, args, work_ / "SUB", SAME_USER, 0, true);
    };
    const RunResult listing = run({});
    if (listing.exitCode == NO_SECCOMP) GTEST_SKIP() << "the kernel took no system call filter";
    EXPECT_EQ(listing.exitCode, 128 + SIGSYS) << listing.out;

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/?"}, {"-h"}, {"--help"}, {"/S", "SUB", "/?"}}) {
        const RunResult help = run(args);
        EXPECT_EQ(help.exitCode, 0) << args.back() << help.err;
        EXPECT_EQ(Lines(help.out).size(), 21u) << args.back() << help.out;
    }
    const RunResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out.rfind("lumalst ", 0), 0u) << version.out;
}

// The time zone is read only by a run that shows dates or sorts on them: a
// listing in four or six columns, also of a directory named on the command
// line, never opens the zone file; two columns and a date sort do (which
// shows that an open would be seen).
TEST_F(ListerRun, OnlyARunThatUsesDatesReadsTheZoneFile) {
    const std::filesystem::path zone = dir_ / "ZONE";
    std::ofstream(zone) << "TZif, or not: any open of it counts";
    const char* previous = std::getenv("TZ");
    const std::string restore = previous != nullptr ? previous : "";
    std::string tz = ":";
    tz += zone.string();
    setenv("TZ", tz.c_str(), 1);
    const struct Case {
        std::vector<std::string> args;
        bool readsZone;
    } cases[] = {
        {{}, false},
        {{"/4"}, false},
        {{"/6", "SUB"}, false},
        {{"/S", "/4"}, false},
        {{"/T", "/N", "/4"}, false},
        {{"/R", "/4"}, false},
        {{"/2"}, true},
        {{"/T"}, true},
        {{"/2", "SUB"}, true},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown.append(a).append(" ");
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, zone.c_str(), IN_OPEN), 0);
        const RunResult run = RunLister(lister_, c.args, work_);
        EXPECT_EQ(run.exitCode, 0) << shown << run.err;
        char events[4096];
        const bool opened = read(watch, events, sizeof events) > 0;
        close(watch);
        EXPECT_EQ(opened, c.readsZone) << shown;
    }
    std::filesystem::remove(work_ / "LUMALST.OUT");
    if (previous != nullptr)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
}

TEST_F(ListerRun, RedirectWritesTheFileAndAppends) {
    const RunResult first = RunLister(lister_, {"/R", "*.TXT"}, work_);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, "");
    std::ifstream in(work_ / "LUMALST.OUT", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text.rfind("Path = ", 0), 0u);
    EXPECT_NE(text.find("A        TXT      1\xB3"
                        "B        TXT      2\xB3"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    const RunResult second = RunLister(lister_, {"/R", "*.TXT"}, work_);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(std::filesystem::file_size(work_ / "LUMALST.OUT"), 2 * text.size());
}

TEST_F(ListerRun, EmptyListing) {
    const RunResult run = RunLister(lister_, {"*.NONE"}, work_);
    EXPECT_EQ(run.exitCode, 0);
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[1], "No Files");
    EXPECT_EQ(lines[2].rfind("# 0 Files    # 0 Bytes    # ", 0), 0u) << lines[2];
}

// A lister its user may run but not read (mode 0711) finds its settings in
// its own loaded image: this copy's block, not zeros and not the file's
// (which cannot be opened).
TEST_F(ListerRun, AnExecuteOnlyCopyKeepsItsSettings) {
    if (geteuid() != 0) GTEST_SKIP() << "running the copy as another user needs the superuser";
    SettingsBlock block = ShippedSettings();
    block[defaultColumns] = 2; // three columns
    block.defaults[ByteOf(attributeFiller) + 1] = '.';
    SetBlock(block);
    namespace fs = std::filesystem;
    fs::permissions(lister_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    constexpr uid_t NOBODY = 65534;
    ASSERT_NE(access(lister_.c_str(), R_OK), -1); // the superuser may read it
    const RunResult run = RunLister(lister_, {"*.TXT"}, work_, NOBODY);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[2], "A        TXT      1  A...|B        TXT      2  A...|");
}

// Whatever little memory there is, a run either works or ends with run-time
// error 203 and its message: never a crash. Somewhere between too little to
// start and enough to list, the 203 shows.
TEST_F(ListerRun, LackOfMemoryIsRunTimeError203) {
    bool sawOutOfMemory = false;
    for (rlim_t limit = 1 << 21; limit < (rlim_t{64} << 20); limit += 1 << 18) {
        const RunResult r = RunLister(lister_, {}, work_, SAME_USER, limit);
        if (r.exitCode == 127) continue; // the loader could not even start it
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 203) << limit << ": " << r.exitCode << r.err;
        if (r.exitCode == 0) break;
        EXPECT_EQ(r.err, "Runtime error 203: out of memory\n") << limit;
        sawOutOfMemory = true;
    }
    EXPECT_TRUE(sawOutOfMemory);
}

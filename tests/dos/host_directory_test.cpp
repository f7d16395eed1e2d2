// The directory reader with its status reads spread over threads must give
// exactly what a one-thread read gives: the same entries, in the same
// (directory) order, with the same names, aliases, attributes, sizes and
// dates, whatever the names, whatever vanishes meanwhile.
#include "dos/host_directory.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "common/system.h"

#include "dos/attributes.h"
#include "dos/cp437.h"
#include "dos/entry_status.h"
#include "dos/short_name.h"
#include "tests/dos/temp_dir.h"

namespace luma::dos {
namespace {

using testing::TempDir;

// Everything a read hands on, one line an entry, in the read's order.
std::vector<std::string> Snapshot(const HostDirectory& read) {
    std::vector<std::string> lines;
    for (const HostEntry& e : read.entries) {
        std::ostringstream line;
        // The attribute is cast to int because a byte-sized integer would be streamed as a
        // character, which would make mismatches unreadable in a failure message.
        line << e.hostName << '|' << e.foldedName << '|' << e.shortName.View() << '|'
             << int(e.attribute) << '|' << e.dateTime << '|' << e.size;
        lines.push_back(line.str());
    }
    return lines;
}

// TZ's zone, loaded once for all the tests.
ZoneSource& TestZone() {
    // A function-local static is built on the first call and lives until the program ends, so
    // every EntryDetail that gets this reference can keep using it.
    static ZoneSource zone;
    return zone;
}

// Every read through this helper also asks for the dot entries, which land in self and parent
// rather than among the entries. A worker count of 0 leaves the choice to the reader, and an empty
// afterDirectoryPass means nothing is run between the directory pass and the status reads.
HostDirectory Read(const std::string& dir, EntryDetail detail, int workers,
                   std::function<void()> afterDirectoryPass = {}) {
    StatusPlan plan;
    plan.workers = workers;
    plan.afterDirectoryPass = std::move(afterDirectoryPass);
    return ReadHostDirectory(dir, detail, DotEntries::describe, plan);
}

// The one-thread read of dir against reads on several threads (and on as
// many as the reader itself picks), in every detail.
void ExpectThreadsChangeNothing(const std::string& dir, std::size_t expectedEntries) {
    for (EntryDetail detail : {EntryDetail::Full(TestZone()), EntryDetail::NoDates(),
                               EntryDetail::NoDirectoryStatus(), EntryDetail::NamesOnly()}) {
        const HostDirectory alone = Read(dir, detail, 1);
        // The one-thread read is checked for error and entry count first. Without that, two reads
        // that both came back empty would compare equal and the test would pass without testing
        // anything. A failed ASSERT here leaves just this helper, not the calling test.
        ASSERT_EQ(alone.error, ReadError::none);
        ASSERT_EQ(alone.entries.size(), expectedEntries);
        const std::vector<std::string> expected = Snapshot(alone);
        for (int workers : {0, 2, 3, 8, 16}) {
            const HostDirectory spread = Read(dir, detail, workers);
            // The detail is named from its flags, and the order of the questions matters: a read
            // without status is settled first, then one with dates is the full one, and
            // directoryStatus tells the last two apart.
            EXPECT_EQ(Snapshot(spread), expected)
                << workers << " workers, detail "
                << (!detail.status           ? "names only"
                    : detail.dates           ? "full"
                    : detail.directoryStatus ? "no dates"
                                             : "no directory status");
        }
    }
}

// The number is not padded, so Numbered("F", 9, ".DAT") gives "F9.DAT" and Numbered("F", 10,
// ".DAT") gives "F10.DAT". Names of one series therefore differ in length as well as in digits.
std::string Numbered(const char* prefix, int i, const char* suffix) {
    std::string name = prefix;
    name += std::to_string(i);
    name += suffix;
    return name;
}

TEST(StatusWorkers, NoThreadsForSmallDirectoriesAndNoMoreThanTheProcessors) {
    struct Case {
        std::size_t entries;
        int processors;
        int workers;
    };
    // The rows sit on both sides of each limit: one entry below the threshold stays on one thread,
    // the threshold itself gives two, and a further ENTRIES_PER_WORKER gives three. The processor
    // count caps the result, but a count of 0 still yields one worker.
    const Case cases[] = {
        {0, 16, 1},
        {ENTRIES_BEFORE_THREADS - 1, 16, 1},
        {ENTRIES_BEFORE_THREADS, 16, 2},
        {ENTRIES_BEFORE_THREADS, 1, 1},
        {ENTRIES_BEFORE_THREADS + ENTRIES_PER_WORKER, 16, 3},
        {100000, 16, MOST_WORKERS},
        {100000, 3, 3},
        {100000, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusWorkers(c.entries, c.processors), c.workers)
            << c.entries << " entries, " << c.processors << " processors";
    }
    // This asks the machine the test runs on, so just a lower bound can be expected.
    EXPECT_GE(sys::ProcessorsAvailable(), 1);
    // With each entry's user.DOSATTRIB read too, an entry is two calls.
    const Case withAttributes[] = {
        {ENTRIES_BEFORE_THREADS / 2 - 1, 16, 1},
        {ENTRIES_BEFORE_THREADS / 2, 16, 2},
        {ENTRIES_BEFORE_THREADS / 2 + ENTRIES_PER_WORKER / 2, 16, 3},
        {2500, 16, MOST_WORKERS_WITH_ATTRIBUTES},
        {CALLS_OF_A_LARGE_DIRECTORY / 2 - 1, 16, MOST_WORKERS_WITH_ATTRIBUTES},
        {CALLS_OF_A_LARGE_DIRECTORY / 2, 16, MOST_WORKERS_LARGE_WITH_ATTRIBUTES},
        {100000, 16, MOST_WORKERS_LARGE_WITH_ATTRIBUTES},
        {100000, 6, 6},
        {100000, 0, 1},
    };
    // Passing true counts two calls for each entry, so the entry counts in this table are the call
    // limits halved. Reaching CALLS_OF_A_LARGE_DIRECTORY / 2 entries moves the cap from
    // MOST_WORKERS_WITH_ATTRIBUTES to the one for large directories, and the processor count still
    // limits both.
    for (const Case& c : withAttributes) {
        EXPECT_EQ(StatusWorkers(c.entries, c.processors, true), c.workers)
            << c.entries << " entries with attributes, " << c.processors << " processors";
    }
}

// The index serves as name and as size: file f123 holds 123 bytes. A status written to the wrong
// slot by some thread therefore shows up as a wrong size, which equal files would hide.
TEST(EntryStatuses, EverySlotFromItsOwnNameOnAnyNumberOfThreads) {
    TempDir dir;
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i) {
        names.push_back(Numbered("f", i, ""));
        // Every fifth name (4, 9, 14 and so on) is put in the list but not created, so its status
        // read finds nothing.
        if (i % 5 != 4) dir.File(names.back(), std::string(static_cast<std::size_t>(i), 'x'));
    }
    // 499 % 5 is 4, so f499 was not created above and the name is free for the link. Its target
    // does not exist either, which must be told apart from a name that is missing altogether.
    ASSERT_EQ(symlink("missing", (dir / "f499").c_str()), 0);
    const sys::Result<sys::FileDescriptor> opened = sys::Open(dir.path().c_str(), O_RDONLY);
    ASSERT_TRUE(opened.Ok());
    std::vector<const char*> asked;
    // The pointers lead into the strings held by names, so names must not be changed from here on.
    // Every seventh slot from 3 on is null, meaning that no status is wanted for it.
    for (std::size_t i = 0; i < names.size(); ++i)
        asked.push_back(i % 7 == 3 ? nullptr : names[i].c_str());

    for (int workers : {1, 2, 5, 12}) {
        // The results start afresh for each worker count, so a slot that a thread failed to fill
        // cannot pass on the value left by the round before.
        std::vector<EntryStatus> statuses(names.size());
        ReadEntryStatuses({opened.value.Get(), dir.path(), false}, asked, statuses, workers);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const EntryStatus& s = statuses[i];
            // The order of the branches matters because the cases overlap. Slot 24 is both null
            // (24 % 7 is 3) and never created (24 % 5 is 4), and not being asked wins. Slot 499
            // likewise has to be taken before the test for missing files.
            if (asked[i] == nullptr) {
                EXPECT_EQ(s.state, EntryState::notAsked) << i;
            } else if (i == 499) {
                EXPECT_EQ(s.state, EntryState::brokenLink);
            } else if (i % 5 == 4) {
                EXPECT_EQ(s.state, EntryState::gone) << i;
            } else {
                // Size and mode mean something just for an entry that was found, so a wrong state
                // ends the test here. The state is also what tells the empty file f0 from a slot
                // left at size 0.
                ASSERT_EQ(s.state, EntryState::present) << i;
                EXPECT_EQ(s.size, static_cast<std::int64_t>(i)) << workers << " workers";
                EXPECT_TRUE(S_ISREG(s.mode));
            }
        }
    }
}

TEST(ParallelDirectoryRead, HostileNamesGiveTheSameTable) {
    TempDir dir;
    const std::vector<std::string> hostile = {
        "\n",
        "line\nbreak.txt",
        "\x1b[2J\x1b[31mred",
        "bell\a.txt",
        "\xff\xfe invalid",
        "\xc3",
        " leading blank",
        "trailing blank ",
        ".hidden",
        "..double",
        "...",
        "a.b.c.d",
        "x;y=z[1],+.txt",
        "star*quest?.t*t",
        "back\\slash",
        "école.txt",
        "ÉCOLE.TXT",
        "日本語のファイル名.txt",
        "Readme",
        "README",
        "readme",
        std::string(255, 'L'),
        std::string(254, 'e') + ".",
        "-dash",
        "%percent%",
        "'quote\"",
        "tab\there",
    };
    // The count expected below needs a file system that tells case apart, so that Readme, README
    // and readme are three entries, and that accepts names which are not valid UTF-8.
    for (const std::string& name : hostile) dir.File(name);
    // Many long names with one stem: aliases numbered past 9 and 99.
    for (int i = 0; i < 150; ++i) dir.File(Numbered("Long shared stem ", i, ".document"));
    // Programs without an extension of their own, plain and long.
    for (int i = 0; i < 40; ++i) dir.File(Numbered("tool", i, ""), "#!", i % 2 ? 0755 : 0644);
    dir.Dir("Sub Folder");
    dir.Dir("\x1b]0;title\a");
    // The last 2 are the directories just made. The entries "." and ".." are not part of the
    // count.
    ExpectThreadsChangeNothing(dir.path(), hostile.size() + 150 + 40 + 2);
}

TEST(ParallelDirectoryRead, UnreadableAndOddEntriesGiveTheSameTable) {
    TempDir dir;
    for (int i = 0; i < 300; ++i) dir.File(Numbered("PLAIN", i, ".DAT"), "data", 0644);
    dir.File("NOACCESS.TXT", "secret", 0000);
    dir.File("READONLY.TXT", "r", 0444);
    dir.Dir("LOCKED");
    // The inner file has to be made before the chmod below, since an ordinary user can create
    // nothing in a directory of mode 0000.
    dir.File("LOCKED/INSIDE.TXT");
    ASSERT_EQ(chmod((dir / "LOCKED").c_str(), 0000), 0);
    // The two links point at each other, so following either one never reaches a file and fails,
    // although both names are in the directory.
    ASSERT_EQ(symlink("LOOP2", (dir / "LOOP1").c_str()), 0);
    ASSERT_EQ(symlink("LOOP1", (dir / "LOOP2").c_str()), 0);
    ASSERT_EQ(symlink("NOWHERE", (dir / "DANGLING").c_str()), 0);
    // Resolving this link means searching LOCKED, which is refused to an ordinary user but not to
    // root. The outcome depends on who runs the test, but it must be the same for each worker
    // count.
    ASSERT_EQ(symlink("LOCKED/INSIDE.TXT", (dir / "THROUGH").c_str()), 0);
    ASSERT_EQ(symlink("LOCKED", (dir / "TODIR").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "PIPE").c_str(), 0644), 0);
    // The sum is 300 plain files, NOACCESS.TXT and READONLY.TXT, the directory LOCKED, and six
    // more: LOOP1, LOOP2, DANGLING, THROUGH, TODIR and PIPE. INSIDE.TXT is not counted, as the
    // read does not descend.
    ExpectThreadsChangeNothing(dir.path(), 300 + 2 + 1 + 6);
    // The loops and the dangling link are there, as system entries.
    const HostDirectory read = Read(dir.path(), EntryDetail::Full(TestZone()), 4);
    int system = 0;
    for (const HostEntry& e : read.entries) system += (e.attribute & ATTR_SYSTEM) != 0;
    EXPECT_GE(system, 4); // LOOP1, LOOP2, DANGLING, PIPE (THROUGH too when not root)
}

TEST(ParallelDirectoryRead, EntriesDeletedDuringTheReadAreLeftOutInOrder) {
    for (int workers : {1, 2, 4, 8}) {
        TempDir dir;
        std::set<std::string> deleted;
        for (int i = 0; i < 2000; ++i) {
            const std::string name =
                i % 10 == 9 ? Numbered("Some long name ", i, ".text") : Numbered("F", i, ".DAT");
            dir.File(name);
            // Every third file goes, 667 of 2000. Some of them have long names, such as number 9,
            // so the aliases of the remaining long names must come out as if those files had never
            // been there.
            if (i % 3 == 0) deleted.insert(name);
        }
        // The callback deletes the files once the names have been collected but before their
        // statuses are read, so the reader holds names that no longer exist. Its ASSERT leaves
        // just the lambda, but a failed unlink would also upset the count checked next.
        const HostDirectory whileDeleting =
            Read(dir.path(), EntryDetail::Full(TestZone()), workers, [&] {
                for (const std::string& name : deleted) ASSERT_EQ(unlink((dir / name).c_str()), 0);
            });
        // 2000 less 667 leaves 1333 entries.
        ASSERT_EQ(whileDeleting.entries.size(), 2000 - deleted.size());
        for (const HostEntry& e : whileDeleting.entries)
            EXPECT_EQ(deleted.count(std::string(e.hostName)), 0u) << e.hostName;
        // What a read of the directory as it is now gives, aliases included.
        EXPECT_EQ(Snapshot(whileDeleting),
                  Snapshot(Read(dir.path(), EntryDetail::Full(TestZone()), 1)))
            << workers << " workers";
    }
}

TEST(ParallelDirectoryRead, TwentyThousandEntriesGiveTheSameTable) {
    TempDir dir;
    for (int i = 0; i < 20000; ++i) {
        // The test for 19 comes first because such a number also satisfies i % 10 == 9. The result
        // is 1000 directories, 1000 files with long names and 18000 with short ones, whose sizes
        // run from 0 to 96 so that swapped statuses would show.
        if (i % 20 == 19)
            dir.Dir(Numbered("Folder ", i, ""));
        else if (i % 10 == 9)
            dir.File(Numbered("Quite a long name ", i, ".markdown"));
        else
            dir.File(Numbered("F", i, ".TXT"), std::string(static_cast<std::size_t>(i % 97), 'x'));
    }
    ExpectThreadsChangeNothing(dir.path(), 20000);
}

TEST(ParallelDirectoryRead, DosAttribOfAMarkedDirectoryOnEveryThread) {
    TempDir dir;
    // The directory itself must carry the attribute for those of its entries to be looked at. The
    // length 4 covers the text without its terminating zero. File systems without user attributes
    // refuse the call, and the test is then skipped.
    if (setxattr(dir.path().c_str(), "user.DOSATTRIB", "0x10", 4, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here: " << errno;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = Numbered("F", i, ".DAT");
        dir.File(name);
        // The values take turns by i % 3 and differ in one bit each: 0x22 is hidden, 0x24 system
        // and 0x21 read-only, all with the archive bit 0x20.
        const char* value = i % 3 == 0 ? "0x22" : i % 3 == 1 ? "0x24" : "0x21";
        ASSERT_EQ(setxattr((dir / name).c_str(), "user.DOSATTRIB", value, 4, 0), 0);
    }
    ExpectThreadsChangeNothing(dir.path(), 1000);
    const HostDirectory read = Read(dir.path(), EntryDetail::Full(TestZone()), 6);
    int hidden = 0, system = 0, readOnly = 0;
    for (const HostEntry& e : read.entries) {
        hidden += (e.attribute & ATTR_HIDDEN) != 0;
        system += (e.attribute & ATTR_SYSTEM) != 0;
        readOnly += (e.attribute & ATTR_READ_ONLY) != 0;
    }
    // Of the numbers 0 to 999, 334 are divisible by 3 (0 to 999 inclusive), and the other two
    // remainders occur 333 times each. A status credited to the wrong thread's entry or a skipped
    // attribute would change these sums.
    EXPECT_EQ(hidden, 334);
    EXPECT_EQ(system, 333);
    EXPECT_EQ(readOnly, 333);
}

TEST(ParallelDirectoryRead, NoDatesLeavesEveryDateZeroAndTheRestAsFull) {
    TempDir dir;
    for (int i = 0; i < 900; ++i) dir.File(Numbered("F", i, ".DAT"));
    const HostDirectory full = Read(dir.path(), EntryDetail::Full(TestZone()), 3);
    const HostDirectory noDates = Read(dir.path(), EntryDetail::NoDates(), 3);
    ASSERT_EQ(full.entries.size(), noDates.entries.size());
    // The two reads are compared by index, which works because the directory does not change
    // between them and the entries keep the directory's order.
    for (std::size_t i = 0; i < full.entries.size(); ++i) {
        // A packed DOS date is never 0, since its month and day count from 1, so 0 can stand for a
        // date that was not read.
        EXPECT_NE(full.entries[i].dateTime, 0u);
        EXPECT_EQ(noDates.entries[i].dateTime, 0u);
        EXPECT_EQ(noDates.entries[i].attribute, full.entries[i].attribute);
        EXPECT_EQ(noDates.entries[i].shortName.View(), full.entries[i].shortName.View());
    }
    ASSERT_TRUE(noDates.self.has_value());
    EXPECT_EQ(noDates.self->dateTime, 0u);
    EXPECT_NE(full.self->dateTime, 0u);
}

} // namespace
} // namespace luma::dos

namespace luma::dos {
namespace {

TEST(StatHostEntry, NoDatesGivesTheSameAttributesAndSizeDatedZero) {
    TempDir dir;
    dir.File("PLAIN.TXT", "12345", 0444);
    dir.Dir("SUB");
    ASSERT_EQ(symlink("NOWHERE", (dir / "DANGLING").c_str()), 0);
    // One name for each kind of answer: a read-only file with a size, a directory, and a link
    // whose target is missing.
    for (const char* name : {"PLAIN.TXT", "SUB", "DANGLING"}) {
        const auto full = StatHostEntry(dir / name, name, EntryDetail::Full(TestZone()));
        const auto noDates = StatHostEntry(dir / name, name, EntryDetail::NoDates());
        ASSERT_TRUE(full && noDates) << name;
        EXPECT_NE(full->dateTime, 0u) << name;
        EXPECT_EQ(noDates->dateTime, 0u) << name;
        EXPECT_EQ(noDates->attribute, full->attribute) << name;
        EXPECT_EQ(noDates->size, full->size) << name;
    }
    // A name that does not exist gives no entry at all, whereas the dangling link above, which
    // does exist as a name, gives one.
    EXPECT_FALSE(StatHostEntry(dir / "MISSING", "MISSING", EntryDetail::NoDates()));
}

} // namespace
} // namespace luma::dos

namespace luma::dos {
namespace {

// Reads of the names of one initial (NamesLike) against the whole directory:
// each entry of that initial is there, with the 8.3 name the whole read
// gives it, and every 8.3 name begins with its host name's initial.
void ExpectEachInitialAsTheWholeDirectory(const std::string& path) {
    const HostDirectory whole = ReadHostDirectory(path, EntryDetail::NamesOnly());
    ASSERT_EQ(whole.error, ReadError::none);
    std::map<char, std::map<std::string, std::string>> byInitial;
    for (const HostEntry& e : whole.entries) {
        // The initial is worked out from the converted, upper-case name, not from the raw first
        // byte. Names that begin with a dot, a blank or invalid bytes are thus filed under the
        // character their 8.3 name really starts with.
        const char initial =
            ShortNameInitial(Utf8ToCp437Upper(e.hostName, InvalidBytes::lossy).text);
        ASSERT_FALSE(e.shortName.Empty()) << e.hostName;
        EXPECT_EQ(e.shortName.View().front(), initial) << e.hostName;
        byInitial[initial][std::string(e.hostName)] = std::string(e.shortName.View());
    }
    // Indexing the map adds an empty table for this letter, so the loop below also checks that a
    // read can succeed and return no entries.
    byInitial['Q']; // an initial no entry has
    for (const auto& [initial, names] : byInitial) {
        const HostDirectory like = ReadHostDirectory(path, EntryDetail::NamesLike(initial));
        ASSERT_EQ(like.error, ReadError::none);
        // The narrowed read still counts every name it passes, including those it does not return.
        EXPECT_EQ(like.namesMet, whole.entries.size());
        std::map<std::string, std::string> got;
        for (const HostEntry& e : like.entries)
            got[std::string(e.hostName)] = std::string(e.shortName.View());
        // Comparing the whole maps catches a missing entry, a surplus one and a differing 8.3 name
        // alike. The order of the entries is not compared here.
        EXPECT_EQ(got, names) << "initial " << initial;
    }
}

TEST(ReadHostDirectory, NamesOfOneInitialGetWhatTheWholeDirectoryGivesThem) {
    TempDir dir;
    for (const char* name : {"\xff\xfe invalid",
                             "\xc3",
                             " leading blank",
                             ".hidden long name",
                             "..double dot",
                             "...",
                             "a.b.c.d",
                             "x;y=z[1],+.txt",
                             "+plus first",
                             "_under first",
                             "\xc3\xa9"
                             "cole.txt",
                             "\xc3\x89"
                             "COLE.TXT",
                             "Readme",
                             "README",
                             "readme",
                             "LONGSH~1.DOC",
                             "longsh~2.doc",
                             "LONGSH~9.DOC",
                             "TOOL~1",
                             "Tool3",
                             "tool.exe",
                             "TOOL.EXE"})
        dir.File(name);
    // These long names share a stem and extension with LONGSH~1.DOC and its like above, which
    // already have the form of a generated alias. The read of one initial has to settle such
    // clashes just as the whole read does.
    for (int i = 0; i < 150; ++i) dir.File(Numbered("Long shared stem ", i, ".document"));
    for (int i = 0; i < 40; ++i) dir.File(Numbered("tool", i, ""), "#!", i % 2 ? 0755 : 0644);
    dir.Dir("Long shared stem dir");
    ExpectEachInitialAsTheWholeDirectory(dir.path());
}

TEST(ReadHostDirectory, RandomNamesOfOneInitialGetWhatTheWholeDirectoryGivesThem) {
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so each run
    // tests the same names.
    std::mt19937 random(1221);
    // The pieces are few and full of blanks, dots, tildes and digits, so that many names shorten
    // to similar 8.3 names or already look like aliases.
    const std::vector<std::string> pieces = {"a", "B", " ", ".", "~", "1", "\xc3\xa9", "lo", "NG"};
    for (int round = 0; round < 6; ++round) {
        TempDir dir;
        for (int i = 0; i < 120; ++i) {
            std::string name;
            const int size = 1 + static_cast<int>(random() % 10);
            for (int k = 0; k < size; ++k) name += pieces[random() % pieces.size()];
            // Single dots can be drawn from the pieces, but these two names belong to the
            // directory itself and cannot be created as files. A name drawn twice does no harm, as
            // no fixed number of entries is expected.
            if (name == "." || name == "..") continue;
            dir.File(name, "x", random() % 3 == 0 ? 0755 : 0644);
        }
        ExpectEachInitialAsTheWholeDirectory(dir.path());
    }
}

// A directory whose entries cannot be read is unreadable, with the errno of
// the failed read, not an empty directory; EINTR is only read again.
TEST(ReadHostDirectory, AFailedReadOfTheEntriesIsUnreadable) {
    TempDir dir;
    dir.File("ONE.TXT");
    dir.File("TWO.TXT");
    {
        // The fault lasts as long as this block, so the read in the next block starts without it.
        sys::FaultScope faults{{sys::Call::getdents, 0, EIO}};
        const HostDirectory read = ReadHostDirectory(dir.path(), EntryDetail::NamesOnly());
        EXPECT_EQ(read.error, ReadError::unreadable);
        EXPECT_EQ(read.failure.error, EIO);
        EXPECT_TRUE(read.entries.empty());
    }
    {
        // The first three reads of the entries are interrupted. The reader must keep trying, and
        // neither lose nor repeat an entry.
        sys::FaultScope faults{{sys::Call::getdents, 0, EINTR, 0, 3}};
        const HostDirectory read = ReadHostDirectory(dir.path(), EntryDetail::NoDates());
        EXPECT_EQ(read.error, ReadError::none);
        EXPECT_EQ(read.entries.size(), 2u);
    }
}

// Where no attribute is shown, a directory the pass names as one is not
// statted: its read-only bit is left out, and everything else is what a
// read of every status gives. With every status read failing, the files
// go (as if deleted meanwhile) and the directories stay.
TEST(ReadHostDirectory, WithoutDirectoryStatusNoDirectoryIsStatted) {
    TempDir dir;
    dir.File("file.txt", "12345");
    dir.File(".profile", "x", 0444);
    dir.Dir("Read Only");
    dir.Dir(".hidden");
    ASSERT_EQ(chmod((dir / "Read Only").c_str(), 0555), 0);
    // The directory pass reports this as a link, not as a directory, so its status must be read to
    // learn what it leads to.
    ASSERT_EQ(symlink("Read Only", (dir / "link").c_str()), 0);
    const HostDirectory all = ReadHostDirectory(dir.path(), EntryDetail::NoDates());
    const HostDirectory lean = ReadHostDirectory(dir.path(), EntryDetail::NoDirectoryStatus());
    std::map<std::string, std::pair<std::uint8_t, std::int64_t>> want, got;
    for (const HostEntry& e : all.entries) {
        // Only a directory that is one in the pass loses its read-only bit.
        const bool passDirectory = (e.attribute & ATTR_DIRECTORY) != 0 && e.hostName != "link";
        const auto attribute =
            static_cast<std::uint8_t>(passDirectory ? e.attribute & ~ATTR_READ_ONLY : e.attribute);
        want[std::string(e.hostName)] = {attribute, e.size};
    }
    for (const HostEntry& e : lean.entries) got[std::string(e.hostName)] = {e.attribute, e.size};
    EXPECT_EQ(got, want);
    // These three lines check the expectation itself, so that the comparison above cannot pass on
    // a directory that lacks the cases of interest.
    EXPECT_EQ(want.at("Read Only").first, ATTR_DIRECTORY);
    EXPECT_EQ(want.at("link").first, ATTR_DIRECTORY | ATTR_READ_ONLY); // followed, so statted
    EXPECT_EQ(want.at(".hidden").first, ATTR_DIRECTORY | ATTR_HIDDEN);

    // After the directory's own status, every status read fails.
    sys::FaultScope faults{{sys::Call::fstat, 1, ENOENT, 0, 100}};
    const HostDirectory failing =
        ReadHostDirectory(dir.path(), EntryDetail::NoDirectoryStatus(), DotEntries::describe);
    std::set<std::string> names;
    for (const HostEntry& e : failing.entries) names.insert(std::string(e.hostName));
    // The link disappears along with the two files, since the pass alone does not show that it
    // leads to a directory.
    EXPECT_EQ(names, (std::set<std::string>{".hidden", "Read Only"}));
    ASSERT_TRUE(failing.self && failing.parent);
    // Both dot entries are plain directories, without an unread mark, although just the first
    // status read succeeded.
    EXPECT_EQ(failing.self->attribute, ATTR_DIRECTORY);
    EXPECT_EQ(failing.parent->attribute, ATTR_DIRECTORY);
}

// A directory that may be read but not searched: every name the directory
// pass finds is kept, with what the pass and the name tell (a directory, a
// leading dot) and the mark that nothing else could be read; sizes and
// dates stay 0. "." is told by its descriptor where that can be read.
TEST(ReadHostDirectory, AnUnsearchableDirectoryKeepsEveryName) {
    TempDir dir;
    dir.File("file.txt", "12345");
    dir.File(".profile");
    dir.Dir("sub");
    for (const EntryDetail detail : {EntryDetail::Full(TestZone()), EntryDetail::NoDates(),
                                     EntryDetail::NoDirectoryStatus()}) {
        // Every status read refused, as where the directory lacks search
        // permission; the directory's own fstat too.
        sys::FaultScope faults{{sys::Call::fstat, 0, EACCES, 0, 100}};
        const HostDirectory read = ReadHostDirectory(dir.path(), detail, DotEntries::describe);
        ASSERT_EQ(read.error, ReadError::none);
        std::map<std::string, std::pair<int, std::int64_t>> got;
        for (const HostEntry& e : read.entries)
            got[std::string(e.hostName)] = {e.attribute, e.size + e.dateTime};
        const bool directoriesStatted = detail.directoryStatus;
        // The unread mark records a status read that was tried and failed. Without directory
        // status none is tried for "sub", so it stays a plain directory.
        const int sub = directoriesStatted ? ATTR_DIRECTORY | ATTR_UNREAD : ATTR_DIRECTORY;
        EXPECT_EQ(got, (std::map<std::string, std::pair<int, std::int64_t>>{
                           {"file.txt", {ATTR_UNREAD, 0}},
                           {".profile", {ATTR_HIDDEN | ATTR_UNREAD, 0}},
                           {"sub", {sub, 0}}}));
        ASSERT_TRUE(read.self && read.parent);
        EXPECT_EQ(read.parent->attribute & ATTR_DIRECTORY, ATTR_DIRECTORY);
        EXPECT_EQ(read.self->attribute & ATTR_DIRECTORY, ATTR_DIRECTORY);
    }
    // With its descriptor's status (the third call), "." is described in full.
    sys::FaultScope faults{{sys::Call::fstat, 0, EACCES, 0, 2},
                           {sys::Call::fstat, 1, EACCES, 0, 100}};
    const HostDirectory read =
        ReadHostDirectory(dir.path(), EntryDetail::NoDates(), DotEntries::describe);
    ASSERT_TRUE(read.self && read.parent);
    EXPECT_EQ(read.self->attribute, ATTR_DIRECTORY);
    // The parent's status was among those refused, so it carries the unread mark that "." lacks.
    EXPECT_EQ(read.parent->attribute, ATTR_DIRECTORY | ATTR_UNREAD);
}

} // namespace
} // namespace luma::dos

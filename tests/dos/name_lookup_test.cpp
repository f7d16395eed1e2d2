/*
 * Checks that the 8.3 name worked out for one entry is the name it gets when its whole directory
 * is read, and that file statuses are read only where they could change that name. The first two
 * tests build real entries in a temporary directory through Make, take FullyAssigned's answer as
 * the reference and hold ShortNameOfEntry and ShortNameIn to it. One uses chosen rivalries with
 * the expected names written out, the other random mixtures of competing names. The last covers
 * the empty answer, which leaves the work to a full read.
 */
#include "dos/name_lookup.h"

#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "dos/host_directory.h"
#include "tests/dos/temp_dir.h"

namespace luma::dos {
namespace {

using testing::TempDir;

// The kinds differ in what they do to a name without an extension: a program's 8.3 name gains
// .EXE, so it stops competing with a directory for the bare name.
enum class Kind { directory, file, program, link };

struct Entry {
    std::string name;
    Kind kind;
};

// A failed symlink ends only this function, since ASSERT returns from the function it stands in;
// the test goes on with the failure recorded.
void Make(const TempDir& dir, const Entry& e) {
    switch (e.kind) {
    case Kind::directory: dir.Dir(e.name); break;
    case Kind::file: dir.File(e.name); break;
    // The execute bits make this a program, not the script line in it.
    case Kind::program: dir.File(e.name, "#!/bin/sh\n", 0755); break;
    // The target exists on every machine and is a directory, so a status that follows the link
    // never finds a program.
    case Kind::link: ASSERT_EQ(symlink("/", (dir / e.name).c_str()), 0); break;
    }
}

// `count` entries "<stem> NN<suffix>" of one kind.
std::vector<Entry> Many(const std::string& stem, int count, Kind kind,
                        const std::string& suffix = "") {
    std::vector<Entry> entries;
    // Numbers start at 10 so that they all have two digits for up to 90 entries, which keeps byte
    // order the same as numeric order.
    for (int i = 0; i < count; ++i)
        entries.push_back({stem + " " + std::to_string(10 + i) + suffix, kind});
    return entries;
}

// The 8.3 name a whole read of the directory, every entry that might be a
// program statted, gives the entry.
std::string FullyAssigned(const std::string& dir, const std::string& name) {
    const HostDirectory listing = ReadHostDirectory(dir, EntryDetail::NamesOnly());
    for (const HostEntry& e : listing.entries)
        if (e.hostName == name) return std::string(e.shortName.View());
    // Nine characters without a dot cannot be an 8.3 name, so an entry that was not listed fails
    // the comparison instead of matching by chance.
    return "(missing)";
}

TEST(ShortNameOfEntry, GivesTheWholeReadsNameStattingOnlyWhatCouldChangeIt) {
    struct Case {
        const char* what;
        // The entries competing with the component; they are made first, but byte order decides
        // who gets a name, not order of creation.
        std::vector<Entry> others;
        Entry component;
        const char* shortName; // code page 437
        bool fromNamesAlone;   // no status decides it
    };
    const auto with = [](std::vector<Entry> a, const std::vector<Entry>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Many cases come in pairs that differ only in the rivals' kind. Thirty plain files take
    // SOMELO~1 to SOMELO~9 and then SOMEL~10 to SOMEL~30, the stem shrinking to make room for the
    // second digit, so the directory gets SOMEL~31. Thirty programs take their aliases with .EXE
    // and leave it SOMELO~1. A name that is already valid, such as longna~1, keeps its name even
    // against an entry sorted before it, which then moves on to LONGNA~2.
    const Case cases[] = {
        {"many plain files of one stem before it, which a program's .EXE would take away",
         Many("Some Long Name", 30, Kind::file),
         {"Some Long Zeta", Kind::directory},
         "SOMEL~31",
         false},
        {"many programs of one stem before it",
         Many("Some Long Name", 30, Kind::program),
         {"Some Long Zeta", Kind::directory},
         "SOMELO~1",
         false},
        {"many files of one stem with an extension of their own",
         Many("Some Long Name", 30, Kind::file, ".txt"),
         {"Some Long Zeta", Kind::directory},
         "SOMELO~1",
         true},
        {"many subdirectories of one stem",
         Many("Some Long Name", 12, Kind::directory),
         {"Some Long Zeta", Kind::directory},
         "SOMEL~13",
         true},
        {"files of one stem after it in byte order",
         Many("Some Long Zz", 20, Kind::file),
         {"Some Long Name", Kind::directory},
         "SOMELO~1",
         true},
        {"programs of one stem after it in byte order",
         Many("Some Long Zz", 20, Kind::program),
         {"Some Long Name", Kind::directory},
         "SOMELO~1",
         true},
        {"a valid name after it in byte order that a program would leave",
         {{"longna~1", Kind::file}},
         {"longname dir", Kind::directory},
         "LONGNA~2",
         false},
        {"a valid name after it in byte order held by a directory",
         {{"longna~1", Kind::directory}},
         {"longname dir", Kind::directory},
         "LONGNA~2",
         true},
        {"a program without an extension takes the first alias",
         {{"longprog0", Kind::program}},
         {"longprog1", Kind::directory},
         "LONGPR~1",
         false},
        {"a plain file without an extension takes it",
         {{"longprog0", Kind::file}},
         {"longprog1", Kind::directory},
         "LONGPR~2",
         false},
        {"programs with extensions of their own never take .EXE",
         {{"setup-a.sh", Kind::program}, {"setup-b.sh", Kind::program}},
         {"setup-tools", Kind::directory},
         "SETUP-~1",
         true},
        {"a program claims the .EXE name of a directory",
         {{"tool", Kind::program}},
         {"tool.exe", Kind::directory},
         "TOOL~1.EXE",
         false},
        {"a plain file leaves it",
         {{"tool", Kind::file}},
         {"tool.exe", Kind::directory},
         "TOOL.EXE",
         false},
        {"twins that fold to one valid name",
         {{"README", Kind::directory}, {"Readme", Kind::directory}},
         {"readme", Kind::directory},
         "README~2",
         true},
        {"a twin that is a program leaves the name to the directory",
         {{"DATA", Kind::program}},
         {"Data", Kind::directory},
         "DATA",
         false},
        {"a twin that is a plain file keeps it",
         {{"DATA", Kind::file}},
         {"Data", Kind::directory},
         "DATA~1",
         false},
        {"twins outside ASCII",
         {{"Ärger Mappe", Kind::directory}},
         {"ärger mappe", Kind::directory},
         "\x8E"
         "RGERM~2",
         true},
        {"a link after it in byte order, whose type only its status tells",
         {{"bench-link", Kind::link}, {"bench-run", Kind::directory}},
         {"bench-data", Kind::directory},
         "BENCH-~1",
         true},
        {"a link before it",
         {{"bench-apple", Kind::link}},
         {"bench-data", Kind::directory},
         "BENCH-~2",
         false},
        {"the entry is itself a program",
         with(Many("Long Executable", 3, Kind::file), {}),
         {"longexecutable", Kind::program},
         "LONGEX~1.EXE",
         false},
        {"names of other initials",
         with(Many("Other Long Name", 20, Kind::program), {}),
         {"Some Long Name", Kind::directory},
         "SOMELO~1",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, as one leftover entry could shift the alias numbers.
        TempDir dir;
        for (const Entry& e : c.others) Make(dir, e);
        Make(dir, c.component);
        const std::string full = FullyAssigned(dir.path(), c.component.name);
        // Checks the reference itself against the written name, so that the two ways of naming
        // cannot agree on a wrong answer unnoticed.
        EXPECT_EQ(full, c.shortName);
        const std::optional<EntryShortName> named = ShortNameOfEntry(dir.path(), c.component.name);
        ASSERT_TRUE(named.has_value());
        EXPECT_EQ(named->shortName, full);
        // Holds in both directions: a case marked true must read no status at all, and one marked
        // false must read at least one.
        EXPECT_EQ(named->statted == 0, c.fromNamesAlone) << named->statted;
        EXPECT_EQ(ShortNameIn(dir.path(), c.component.name).shortName, full);
    }
}

// Needs a temporary directory on a case-sensitive file system, because several of the names differ
// only in case.
TEST(ShortNameOfEntry, AgreesWithTheWholeReadInMixedDirectoriesOfOneStem) {
    // Names that compete for the same aliases and valid names, of every kind.
    const char* const names[] = {
        "long name", "Long Name",     "LONG NAME",    "longname",      "LONGNAME",    "longna~1",
        "LONGNA~1",  "long name.exe", "longname.exe", "long name.txt", "long nam",    "longnamf",
        "long-name", "Long Names",    "longname.e",   "longna~2",      "long name zz"};
    const Kind kinds[] = {Kind::directory, Kind::file, Kind::program, Kind::link};
    // The fixed seed gives the same directories on every run, so a failure can be repeated.
    std::mt19937 random(20251231);
    int fromNamesAlone = 0;
    for (int round = 0; round < 40; ++round) {
        TempDir dir;
        std::vector<Entry> made;
        for (const char* name : names) {
            // Leaves out about one name in three, so that the rivals present vary from round to
            // round.
            if (random() % 3 == 0) continue;
            made.push_back({name, kinds[random() % 4]});
            Make(dir, made.back());
        }
        // Starts only once the directory is complete, since a later entry could still change the
        // names of those before it.
        for (const Entry& e : made) {
            SCOPED_TRACE(e.name);
            const std::string full = FullyAssigned(dir.path(), e.name);
            const std::optional<EntryShortName> named = ShortNameOfEntry(dir.path(), e.name);
            ASSERT_TRUE(named.has_value());
            EXPECT_EQ(named->shortName, full);
            // Counted over all rounds, because whether a status is needed depends on the kinds
            // drawn.
            if (named->statted == 0) ++fromNamesAlone;
            // A path's components are directories (or the files they lead to).
            if (e.kind != Kind::program) {
                EXPECT_EQ(ShortNameIn(dir.path(), e.name).shortName, full);
            }
        }
    }
    EXPECT_GT(fromNamesAlone, 0); // the cheap path was taken, not only the read
}

// No value means that the caller has to read the directory to get an answer; it is not a name.
TEST(ShortNameOfEntry, LeavesAMissingEntryAndAnUnreadableDirectoryToTheRead) {
    TempDir dir;
    dir.Dir("some long name");
    // The directory can be read but has no such entry, although one with a similar name is there.
    EXPECT_FALSE(ShortNameOfEntry(dir.path(), "another long name").has_value());
    // Here the directory itself does not exist, so there are no names to work from, even though
    // the name asked for exists one level up.
    EXPECT_FALSE(ShortNameOfEntry(dir / "missing", "some long name").has_value());
}

} // namespace
} // namespace luma::dos

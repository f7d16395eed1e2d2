#include "dos/path.h"

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/host_directory.h"
#include "dos/host_path.h"
#include "dos/host_view.h"
#include "dos/path_expand.h"
#include "tests/dos/temp_dir.h"

namespace luma::dos {
namespace {

using testing::TempDir;
using testing::ViewIn;

std::string Expand(std::string_view path) {
    return ExpandPathWith(path, 'C', [](char drive) {
        return drive == 'C' ? std::string("\\WORK\\LONGNA~1") : std::string("\\");
    });
}

TEST(ExpandPathWith, SuppliesDriveAndDirectoryAndResolvesDots) {
    struct Case {
        const char* path;
        const char* expanded;
    };
    const Case cases[] = {
        {"", "C:\\WORK\\LONGNA~1\\"},
        {"c:", "C:\\WORK\\LONGNA~1\\"},
        {"D:", "D:\\"},
        {"*.pas", "C:\\WORK\\LONGNA~1\\*.PAS"},
        {"readme", "C:\\WORK\\LONGNA~1\\README"},
        {".", "C:\\WORK\\LONGNA~1"},
        {"..", "C:\\WORK"},
        {"..\\", "C:\\WORK\\"},
        {"..\\..\\..\\..", "C:\\"},
        {"\\", "C:\\"},
        {"\\a\\.\\b\\..\\c", "C:\\A\\C"},
        {"c:/work/sub/", "C:\\WORK\\SUB\\"},
        {"sub//deeper\\\\x.txt", "C:\\WORK\\LONGNA~1\\SUB\\DEEPER\\X.TXT"},
        {"d:foo\\*.*", "D:\\FOO\\*.*"},
        {"e:\\..", "E:\\"},
        {"caf\xC3\xA9", "C:\\WORK\\LONGNA~1\\CAF\x90"},
        {"C:\\CAF\x90", "C:\\CAF\x90"}, // an expanded path expands to itself
        {"1:x", "C:\\WORK\\LONGNA~1\\1:X"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.path), c.expanded) << c.path;
}

TEST(ParseFullPath, TakesAnExpandedPathApart) {
    FullPath p = ParseFullPath("C:\\WORK\\SUB\\");
    EXPECT_EQ(p.drive, 'C');
    EXPECT_EQ(p.components, (std::vector<std::string>{"WORK", "SUB"}));
    EXPECT_TRUE(p.trailingBackslash);
    FullPath root = ParseFullPath("D:\\");
    EXPECT_EQ(root.drive, 'D');
    EXPECT_TRUE(root.components.empty());
    EXPECT_FALSE(root.trailingBackslash);
}

class HostPathTest : public ::testing::Test {
  protected:
    TempDir tmp;
};

// The host path of what user text names, resolved through the view.
std::optional<std::string> HostPathIn(const HostView& view, std::string_view text) {
    return view.HostPathOf(view.Resolve(text));
}

TEST_F(HostPathTest, CurrentDirectoryShowsEachComponentByItsShortName) {
    tmp.Dir("A Long Directory Name");
    tmp.Dir("A Long Directory Name/inner");
    const HostView view = ViewIn(tmp / "A Long Directory Name/inner");
    std::string dir = view.CurrentDirectory(view.CurrentDrive());
    ASSERT_GE(dir.size(), 1u);
    EXPECT_EQ(dir[0], '\\');
    EXPECT_TRUE(dir.ends_with("\\ALONGD~1\\INNER")) << dir;
    EXPECT_EQ(view.Expand(""), std::string(1, view.CurrentDrive()) + ":" + dir + "\\");
    // The current directory maps back to where the view was taken.
    EXPECT_EQ(HostPathIn(view, ""), tmp / "A Long Directory Name/inner");
    EXPECT_EQ(HostPathIn(view, ".."), tmp / "A Long Directory Name");
    for (char other = 'D'; other <= 'Z'; ++other) {
        if (other != view.CurrentDrive()) {
            EXPECT_EQ(view.CurrentDirectory(other), "\\");
        }
    }
}

// The working directory's last component by its 8.3 name is the name the
// whole directory's assignment gives it, also where a sibling that differs
// only in case, or a program that is the same name without ".EXE", claims
// its valid name first.
TEST_F(HostPathTest, AWorkingDirectoryHasTheShortNameItsParentsEntriesGive) {
    for (const char* dir : {"Work", "work", "tool.exe", "plain", "x.y", "caf\xC3\xA9",
                            "CAF\xC3\x89", "caf\xFF", "a long one", "SIX~1", "ab", "AB", "c1"}) {
        tmp.Dir(dir);
    }
    tmp.File("TOOL", "x", 0755); // a program: TOOL.EXE, before "tool.exe"
    tmp.File("Plain.txt");
    tmp.File("X.Y.Z");
    tmp.File("SIX", "x", 0644);
    const HostDirectory parent = ReadHostDirectory(tmp.path(), EntryDetail::NamesOnly());
    ASSERT_EQ(parent.error, ReadError::none);
    int directories = 0;
    for (const HostEntry& e : parent.entries) {
        struct stat st {};
        const std::string path = tmp / std::string(e.hostName);
        if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        ++directories;
        const HostView view = ViewIn(path);
        const std::string current = view.CurrentDirectory(view.CurrentDrive());
        std::string expected = "\\";
        expected += e.shortName.View();
        EXPECT_TRUE(current.ends_with(expected)) << e.hostName << ": " << current;
    }
    EXPECT_EQ(directories, 13);
    // The names the rivals leave: "Work" sorts before "work", TOOL before tool.exe.
    EXPECT_TRUE(ViewIn(tmp / "work")
                    .CurrentDirectory(ViewIn(tmp / "work").CurrentDrive())
                    .ends_with("\\WORK~1"));
    const HostView tool = ViewIn(tmp / "tool.exe");
    EXPECT_FALSE(tool.CurrentDirectory(tool.CurrentDrive()).ends_with("\\TOOL.EXE"));
}

// Each component names the entry that matching it against the whole
// directory's 8.3 names and host names gives, also where names differ only
// in case, where a program's 8.3 name ends in ".EXE", for lossy names and
// for aliases.
TEST_F(HostPathTest, AComponentNamesTheEntryTheWholeDirectoryGives) {
    for (const char* dir : {"Work", "work", "tool.exe", "x.y", "A Long Name", "only one"})
        tmp.Dir(dir);
    tmp.File("TOOL", "x", 0755); // TOOL.EXE, before "tool.exe"
    tmp.File("prog", "x", 0755); // PROG.EXE
    tmp.File("prog.txt");
    tmp.File("a long name.txt");
    tmp.File("caf\xC3\xA9");
    tmp.File("caf\xFF");
    tmp.File("PLAIN");
    const HostDirectory whole = ReadHostDirectory(tmp.path(), EntryDetail::NamesOnly());
    ASSERT_EQ(whole.error, ReadError::none);
    const HostView view = ViewIn(tmp.path());
    for (const char* component : {"WORK", "TOOL", "TOOL.EXE", "PROG", "PROG.EXE", "PROG.TXT", "X.Y",
                                  "A LONG NAME", "ALONGN~1", "ALONGN~2", "ONLY ONE", "ONLYON~1",
                                  "CAF\x90", "CAF_", "PLAIN", "NONE", "WORK~1", "TOOL~1.EXE"}) {
        const HostEntry* entry = MatchComponent(whole.entries, component);
        const std::optional<std::string> expected =
            entry == nullptr ? std::nullopt
                             : std::optional<std::string>(tmp / std::string(entry->hostName));
        EXPECT_EQ(view.HostPathOf(view.Resolve(component)), expected) << component;
    }
    // What the table holds: the program first, the case twin by its alias.
    EXPECT_EQ(view.HostPathOf(view.Resolve("TOOL.EXE")), tmp / "TOOL");
    EXPECT_EQ(view.HostPathOf(view.Resolve("WORK~1")), tmp / "work");
}

// The directory's entries for a component as a whole read of it matches
// them, component by component.
void ExpectEntriesTheWholeDirectoryGives(const TempDir& tmp,
                                         std::initializer_list<const char*> components) {
    const HostDirectory whole = ReadHostDirectory(tmp.path(), EntryDetail::NamesOnly());
    ASSERT_EQ(whole.error, ReadError::none);
    const HostView view = ViewIn(tmp.path());
    for (const char* component : components) {
        const HostEntry* entry = MatchComponent(whole.entries, component);
        const std::optional<std::string> expected =
            entry == nullptr ? std::nullopt
                             : std::optional<std::string>(tmp / std::string(entry->hostName));
        EXPECT_EQ(view.HostPathOf(view.Resolve(component)), expected) << component;
    }
}

// A name with few case forms is looked up in each of them instead of read
// from the whole directory, and names the same entry: one form alone, twins
// that differ in case, a program that claims the name with ".EXE", and no
// form at all.
TEST_F(HostPathTest, AShortNameNamesWhatTheWholeDirectoryGives) {
    for (const char* dir : {"ab", "AB", "c1", "1.exe", "d-2"}) tmp.Dir(dir);
    tmp.File("1", "x", 0755); // a program: 1.EXE, before the directory "1.exe"
    tmp.File("x");
    tmp.File("Y");
    ExpectEntriesTheWholeDirectoryGives(
        tmp, {"AB", "AB~1", "C1", "1", "1.EXE", "1~1.EXE", "D-2", "X", "Y", "Q", "Z9"});
    // Found without the directory being read at all.
    const HostView view = ViewIn(tmp.path());
    const sys::FaultScope faults{{sys::Call::getdents, 0, EIO, 0, 100}};
    EXPECT_EQ(HostPathIn(view, "C1"), tmp / "c1");
    EXPECT_EQ(HostPathIn(view, "X"), tmp / "x");
    EXPECT_EQ(HostPathIn(view, "Q"), std::nullopt);
    // A name of many forms in a small directory is read, and the read fails.
    EXPECT_EQ(HostPathIn(view, "D-2XYZ"), std::nullopt);
}

// In a directory of several blocks, names of up to eight letters are
// looked up too, where that costs less than reading every name; the
// answers are those of the whole directory.
TEST_F(HostPathTest, InALargeDirectoryLongerNamesAreLookedUp) {
    for (int i = 0; i < 600; ++i) tmp.File("some file " + std::to_string(i) + ".txt");
    for (const char* dir : {"Work", "work", "docs", "tool.exe"}) tmp.Dir(dir);
    tmp.File("TOOL", "x", 0755); // TOOL.EXE, before the directory "tool.exe"
    tmp.File("README");
    ExpectEntriesTheWholeDirectoryGives(tmp, {"WORK", "WORK~1", "DOCS", "TOOL", "TOOL.EXE",
                                              "TOOL~1.EXE", "README", "NOTES", "SOMEFI~1.TXT"});
    const HostView view = ViewIn(tmp.path());
    const sys::FaultScope faults{{sys::Call::getdents, 0, EIO, 0, 100}};
    EXPECT_EQ(HostPathIn(view, "DOCS"), tmp / "docs");
    EXPECT_EQ(HostPathIn(view, "README"), tmp / "README");
    EXPECT_EQ(HostPathIn(view, "NOTES"), std::nullopt);
}

// Random sets of short names (twins, programs, dots, aliases), small and
// in a directory of several blocks: every component names what the whole
// directory gives.
TEST(HostPathRandom, ShortNamesNameWhatTheWholeDirectoryGives) {
    std::mt19937 random(20261221);
    const std::string letters = "aAbB1.~";
    const auto randomName = [&] {
        std::string name;
        const int size = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < size; ++i) name += letters[random() % letters.size()];
        return name;
    };
    for (int round = 0; round < 40; ++round) {
        TempDir tmp;
        if (round % 2 == 1)
            for (int i = 0; i < 300; ++i) tmp.File("padding " + std::to_string(i) + ".txt");
        for (int i = 0; i < 10; ++i) {
            const std::string name = randomName();
            if (name == "." || name == "..") continue;
            switch (random() % 3) {
            case 0: tmp.Dir(name); break;
            case 1: tmp.File(name); break;
            default: tmp.File(name, "x", 0755); break;
            }
        }
        const HostDirectory whole = ReadHostDirectory(tmp.path(), EntryDetail::NamesOnly());
        ASSERT_EQ(whole.error, ReadError::none);
        const HostView view = ViewIn(tmp.path());
        for (const char* component : {"A", "B", "1", "AB", "BA", "A1", "A.B", "AB.1", "A~1", "AB~1",
                                      "1.EXE", "A.EXE", "AB.EXE", "BAB", "ABBA"}) {
            const HostEntry* entry = MatchComponent(whole.entries, component);
            const std::optional<std::string> expected =
                entry == nullptr ? std::nullopt
                                 : std::optional<std::string>(tmp / std::string(entry->hostName));
            EXPECT_EQ(view.HostPathOf(view.Resolve(component)), expected)
                << "round " << round << ": " << component;
        }
    }
}

// Within one block too, a directory that counts its subdirectories in its
// links tells that it holds enough names for longer names to be looked up.
TEST_F(HostPathTest, ADirectoryOfManySubdirectoriesHasLongerNamesLookedUp) {
    for (int i = 0; i < 70; ++i) tmp.Dir(std::to_string(i) + "s");
    for (const char* dir : {"Docs", "docs", "work"}) tmp.Dir(dir);
    struct stat own {};
    ASSERT_EQ(stat(tmp.path().c_str(), &own), 0);
    if (own.st_size > 4096 || own.st_nlink != 2 + 73)
        GTEST_SKIP() << "this file system does not count subdirectories in one block";
    ExpectEntriesTheWholeDirectoryGives(tmp, {"DOCS", "DOCS~1", "WORK", "1S", "NONE"});
    const HostView view = ViewIn(tmp.path());
    const sys::FaultScope faults{{sys::Call::getdents, 0, EIO, 0, 100}};
    EXPECT_EQ(HostPathIn(view, "WORK"), tmp / "work");
    EXPECT_EQ(HostPathIn(view, "NONE"), std::nullopt);
}

// A directory whose names cannot be read is not found through lookups
// either: the component names nothing, as a read would have it.
TEST_F(HostPathTest, AShortNameInAnUnreadableDirectoryNamesNothing) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    tmp.Dir("locked");
    tmp.Dir("locked/c1");
    chmod((tmp / "locked").c_str(), 0311); // searchable, not readable
    const HostView view = ViewIn(tmp.path());
    EXPECT_EQ(HostPathIn(view, "LOCKED\\C1"), std::nullopt);
}

TEST_F(HostPathTest, TheWorkingDirectoryMapsBackWhenASiblingShiftsTheAliases) {
    tmp.Dir("a long dir two");
    tmp.File("a long dir two/inside.txt");
    const HostView view = ViewIn(tmp / "a long dir two");
    EXPECT_TRUE(view.CurrentDirectory(view.CurrentDrive()).ends_with("\\ALONGD~1"));
    // Read afresh, "a long dir one" would now take ALONGD~1.
    tmp.Dir("a long dir one");
    EXPECT_EQ(HostPathIn(view, ""), tmp / "a long dir two");
    EXPECT_EQ(HostPathIn(view, "INSIDE.TXT"), tmp / "a long dir two/inside.txt");
}

TEST_F(HostPathTest, ComponentsMatchShortOrHostNamesWithoutCase) {
    tmp.File("longfilename.txt");
    tmp.File("readme.txt");
    tmp.File("README.TXT");
    const HostView view = ViewIn(tmp.path());
    EXPECT_EQ(HostPathIn(view, "LONGFI~1.TXT"), tmp / "longfilename.txt");
    EXPECT_EQ(HostPathIn(view, "longfi~1.txt"), tmp / "longfilename.txt");
    EXPECT_EQ(HostPathIn(view, "LongFileName.TXT"), tmp / "longfilename.txt");
    // "README.TXT" sorts before "readme.txt", so it has the short name.
    EXPECT_EQ(HostPathIn(view, "readme.txt"), tmp / "README.TXT");
    EXPECT_EQ(HostPathIn(view, "README~1.TXT"), tmp / "readme.txt");
    EXPECT_EQ(HostPathIn(view, "missing.txt"), std::nullopt);
    EXPECT_EQ(HostPathIn(view, "missing\\readme.txt"), std::nullopt);
    EXPECT_EQ(HostPathIn(view, "C:\\"), "/");
    EXPECT_EQ(HostPathIn(view, "A:\\"), std::nullopt);
}

TEST_F(HostPathTest, PathInWorkingDirectoryIsTheExistingEntryOrTheGivenName) {
    tmp.File("lumalst.out");
    tmp.File("Long File Name.txt");
    const HostView view = ViewIn(tmp.path());
    EXPECT_EQ(view.PathInWorkingDirectory("LUMALST.OUT").value, tmp / "lumalst.out");
    EXPECT_EQ(view.PathInWorkingDirectory("NEW.OUT").value, tmp / "NEW.OUT");
    EXPECT_EQ(view.PathInWorkingDirectory("LONGFI~1.TXT").value, tmp / "Long File Name.txt");
    EXPECT_EQ(view.PathInWorkingDirectory("CAF\x90.TXT").value, tmp / "CAF\xC3\x89.TXT");
    EXPECT_TRUE(view.PathInWorkingDirectory("NEW.OUT").Ok());
}

TEST_F(HostPathTest, PathInWorkingDirectoryGivesTheErrnoOfAFailedRead) {
    const HostView view = ViewIn(tmp.path());
    {
        sys::FaultScope faults{{sys::Call::open, 0, EMFILE, 0, 1}};
        EXPECT_EQ(view.PathInWorkingDirectory("LUMALST.OUT").error, EMFILE);
    }
    // A removed working directory has no place for a file.
    tmp.Dir("GONE");
    const HostView removed(HostDriveTable(), tmp / "GONE", true);
    EXPECT_EQ(removed.PathInWorkingDirectory("LUMALST.OUT").error, ENOENT);
}

// A host path is placed from its own names, without being looked up again
// by its DOS names; it lands where those names lead: the same drive, the
// same components and the same host directory, inside the working directory
// and out of it, for a file (its own 8.3 name the last component) and for a
// directory.
TEST_F(HostPathTest, AHostPathIsPlacedWhereItsDosPathLeads) {
    tmp.Dir("work");
    tmp.Dir("work/A Long Directory Name");
    tmp.Dir("work/DATA");
    tmp.Dir("work/Data");
    tmp.File("work/Data/readme");
    tmp.File("work/Data/Long File Name.text");
    tmp.Dir("elsewhere");
    tmp.File("elsewhere/x.txt");
    const HostView view = ViewIn(tmp / "work");
    const std::string paths[] = {
        tmp / "work",
        tmp / "work/A Long Directory Name",
        tmp / "work/Data",
        tmp / "work/DATA/",
        tmp / "work/Data/readme",
        tmp / "work//Data/./Long File Name.text",
        tmp / "work/Data/../../elsewhere/x.txt",
        tmp / "elsewhere",
        "/",
    };
    for (const std::string& path : paths) {
        for (const bool directory : {false, true}) {
            const Location placed =
                directory ? view.LocateHostDirectory(path) : view.LocateHostEntry(path);
            const Location resolved = view.ResolveExpanded(placed.DosPath());
            SCOPED_TRACE(path + (directory ? " as a directory: " : ": ") + placed.DosPath());
            EXPECT_EQ(placed.letter, resolved.letter);
            EXPECT_EQ(placed.drive, resolved.drive);
            EXPECT_EQ(placed.components, resolved.components);
            EXPECT_EQ(placed.trailingBackslash, resolved.trailingBackslash);
            EXPECT_EQ(placed.hostDirectory, resolved.hostDirectory);
        }
    }
    // A missing name's DOS path leads to nothing, even where its alias alone,
    // or its valid name, is an existing entry's.
    const std::string missing[] = {
        tmp / "work/A Long Directory Nam",
        tmp / "work/A Long Directory Nam/readme",
        tmp / "work/Data/Long File Nam.text",
        tmp / "work/data/readme", // DATA's and Data's other case
        tmp / "work/Data/README", // readme's other case
    };
    for (const std::string& path : missing) {
        for (const bool directory : {false, true}) {
            const Location placed =
                directory ? view.LocateHostDirectory(path) : view.LocateHostEntry(path);
            const Location resolved = view.ResolveExpanded(placed.DosPath());
            SCOPED_TRACE(path + (directory ? " as a directory: " : ": ") + placed.DosPath());
            EXPECT_EQ(placed.components, resolved.components);
            if (resolved.hostDirectory) {
                EXPECT_EQ(placed.hostDirectory, resolved.hostDirectory);
            }
            if (!directory && resolved.hostDirectory) {
                std::error_code ignored;
                EXPECT_FALSE(std::filesystem::exists(*resolved.hostDirectory + "/" +
                                                         std::string(resolved.LastComponent()),
                                                     ignored));
            }
        }
    }
    const Location data = view.LocateHostDirectory(tmp / "work/Data");
    ASSERT_TRUE(data.hostDirectory);
    EXPECT_EQ(*data.hostDirectory, tmp / "work/Data");
    EXPECT_EQ(data.components.back(), "DATA~1");
    const Location file = view.LocateHostEntry(tmp / "work/Data/Long File Name.text");
    ASSERT_TRUE(file.hostDirectory);
    EXPECT_EQ(*file.hostDirectory, tmp / "work/Data");
    EXPECT_EQ(file.LastComponent(), "LONGFI~1.TEX");
}

// The entry a host path names may be a program, whose 8.3 name (its
// valid name too) then ends in ".EXE" unless it has an extension of its own,
// as in a read of its directory.
TEST_F(HostPathTest, AHostPathToAProgramEndsInItsExeName) {
    struct Case {
        const char* name;
        mode_t mode;
        const char* shortName;
    };
    const Case cases[] = {
        {"tool", 0755, "TOOL.EXE"},
        {"note", 0644, "NOTE"},
        {"run.sh", 0755, "RUN.SH"},
        {"longer tool", 0755, "LONGER~1.EXE"},
    };
    tmp.Dir("bin");
    const HostView view = ViewIn(tmp.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.File(std::string("bin/") + c.name, "#!/bin/sh\n", c.mode);
        const Location entry = view.LocateHostEntry(tmp / (std::string("bin/") + c.name));
        ASSERT_TRUE(entry.hostDirectory);
        EXPECT_EQ(*entry.hostDirectory, tmp / "bin");
        EXPECT_EQ(entry.LastComponent(), c.shortName);
    }
}

// A directory on the way that cannot be read names none of its entries by a
// DOS name, so a host path through it finds nothing, as its DOS path would;
// the directory that holds a file is read by the search itself. Here the
// drive is the temporary directory, so that the first read is of it.
TEST_F(HostPathTest, AHostPathThroughAnUnreadableDirectoryFindsNothing) {
    tmp.Dir("s");
    tmp.File("s/f");
    const HostView view({{'C', "/", "ext4", "", 0, 0}, {'D', tmp.path(), "ext4", "", 0, 0}}, "/");
    const std::string file = tmp / "s/f";
    ASSERT_EQ(view.LocateHostEntry(file).DosPath(), "D:\\S\\F");
    struct Case {
        int skip; // the opens before the refused one
        std::optional<std::string> hostDirectory;
    } cases[] = {{0, std::nullopt}, {1, tmp / "s"}}; // the drive's root; the file's directory
    for (const Case& c : cases) {
        Location placed;
        {
            sys::FaultScope faults{{sys::Call::open, c.skip, EACCES, 0, 1}};
            placed = view.LocateHostEntry(file);
        }
        EXPECT_EQ(placed.DosPath(), "D:\\S\\F") << c.skip;
        EXPECT_EQ(placed.hostDirectory, c.hostDirectory) << c.skip;
    }
    sys::FaultScope faults{{sys::Call::open, 0, EACCES, 0, 1}};
    EXPECT_EQ(view.ResolveExpanded("D:\\S\\F").hostDirectory, std::nullopt);
}

// Inside a removed working directory nothing is found by a host path either.
TEST_F(HostPathTest, AHostPathInsideARemovedWorkingDirectoryFindsNothing) {
    tmp.Dir("gone");
    const HostView removed(HostDriveTable(), tmp / "gone", true);
    EXPECT_EQ(removed.LocateHostDirectory(tmp / "gone").hostDirectory, std::nullopt);
    EXPECT_EQ(removed.LocateHostEntry(tmp / "gone").hostDirectory, tmp.path());
}

} // namespace
} // namespace luma::dos

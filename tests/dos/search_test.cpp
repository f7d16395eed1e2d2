/*
 * Checks DirectorySearch against real entries in a temporary directory: the DOS short names it
 * gives host files, its wildcard and attribute filtering, packed dates, volume labels and error
 * results. A test creates files, builds a HostView over the directory with ViewIn, resolves a DOS
 * pattern and walks the matches with FindFirst, Found and FindNext. The SearchAll helpers do that
 * walk, and Names, NameSet and ByName reshape the records for comparison. Tests that inject system
 * call faults or need state between calls drive a DirectorySearch themselves.
 */
#include "dos/search.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "tests/dos/temp_dir.h"

namespace luma::dos {
namespace {

using testing::TempDir;
using testing::ViewIn;

// The error is the one FindFirst gave. The code that ends the walk is not kept, so none with a
// full list means the search ran to its end, and any other error comes with no records.
struct Result {
    DosError error = DosError::none;
    std::vector<SearchRecord> records;
};

// Takes the search from the caller so that one built with its own label directory can be used, and
// the same object searched again afterwards.
Result SearchAll(DirectorySearch& search, const HostView& view, const std::string& pattern,
                 std::uint8_t mask) {
    Result r;
    r.error = search.FindFirst(view.Resolve(pattern), mask, EntryDetail::Full(view.Zone()));
    if (r.error != DosError::none) return r;
    // A successful FindFirst already holds the first match, so it is stored before FindNext is
    // asked. Testing FindNext first would lose that record.
    do r.records.push_back(search.Found());
    while (search.FindNext() == DosError::none);
    return r;
}

Result SearchAll(const HostView& view, const std::string& pattern, std::uint8_t mask) {
    DirectorySearch search(view);
    return SearchAll(search, view, pattern, mask);
}

// The attributes of the one entry a path names, as a search for it finds them.
std::optional<std::uint8_t> AttributesOf(const HostView& view, const std::string& path) {
    // Mask 0x37 is read-only 0x01, hidden 0x02, system 0x04, directory 0x10 and archive 0x20, so
    // an entry is found whichever of these it has. A narrower mask would turn a hidden file into
    // nullopt instead of reporting its bits.
    DirectorySearch search(view);
    if (search.FindFirst(view.Resolve(path), 0x37, EntryDetail::Full(view.Zone())) !=
        DosError::none)
        return std::nullopt;
    return search.Found().attribute;
}

// Keeps the order of the search and any duplicates, which the tests of stable order and collisions
// depend on.
std::vector<std::string> Names(const Result& r) {
    std::vector<std::string> names;
    for (const SearchRecord& rec : r.records) names.push_back(rec.name);
    return names;
}

// Drops order and duplicates. A test that must notice an entry returned twice has to compare the
// number of records as well.
std::set<std::string> NameSet(const Result& r) {
    std::vector<std::string> names = Names(r);
    return {names.begin(), names.end()};
}

// With duplicate names the last record wins. Callers index the map with [], which adds a default
// record for an absent name, so a missing entry shows up as wrong values rather than as a lookup
// failure.
std::map<std::string, SearchRecord> ByName(const Result& r) {
    std::map<std::string, SearchRecord> map;
    for (const SearchRecord& rec : r.records) map[rec.name] = rec;
    return map;
}

// GoogleTest builds a new fixture object for each test, so each starts with its own TempDir and
// the files of one test cannot collide with those of another.
class DirectorySearchTest : public ::testing::Test {
  protected:
    TempDir tmp;
};

TEST_F(DirectorySearchTest, ShortNamesOfEveryKindOfHostName) {
    // Names that fit 8.3 pass through in upper case; the others are cut to six characters plus ~n.
    // Spaces and leading dots vanish, and only the last dot starts the extension: archive.tar.gz
    // gives ARCHIV~1.GZ. Accented e becomes byte 0x90 of code page 437, while characters without a
    // counterpart, invalid bytes and control characters become underscores. README and Readme
    // would both be README, so the one already in upper case keeps it and the other gets README~1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"readme.txt", "README.TXT"},
        {"longfilename.txt", "LONGFI~1.TXT"},
        {"longfilename2.txt", "LONGFI~2.TXT"},
        {".profile", "PROFIL~1"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"my file.doc", "MYFILE~1.DOC"},
        {"caf\xC3\xA9.txt", "CAF\x90.TXT"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__~1.TXT"},
        {"bad\xFF\xFE.dat", "BAD__~1.DAT"},
        {"new\nline", "NEW_LI~1"},
        {"ctrl\x01\x1b[31m", "CTRL__~1"},
        {std::string(255, 'n'), "NNNNNN~1"},
        {"README", "README"},
        {"Readme", "README~1"},
    };
    for (const auto& [host, expected] : cases) tmp.File(host);
    const HostView view = ViewIn(tmp.path());
    Result r = SearchAll(view, "*.*", 0x37);
    ASSERT_EQ(r.error, DosError::none);
    std::set<std::string> names = NameSet(r);
    for (const auto& [host, expected] : cases) EXPECT_EQ(names.count(expected), 1u) << expected;
    // The two extra records are "." and "..", so 14 host names must give 16. The count also
    // catches a host file listed twice or under a stray name, which the set hides.
    EXPECT_EQ(r.records.size(), cases.size() + 2);
    for (const SearchRecord& rec : r.records) {
        // The cast matters where char is signed: byte 0x90 would otherwise be negative and fail
        // the comparison although it is no control character.
        for (char c : rec.name) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << rec.name;
    }
}

TEST_F(DirectorySearchTest, CollisionsBeyondTenShortenTheBase) {
    // The names differ only in their last digits, far behind the point where the base is cut, so
    // all twelve compete for the same short name.
    for (int i = 0; i < 12; ++i) tmp.File("a long collision " + std::to_string(100 + i) + ".txt");
    const HostView view = ViewIn(tmp.path());
    std::vector<std::string> names = Names(SearchAll(view, "*.TXT", 0x37));
    // Which file gets which number is not checked, only that the twelve names are the right ones.
    // Both lists are sorted as text, where ~10 does not follow ~9.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int i = 1; i <= 9; ++i) expected.push_back("ALONGC~" + std::to_string(i) + ".TXT");
    // The base and its tail share eight characters. ALONGC~9 fills them, so a two-digit number
    // costs the base one more letter: ALONG~10.
    for (int i = 10; i <= 12; ++i) expected.push_back("ALONG~" + std::to_string(i) + ".TXT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(DirectorySearchTest, ProgramsGetExe) {
    // An executable file without an extension gains .EXE. The other entries are the
    // counterexamples: notes is not executable, build.sh has an extension already, and bin has
    // execute bits but is a directory.
    tmp.File("lumalst", "x", 0755);
    tmp.File("notes", "x", 0644);
    tmp.File("build.sh", "x", 0755);
    tmp.Dir("bin");
    chmod((tmp / "bin").c_str(), 0755);
    const HostView view = ViewIn(tmp.path());
    std::set<std::string> names = NameSet(SearchAll(view, "*.*", 0x37));
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "LUMALST.EXE", "NOTES", "BUILD.SH", "BIN"}));
    // The added extension must take part in matching too, not just in the name shown.
    EXPECT_EQ(NameSet(SearchAll(view, "*.EXE", 0x37)), std::set<std::string>{"LUMALST.EXE"});
}

TEST_F(DirectorySearchTest, WildcardMasks) {
    for (const char* n :
         {"a.pas", "b.pas", "readme", "readme.txt", "readme.1st", "x", "xy.pas", "main.c"})
        tmp.File(n);
    const HostView view = ViewIn(tmp.path());
    struct Case {
        const char* pattern;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"*.*",
         {".", "..", "A.PAS", "B.PAS", "README", "README.TXT", "README.1ST", "X", "XY.PAS",
          "MAIN.C"}},
        {"*.pas", {"A.PAS", "B.PAS", "XY.PAS"}},
        {"README.*", {"README", "README.TXT", "README.1ST"}},
        {"?", {".", "X"}},
        {"?.*", {".", "A.PAS", "B.PAS", "X"}},
        {"??.PAS", {"A.PAS", "B.PAS", "XY.PAS"}},
        {"*", {".", "..", "README", "X"}},
        {"*.C", {"MAIN.C"}},
        {"NOTHING.*", {}},
    };
    for (const Case& c : cases) {
        Result r = SearchAll(view, c.pattern, 0x37);
        EXPECT_EQ(NameSet(r), c.expected) << c.pattern;
        // A pattern that matches nothing in an existing directory is fileNotFound; pathNotFound is
        // kept for directories and drives that are missing.
        EXPECT_EQ(r.error, c.expected.empty() ? DosError::fileNotFound : DosError::none)
            << c.pattern;
    }
}

TEST_F(DirectorySearchTest, DotEntriesComeFirstAndAreDirectories) {
    tmp.File("a");
    tmp.Dir("sub");
    const HostView view = ViewIn(tmp.path());
    Result r = SearchAll(view, "*.*", 0x37);
    // The four are ".", "..", A and SUB. Asserted because the lines below index the records
    // directly.
    ASSERT_GE(r.records.size(), 4u);
    EXPECT_EQ(r.records[0].name, ".");
    EXPECT_EQ(r.records[1].name, "..");
    EXPECT_EQ(r.records[0].attribute & ATTR_DIRECTORY, ATTR_DIRECTORY);
    EXPECT_EQ(r.records[1].attribute & ATTR_DIRECTORY, ATTR_DIRECTORY);
    // Without the directory bit neither they nor SUB are found.
    EXPECT_EQ(NameSet(SearchAll(view, "*.*", 0x27)), std::set<std::string>{"A"});
}

TEST_F(DirectorySearchTest, DriveRootHasNoDotEntries) {
    const HostView view = ViewIn(tmp.path());
    Result r = SearchAll(view, "C:\\*.*", 0x37);
    ASSERT_EQ(r.error, DosError::none);
    ASSERT_FALSE(r.records.empty());
    for (const SearchRecord& rec : r.records) {
        EXPECT_NE(rec.name, ".");
        EXPECT_NE(rec.name, "..");
    }
    // C:\ is "/": its entries are those of the host root.
    EXPECT_EQ(NameSet(r).count("TMP") + NameSet(r).count("PROC") + NameSet(r).count("USR"),
              static_cast<std::size_t>(access("/tmp", F_OK) == 0) + (access("/proc", F_OK) == 0) +
                  (access("/usr", F_OK) == 0));
}

TEST_F(DirectorySearchTest, AttributeMasksHideHiddenButNotSystemOnly) {
    // One entry for each source of attribute bits: a leading dot gives hidden, a missing write
    // permission read-only, and a fifo or a link without a target system. A link that resolves
    // takes the attributes of its target.
    tmp.File("plain.txt");
    tmp.File(".hidden");
    tmp.File("locked.txt", "x", 0444);
    ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("no-such-target", (tmp / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("plain.txt", (tmp / "link.txt").c_str()), 0);
    tmp.Dir("subdir");
    const HostView view = ViewIn(tmp.path());

    std::map<std::string, SearchRecord> all = ByName(SearchAll(view, "*.*", 0x37));
    ASSERT_EQ(all.count("HIDDEN~1"), 1u);
    EXPECT_EQ(all["HIDDEN~1"].attribute, ATTR_HIDDEN | ATTR_ARCHIVE);
    EXPECT_EQ(all["PLAIN.TXT"].attribute, ATTR_ARCHIVE);
    EXPECT_EQ(all["PLAIN.TXT"].size, 1);
    EXPECT_EQ(all["LOCKED.TXT"].attribute, ATTR_READ_ONLY | ATTR_ARCHIVE);
    EXPECT_EQ(all["PIPE"].attribute, ATTR_SYSTEM);
    EXPECT_EQ(all["DANGLING"].attribute, ATTR_SYSTEM);
    EXPECT_EQ(all["LINK.TXT"].attribute, ATTR_ARCHIVE); // followed to the file
    EXPECT_EQ(all["SUBDIR"].attribute, ATTR_DIRECTORY);
    EXPECT_EQ(all["SUBDIR"].size, 0);

    // 0x35 is 0x37 without the hidden bit 0x02. The system bit 0x04 is still in it, so the fifo
    // and the dangling link stay listed.
    std::set<std::string> without = NameSet(SearchAll(view, "*.*", 0x35));
    EXPECT_EQ(without.count("HIDDEN~1"), 0u);
    EXPECT_EQ(without.count("PIPE"), 1u);
    EXPECT_EQ(without.count("DANGLING"), 1u);
    EXPECT_EQ(without.count("LOCKED.TXT"), 1u);

    // Only what has no hidden, system or directory bit: the plain files.
    EXPECT_EQ(NameSet(SearchAll(view, "*.*", 0x00)),
              (std::set<std::string>{"PLAIN.TXT", "LOCKED.TXT", "LINK.TXT"}));
}

TEST_F(DirectorySearchTest, DosAttribExtendedAttributeDecidesTheBits) {
    tmp.File("hidsys.dat");
    tmp.File("marked.txt");
    const char value[] = "0x6";
    // The first setxattr doubles as a probe: where it fails the test is skipped, not failed.
    // Length 3 stores the text 0x6 without its terminating zero.
    if (setxattr((tmp / "hidsys.dat").c_str(), "user.DOSATTRIB", value, 3, 0) != 0) {
        GTEST_SKIP() << "the temporary file system keeps no user extended attributes (errno "
                     << errno << ")";
    }
    ASSERT_EQ(setxattr((tmp / "marked.txt").c_str(), "user.DOSATTRIB", "0x21", 4, 0), 0);
    // The entries' attributes count because the directory is marked too, as
    // Samba and Wine mark the directories they manage.
    ASSERT_EQ(setxattr(tmp.path().c_str(), "user.DOSATTRIB", "0x10", 4, 0), 0);
    const HostView view = ViewIn(tmp.path());
    std::map<std::string, SearchRecord> all = ByName(SearchAll(view, "*.*", 0x37));
    // 0x6 is hidden 0x02 plus system 0x04. The stored value replaces the usual bits instead of
    // adding to them, so the archive bit of an ordinary file is absent.
    EXPECT_EQ(all["HIDSYS.DAT"].attribute, ATTR_HIDDEN | ATTR_SYSTEM);
    EXPECT_EQ(all["MARKED.TXT"].attribute, ATTR_READ_ONLY | ATTR_ARCHIVE);
    EXPECT_EQ(NameSet(SearchAll(view, "*.*", 0x35)).count("HIDSYS.DAT"), 0u);
    EXPECT_EQ(AttributesOf(view, "HIDSYS.DAT"), ATTR_HIDDEN | ATTR_SYSTEM);
}

// Every entry's user.DOSATTRIB counts, whether its directory carries one or
// not, in every read a listing makes: a hidden file is left out where hidden
// entries are, and a directory that no status is read of still shows its
// bits.
TEST_F(DirectorySearchTest, DosAttribCountsInEveryDirectory) {
    tmp.Dir("plain");
    tmp.Dir("plain/hiddir");
    tmp.File("plain/hidsys.dat");
    tmp.File("plain/shown.txt");
    if (setxattr((tmp / "plain/hidsys.dat").c_str(), "user.DOSATTRIB", "0x6", 3, 0) != 0) {
        GTEST_SKIP() << "the temporary file system keeps no user extended attributes (errno "
                     << errno << ")";
    }
    ASSERT_EQ(setxattr((tmp / "plain/hiddir").c_str(), "user.DOSATTRIB", "0x12", 4, 0), 0);
    const HostView view = ViewIn(tmp.path());
    const Location where = view.Resolve("PLAIN\\*.*");
    // The three levels of detail let a listing read less about each entry, yet the attribute bits
    // have to come out the same for all of them.
    for (const EntryDetail detail : {EntryDetail::Full(view.Zone()), EntryDetail::NoDates(),
                                     EntryDetail::NoDirectoryStatus()}) {
        DirectorySearch search(view);
        std::map<std::string, std::uint8_t> found;
        for (DosError e = search.FindFirst(where, 0x37, detail); e == DosError::none;
             e = search.FindNext())
            found[search.Found().name] = search.Found().attribute;
        EXPECT_EQ(found["HIDSYS.DAT"], ATTR_HIDDEN | ATTR_SYSTEM);
        EXPECT_EQ(found["HIDDIR"], ATTR_DIRECTORY | ATTR_HIDDEN);
        EXPECT_EQ(found["SHOWN.TXT"], ATTR_ARCHIVE);
    }
    const std::set<std::string> shown = NameSet(SearchAll(view, "PLAIN\\*.*", 0x35));
    EXPECT_EQ(shown.count("HIDSYS.DAT"), 0u);
    EXPECT_EQ(shown.count("SHOWN.TXT"), 1u);
    EXPECT_EQ(AttributesOf(view, "PLAIN\\HIDSYS.DAT"), ATTR_HIDDEN | ATTR_SYSTEM);
}

// The listed directory's own user.DOSATTRIB decides ".", its parent's "..",
// in every read a listing makes; each is asked once, so that a directory of
// one entry takes three queries: the directory's own (which also tells
// whether its file system keeps such attributes), "..", the entry.
TEST_F(DirectorySearchTest, OwnEntriesTakeTheirBitsFromOneQueryEach) {
    tmp.Dir("plain");
    tmp.File("plain/marked.txt");
    if (setxattr((tmp / "plain").c_str(), "user.DOSATTRIB", "0x12", 4, 0) != 0) {
        GTEST_SKIP() << "the temporary file system keeps no user extended attributes (errno "
                     << errno << ")";
    }
    // The temporary directory is the parent of PLAIN, so its 0x14, directory plus system, is what
    // \"..\" must show, while PLAIN's own 0x12, directory plus hidden, belongs to \".\".
    ASSERT_EQ(setxattr(tmp.path().c_str(), "user.DOSATTRIB", "0x14", 4, 0), 0);
    ASSERT_EQ(setxattr((tmp / "plain/marked.txt").c_str(), "user.DOSATTRIB", "0x21", 4, 0), 0);
    const HostView view = ViewIn(tmp.path());
    // Resolved before any fault is set, so that the limit of three counts the queries of the
    // search and not those of finding the path.
    const Location where = view.Resolve("PLAIN\\*.*");
    for (const EntryDetail detail : {EntryDetail::Full(view.Zone()), EntryDetail::NoDates(),
                                     EntryDetail::NoDirectoryStatus()}) {
        // A fourth query would fail, and the entry asked last lose its bits.
        sys::FaultScope faults({{sys::Call::getxattr, 3, EIO, 0, 1}});
        DirectorySearch search(view);
        std::map<std::string, std::uint8_t> found;
        for (DosError e = search.FindFirst(where, 0x37, detail); e == DosError::none;
             e = search.FindNext())
            found[search.Found().name] = search.Found().attribute;
        EXPECT_EQ(found["."], ATTR_DIRECTORY | ATTR_HIDDEN);
        EXPECT_EQ(found[".."], ATTR_DIRECTORY | ATTR_SYSTEM);
        EXPECT_EQ(found["MARKED.TXT"], ATTR_READ_ONLY | ATTR_ARCHIVE);
    }
    // Without hidden entries, the hidden directory's "." is left out.
    const std::set<std::string> shown = NameSet(SearchAll(view, "PLAIN\\*.*", 0x35));
    // 0x35 leaves out hidden entries but admits system ones, so \"..\" with its system bit stays.
    // That PLAIN itself is hidden does not keep it from being listed by name.
    EXPECT_EQ(shown, (std::set<std::string>{"..", "MARKED.TXT"}));
}

// Where the directory's own query says the file system keeps no user
// attributes, no entry is asked; where the kernel lacks the query relative
// to the directory, the entries are asked by path.
TEST_F(DirectorySearchTest, DosAttribIsAskedAsTheFileSystemAllows) {
    tmp.File("hidden.dat");
    if (setxattr((tmp / "hidden.dat").c_str(), "user.DOSATTRIB", "0x22", 4, 0) != 0) {
        GTEST_SKIP() << "the temporary file system keeps no user extended attributes (errno "
                     << errno << ")";
    }
    const HostView view = ViewIn(tmp.path());
    // Each call makes a new search, so nothing read under one fault carries over to the next.
    // EXPECT is used because GoogleTest's ASSERT macros need a function returning void. The
    // archive bit of 0x22 is masked off.
    const auto hiddenBit = [&]() {
        DirectorySearch search(view);
        EXPECT_EQ(search.FindFirst(view.Resolve("HIDDEN.DAT"), 0x37, EntryDetail::NoDates()),
                  DosError::none);
        return search.Found().attribute & ATTR_HIDDEN;
    };
    // The run without faults shows that the attribute is read at all; otherwise the 0 expected
    // below would prove nothing.
    ASSERT_EQ(hiddenBit(), ATTR_HIDDEN);
    {
        // Only the directory's own query fails: an entry asked would tell.
        sys::FaultScope faults({{sys::Call::getxattr, 0, ENOTSUP, 0, 1}});
        // The name has no leading dot, so the hidden bit can come only from the attribute, and 0
        // means the entry was not asked.
        EXPECT_EQ(hiddenBit(), 0);
    }
    {
        // Index 1 picks the second query, the entry's own, after the directory's has succeeded.
        // The bit must still arrive through the query by path.
        sys::FaultScope faults({{sys::Call::getxattr, 1, ENOSYS, 0, 1}});
        EXPECT_EQ(hiddenBit(), ATTR_HIDDEN);
    }
}

TEST_F(DirectorySearchTest, ThreeThousandFilesAllFoundOnceInOneStableOrder) {
    // The names agree in their first letters, so the short names depend on the number alone,
    // growing to four digits and shortening the base as they go.
    for (int i = 0; i < 3000; ++i) tmp.File("entry number " + std::to_string(i) + ".dat");
    const HostView view = ViewIn(tmp.path());
    Result first = SearchAll(view, "*.*", 0x37);
    ASSERT_EQ(first.error, DosError::none);
    ASSERT_EQ(first.records.size(), 3002u);
    std::set<std::string> names = NameSet(first);
    // 3000 files plus \".\" and \"..\". As many distinct names as records means no short name was
    // given twice.
    EXPECT_EQ(names.size(), 3002u);
    // A second, independent search must assign the same names in the same order, or a short name
    // taken from one listing could mean another file in the next.
    EXPECT_EQ(Names(SearchAll(view, "*.*", 0x37)), Names(first));
}

TEST_F(DirectorySearchTest, MissingPathAndMissingDriveFindNothing) {
    const HostView view = ViewIn(tmp.path());
    DirectorySearch search(view);
    EXPECT_EQ(
        search.FindFirst(view.Resolve("NOSUCHDIR\\*.*"), 0x37, EntryDetail::Full(view.Zone())),
        DosError::pathNotFound);
    // After a failed FindFirst the record is blank and FindNext reports the end, so a caller that
    // ignores the error reads no stale entry.
    EXPECT_EQ(search.Found().name, "");
    EXPECT_EQ(search.FindNext(), DosError::noMoreFiles);

    char missing = 0;
    // Drives depend on the machine, so a free letter is looked for from Z down to D. The loop
    // stops at the first one without a drive.
    for (char letter = 'Z'; letter >= 'D' && missing == 0; --letter) {
        if (view.FindDrive(letter) == nullptr) missing = letter;
    }
    ASSERT_NE(missing, 0);
    EXPECT_EQ(search.FindFirst(view.Resolve(std::string(1, missing) + ":\\*.*"), 0x37,
                               EntryDetail::Full(view.Zone())),
              DosError::pathNotFound);
    EXPECT_EQ(search.FindFirst(view.Resolve("A:\\*.*"), 0x37, EntryDetail::Full(view.Zone())),
              DosError::pathNotFound);
    // A label search on a missing drive is also pathNotFound, unlike a drive that merely has no
    // label, which gives fileNotFound.
    EXPECT_EQ(search.FindFirst(view.Resolve(std::string(1, missing) + ":\\*.*"), ATTR_VOLUME_LABEL,
                               EntryDetail::Full(view.Zone())),
              DosError::pathNotFound);
    EXPECT_EQ(search.Found().name, "");

    tmp.File("file");
    // A file used as a directory counts as a missing path.
    EXPECT_EQ(search.FindFirst(view.Resolve("FILE\\*.*"), 0x37, EntryDetail::Full(view.Zone())),
              DosError::pathNotFound);
}

TEST_F(DirectorySearchTest, UnreadableDirectoryFindsNothing) {
    // Permission bits do not stop root, so the directory would open and the test could not show
    // the failure.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    tmp.Dir("closed");
    tmp.File("closed/inside");
    chmod((tmp / "closed").c_str(), 0);
    const HostView view = ViewIn(tmp.path());
    DirectorySearch search(view);
    // Any error will do here; the test does not fix which one an unreadable directory gives.
    EXPECT_NE(search.FindFirst(view.Resolve("CLOSED\\*.*"), 0x37, EntryDetail::Full(view.Zone())),
              DosError::none);
    EXPECT_EQ(search.Found().name, "");
}

TEST_F(DirectorySearchTest, FindNextKeepsWhatFindFirstReadWhenTheDirectoryGoes) {
    tmp.Dir("going");
    for (int i = 0; i < 50; ++i) tmp.File("going/f" + std::to_string(i));
    const HostView view = ViewIn(tmp.path());
    DirectorySearch search(view);
    ASSERT_EQ(search.FindFirst(view.Resolve("GOING\\*.*"), 0x37, EntryDetail::Full(view.Zone())),
              DosError::none);
    std::filesystem::remove_all(tmp / "going");
    // Starts at 1 for the match FindFirst already holds. With 50 files and the two dot entries the
    // walk has to reach 52 although the directory is gone.
    int count = 1;
    while (search.FindNext() == DosError::none) ++count;
    EXPECT_EQ(count, 52);
    // A new FindFirst on the same object reads the disk again and must not answer from the list it
    // kept.
    EXPECT_EQ(search.FindFirst(view.Resolve("GOING\\*.*"), 0x37, EntryDetail::Full(view.Zone())),
              DosError::pathNotFound);
}

TEST_F(DirectorySearchTest, SubdirectoriesAreNamedByShortOrHostName) {
    tmp.Dir("A Long Directory Name");
    tmp.File("A Long Directory Name/inner.txt");
    const HostView view = ViewIn(tmp.path());
    // The directory part may be its short name, its host name in any case with a forward slash, or
    // a path that leaves through .. and comes back; all three reach the same file.
    EXPECT_EQ(NameSet(SearchAll(view, "ALONGD~1\\*.TXT", 0x37)),
              std::set<std::string>{"INNER.TXT"});
    EXPECT_EQ(NameSet(SearchAll(view, "a long directory name/*.txt", 0x37)),
              std::set<std::string>{"INNER.TXT"});
    EXPECT_EQ(NameSet(SearchAll(view, "ALONGD~1\\..\\ALONGD~1\\INNER.*", 0x37)),
              std::set<std::string>{"INNER.TXT"});
}

TEST_F(DirectorySearchTest, DatesAreThePackedModificationTime) {
    tmp.File("old.txt");
    tmp.File("ancient.txt");
    struct timespec times[2] = {{0, 0}, {0, 0}};
    std::tm local{};
    local.tm_year = 1995 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 4;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 31;
    // -1 lets mktime work out whether daylight saving applies, so the file gets 13:45:31 on the
    // local clock in any time zone.
    local.tm_isdst = -1;
    times[0].tv_sec = times[1].tv_sec = mktime(&local);
    ASSERT_EQ(utimensat(AT_FDCWD, (tmp / "old.txt").c_str(), times, 0), 0);
    // DOS dates begin in 1980, so this one cannot be packed as it is.
    times[0].tv_sec = times[1].tv_sec = 86400 * 365; // 1971
    ASSERT_EQ(utimensat(AT_FDCWD, (tmp / "ancient.txt").c_str(), times, 0), 0);
    const HostView view = ViewIn(tmp.path());
    std::map<std::string, SearchRecord> all = ByName(SearchAll(view, "*.*", 0x37));
    // The date word is (1995 - 1980) << 9 | 7 << 5 | 4 = 0x1EE4. The time word is 13 << 11 | 45 <<
    // 5 | 15 = 0x6DAF, the seconds being stored in steps of two, so 31 becomes 15.
    EXPECT_EQ(all["OLD.TXT"].dateTime, (0x1EE4u << 16) | 0x6DAFu);
    // A time before 1980 is raised to the earliest DOS date: 0x0021 is year 0, month 1, day 1,
    // with midnight as the time.
    EXPECT_EQ(all["ANCIENT.TXT"].dateTime, 0x00210000u);
}

TEST_F(DirectorySearchTest, LabelSearchFindsOnlyTheLabel) {
    tmp.Dir("labels");
    tmp.File("plain.txt");
    const HostView view = ViewIn(tmp.path());
    // The second argument is the directory in which labels are looked up, as links named after the
    // label and pointing to the device. It is still empty, so there is no label, and plain.txt
    // must not be returned in its place.
    DirectorySearch none(view, tmp / "labels");
    EXPECT_EQ(
        none.FindFirst(view.Resolve("*.*"), ATTR_VOLUME_LABEL, EntryDetail::Full(view.Zone())),
        DosError::fileNotFound);
    EXPECT_EQ(none.Found().name, "");

    const DriveInfo* c = view.FindDrive('C');
    ASSERT_NE(c, nullptr);
    struct stat st {};
    // A label is matched through the device behind the drive. Where the root has no device file,
    // as on an overlay file system, there is nothing to link to.
    if (c->source.empty() || c->source[0] != '/' || stat(c->source.c_str(), &st) != 0) {
        GTEST_SKIP() << "drive C: has no device file here (" << c->source << ")";
    }
    // The doubled backslash puts the literal text \x20 into the link's name, the way udev writes a
    // space in a label.
    ASSERT_EQ(symlink(c->source.c_str(), (tmp / "labels/Test\\x20Label1").c_str()), 0);
    DirectorySearch labelled(view, tmp / "labels");
    Result r = SearchAll(labelled, view, "C:\\*.*", ATTR_VOLUME_LABEL);
    ASSERT_EQ(r.error, DosError::none);
    ASSERT_EQ(r.records.size(), 1u);
    // The label is decoded, put in upper case and split like a file name: the 11 characters TEST
    // LABEL1 become eight, a dot and three.
    EXPECT_EQ(r.records[0].name, "TEST LAB.EL1");
    EXPECT_EQ(r.records[0].attribute, ATTR_VOLUME_LABEL);
    EXPECT_NE(r.records[0].dateTime, 0u);
    // Without dates the same label, dated 0.
    ASSERT_EQ(
        labelled.FindFirst(view.Resolve("C:\\*.*"), ATTR_VOLUME_LABEL, EntryDetail::NoDates()),
        DosError::none);
    EXPECT_EQ(labelled.Found().name, "TEST LAB.EL1");
    EXPECT_EQ(labelled.Found().dateTime, 0u);
    // The label is the drive's, whichever directory is named.
    if (view.CurrentDrive() == 'C') {
        EXPECT_EQ(SearchAll(labelled, view, "*.*", ATTR_VOLUME_LABEL).records.size(), 1u);
    }
    // The label has to match the pattern like any other name, and TEST LAB.EL1 does not begin with
    // X.
    EXPECT_EQ(labelled.FindFirst(view.Resolve("C:\\X*.*"), ATTR_VOLUME_LABEL,
                                 EntryDetail::Full(view.Zone())),
              DosError::fileNotFound);
}

} // namespace
} // namespace luma::dos

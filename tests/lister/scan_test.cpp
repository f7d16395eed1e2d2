/*
 * Exercises the directory scan from host files up to the totals in the printed footer. The text
 * and bit helpers are called directly on literal values. The scans run against a real temporary
 * directory: a test creates its files, resolves a mask through a host view, and ScanDirectory
 * fills a DirectoryListing from it. Positions are checked after a sort, while two unsorted scans
 * of one unchanged directory are compared entry by entry. The later tests pin down when file dates
 * are converted and when the time zone behind them is loaded.
 */
#include "dos/host_view.h"
#include "lister/scan.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/time.h>
#include <vector>

#include "console/console.h"
#include "dos/drives.h"
#include "dos/search.h"
#include "entry_fixture.h"
#include "lister/listing.h"
#include "lister/number_text.h"
#include "lister/paging.h"
#include "lister/sort.h"
#include "temp_dir.h"

using namespace luma;
using namespace luma::lister;
using namespace luma::lister::testing;

// An empty label gets the placeholder text. Otherwise the dot goes, so an 8.3 style label reads as
// one word, and the result is limited to 15 characters: the 19 letters A to S end at O.
TEST(Scan, VolumeLabelText) {
    EXPECT_EQ(VolumeLabelText(""), "No Label");
    EXPECT_EQ(VolumeLabelText("MYDISK.001"), "MYDISK001");
    EXPECT_EQ(VolumeLabelText("DATA"), "DATA");
    EXPECT_EQ(VolumeLabelText("ABCDEFGH.IJK"), "ABCDEFGHIJK");
    EXPECT_EQ(VolumeLabelText("ABCDEFGHIJKLMNOPQRS"), "ABCDEFGHIJKLMNO");
}

// The pass goes forward by index and steps on even after a removal, so the second of two adjacent
// matches survives. For "....": index 0 leaves "...", index 1 leaves "..", and index 2 is then
// past the end.
TEST(Scan, RemoveInOnePass) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"MYDISK.001", "MYDISK001"},
        {"A.B.C", "ABC"},
        {"NODOTS", "NODOTS"},
        {"", ""},
        {".", ""},
        {".A.B.", "AB"},
        // The removed character's successor moves into the visited place.
        {"A..B", "A.B"},
        {"...", "."},
        {"....", ".."},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveInOnePass('.', c.text), c.expected) << c.text;
}

TEST(Scan, RemoveInOnePassCutsTo80OnEntry) {
    const std::string text(100, 'x');
    // No dot occurs here, so the loss of 20 characters comes from the length limit alone.
    EXPECT_EQ(RemoveInOnePass('.', text), std::string(80, 'x'));
    // Only the first 80 are visited: a character beyond them never moves in.
    EXPECT_EQ(RemoveInOnePass('.', std::string(79, 'x') + ".."), std::string(79, 'x'));
}

// A packed time keeps the seconds in its low five bits, in units of two: 29 stands for 58 seconds.
// Clearing them must leave minutes, hours and the date in the upper 16 bits as they were, and a
// value whose seconds are already zero must come back unchanged.
TEST(Scan, ZeroSeconds) {
    const std::uint32_t date = static_cast<std::uint32_t>((15 * 512 + 7 * 32 + 4)) << 16;
    EXPECT_EQ(ZeroSeconds(date | (13 * 2048 + 5 * 32 + 29)), date | (13 * 2048 + 5 * 32));
    EXPECT_EQ(ZeroSeconds(date | (23 * 2048 + 59 * 32)), date | (23 * 2048 + 59 * 32));
}

namespace {

class ScanDirectoryTest : public ::testing::Test {
  protected:
    // The view of the host with the temporary directory as its working
    // directory: nothing changes the process's own.
    void SetUp() override { cwd_ = view_.Expand(""); }
    // Fills the file with `size` bytes, so the size a scan reports can be checked exactly; by
    // default the file is empty.
    void File(const std::string& name, std::size_t size = 0) {
        std::ofstream(dir_ / name) << std::string(size, 'x');
    }
    // The order of these members matters, since they are initialised as declared: dir_ refers to
    // the path held by temp_, and view_ is built from dir_.
    luma::lister::testing::TempDirectory temp_;
    const std::filesystem::path& dir_ = temp_.Path();
    const dos::HostView view_{dos::HostDriveTable(), dir_.string()};
    // The working directory as the view expands it. The tests append masks and subdirectory names
    // straight to it, so it has to end in a separator.
    std::string cwd_;
};

// The expected packed date, worked out apart from the scan through the process's local zone. The
// additions undo the offsets of std::tm, which counts years from 1900 and months from 0.
std::uint32_t PackedLocal(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return Packed(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

} // namespace

TEST_F(ScanDirectoryTest, FindsEntriesWithFieldsAndZeroedSeconds) {
    File("B.PAS", 1234);
    File("A.TXT", 7);
    File(".hidden", 3);
    std::filesystem::create_directory(dir_ / "SUB");
    // 13:05:37 local time on some day: the seconds must vanish.
    std::tm tm{};
    tm.tm_year = 2001 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 9;
    tm.tm_hour = 13;
    tm.tm_min = 5;
    tm.tm_sec = 37;
    // A negative value lets mktime find out whether daylight saving applies; a fixed 0 could shift
    // the hour in zones that observe it in June.
    tm.tm_isdst = -1;
    const std::time_t stamp = mktime(&tm);
    timeval times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimes((dir_ / "A.TXT").c_str(), times), 0);

    DirectoryListing listing;
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + "*.*"), true, listing), ScanResult::ok);
    EXPECT_FALSE(listing.volumeLabel.empty());
    SortEntries(listing.table, SortKey::name, true);
    std::vector<std::string> names = Names(listing.table);
    // Three files and SUB, plus the "." and ".." entries. This is an ASSERT because the lines
    // below index into the vector.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], ".");
    EXPECT_EQ(names[1], "..");
    EXPECT_EQ(names[2], "SUB");
    // The pointer refers into listing.table, so it holds while that table is neither sorted nor
    // refilled. A missing name gives null, hence the ASSERT_NE before a result is first used.
    const auto find = [&](std::string_view name) -> const EntryRecord* {
        for (std::size_t i = 0; i < listing.table.entryCount; ++i)
            if (listing.table[i].Name() == name) return &listing.table[i];
        return nullptr;
    };
    const EntryRecord* a = find("A.TXT");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->size, 7);
    EXPECT_EQ(a->attribute & ATTR_ARCHIVE, ATTR_ARCHIVE);
    EXPECT_EQ(a->dateTime, PackedLocal(stamp) & ~0x1Fu);
    EXPECT_EQ(a->dateTime & 0x1F, 0u);
    ASSERT_NE(find("B.PAS"), nullptr);
    EXPECT_EQ(find("B.PAS")->size, 1234);
    EXPECT_TRUE(find("SUB")->IsDirectory());
    // Exactly one: the leading dot hides ".hidden", but "." and ".." must not be marked hidden.
    int hidden = 0;
    for (std::size_t i = 0; i < listing.table.entryCount; ++i)
        hidden += (listing.table[i].attribute & ATTR_HIDDEN) != 0;
    EXPECT_EQ(hidden, 1);

    DirectoryListing withoutHidden;
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + "*.*"), false, withoutHidden),
              ScanResult::ok);
    // The six entries less ".hidden".
    EXPECT_EQ(withoutHidden.table.entryCount, 5u);
    for (std::size_t i = 0; i < withoutHidden.table.entryCount; ++i)
        EXPECT_EQ(withoutHidden.table[i].attribute & ATTR_HIDDEN, 0);

    // The mask applies to directories as well: SUB, "." and ".." do not match *.PAS and drop out.
    DirectoryListing masked;
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + "*.PAS"), true, masked), ScanResult::ok);
    EXPECT_EQ(Names(masked.table), std::vector<std::string>{"B.PAS"});
}

// Finding nothing is not an error: a missing directory, a mask without matches and a missing drive
// each give ScanResult::ok with an empty table. The drive also shows the placeholder label.
TEST_F(ScanDirectoryTest, MissingPathAndMissingDriveGiveNoEntries) {
    DirectoryListing listing;
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + "NOPE\\*.*"), true, listing),
              ScanResult::ok);
    EXPECT_EQ(listing.table.entryCount, 0u);
    DirectoryListing none;
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + "*.XYZ"), true, none), ScanResult::ok);
    EXPECT_EQ(none.table.entryCount, 0u);
    DirectoryListing drive;
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve("B:\\*.*"), true, drive), ScanResult::ok);
    EXPECT_EQ(drive.table.entryCount, 0u);
    EXPECT_EQ(drive.volumeLabel, "No Label");
}

// Where no footer shows the label, it is not looked up: the entries are
// the same, the label is left empty.
TEST_F(ScanDirectoryTest, TheLabelIsLookedUpOnlyWhereItIsShown) {
    DirectoryListing shown, skipped;
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + "*.*"), true, shown), ScanResult::ok);
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + "*.*"), true, skipped, ScanDates::converted,
                            nullptr, false, VolumeLabel::skipped),
              ScanResult::ok);
    EXPECT_FALSE(shown.volumeLabel.empty());
    EXPECT_TRUE(skipped.volumeLabel.empty());
    EXPECT_EQ(Names(skipped.table), Names(shown.table));
}

// Directories of every size are listed whole: nothing is cut at 2,500, the
// totals count every entry, and the sort gives the order of a plain sort
// (size order with directories first has no ties: the names decide).
TEST_F(ScanDirectoryTest, ListsEveryEntryOfALargeDirectory) {
    // Zero covers a directory with just its two dot entries; 2500 and 2501 sit on either side of
    // the count where a cut would show.
    for (const std::size_t count : {0u, 2500u, 2501u, 20000u}) {
        // Built by appending: gcc 12 warns falsely on operator+ chains of strings.
        std::string sub = "N";
        sub += std::to_string(count);
        std::filesystem::create_directory(dir_ / sub);
        std::int64_t total = 0;
        std::vector<std::pair<std::int64_t, std::string>> files;
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = "F";
            name += std::to_string(i);
            name += ".DAT";
            // 7919 and 100003 share no factor and i stays below 100003, so no two files get the
            // same size. The sizes also jump about instead of rising with i: 12 gives 95028, 13
            // gives 2944.
            const auto size = static_cast<std::int64_t>((i * 7919) % 100003);
            std::ofstream(dir_ / sub / name).close();
            std::filesystem::resize_file(dir_ / sub / name, static_cast<std::uintmax_t>(size));
            total += size;
            files.emplace_back(size, name);
        }
        DirectoryListing listing;
        ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + sub + "\\*.*"), true, listing),
                  ScanResult::ok);
        // The two extra entries are "." and "..".
        ASSERT_EQ(listing.table.entryCount, count + 2) << sub;

        ASSERT_TRUE(SortEntries(listing.table, SortKey::size, true));
        // Pairs compare by size first, which gives the plain order the table's sort has to match.
        std::sort(files.begin(), files.end());
        std::vector<std::string> expected = {".", ".."};
        for (const auto& file : files) expected.push_back(file.second);
        EXPECT_EQ(Names(listing.table), expected) << sub;

        // Laid down four columns, then listed: the footer counts them all.
        ASSERT_TRUE(ArrangeDownColumns(listing.table, 4));
        // Arranging moves entries to new places, so the contents are compared without order. A
        // multiset still notices an entry that was lost or doubled.
        std::multiset<std::string> arranged;
        for (const std::string& name : Names(listing.table)) arranged.insert(name);
        EXPECT_EQ(arranged, std::multiset<std::string>(expected.begin(), expected.end()));
        console::Console out;
        out.StartHeadless(25, 1, false);
        ListerRun run(out);
        run.options.searchSpec = cwd_ + sub + "\\*.*";
        run.settings = ShippedSettings();
        EXPECT_EQ(WriteListing(run, listing, [](const dos::Location&) { return std::int64_t{5}; }),
                  Outcome::done);
        // The footer's file count takes in the dot entries, so 2501 files are announced as 2503,
        // while the bytes are the files' sizes alone.
        std::string totals = GroupThousands(static_cast<std::int64_t>(count + 2));
        totals += " Files    \xFE ";
        totals += GroupThousands(total);
        totals += " Bytes";
        bool found = false;
        // The row of the footer depends on the listing's length, so all 25 are searched. The model
        // holds what is on the screen at the end, after longer listings have scrolled.
        for (int row = 0; row < 25; ++row)
            found = found || out.Model().RowText(row).find(totals) != std::string::npos;
        EXPECT_TRUE(found) << totals;
    }
}

// Two columns need dates whatever the sort. With more columns they are needed when the sort is on
// the date and really takes place, so noSort cancels that need. Without it, three columns give
// skipped, and four or six give skippedWithDirectories.
TEST(Scan, DatesAreConvertedOnlyWhereShownOrSortedOn) {
    struct Case {
        int columns;
        SortKey key;
        bool noSort;
        ScanDates expected;
    };
    const Case cases[] = {
        {2, SortKey::name, false, ScanDates::converted},
        {2, SortKey::name, true, ScanDates::converted},
        {3, SortKey::dateTime, false, ScanDates::converted},
        {6, SortKey::dateTime, false, ScanDates::converted},
        {4, SortKey::dateTime, true, ScanDates::skippedWithDirectories}, // /T given, then /N
        {3, SortKey::size, false, ScanDates::skipped},
        {4, SortKey::name, false, ScanDates::skippedWithDirectories},
        {6, SortKey::extension, false, ScanDates::skippedWithDirectories},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.columns = c.columns;
        options.sortKey = c.key;
        options.noSort = c.noSort;
        EXPECT_EQ(DatesNeeded(options), c.expected)
            << c.columns << " columns, key " << static_cast<int>(c.key) << ", noSort " << c.noSort;
    }
}

TEST_F(ScanDirectoryTest, SkippedDatesLeaveEveryOtherFieldAsConverted) {
    File("A.TXT", 7);
    File(".hidden", 3);
    std::filesystem::create_directory(dir_ / "SUB");
    // A fixed moment in September 2001, which packs to a nonzero value in every time zone, so it
    // cannot be mistaken for a skipped date.
    timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimes((dir_ / "A.TXT").c_str(), times), 0);

    DirectoryListing converted, skipped;
    ASSERT_EQ(
        ScanDirectory(view_, view_.Resolve(cwd_ + "*.*"), true, converted, ScanDates::converted),
        ScanResult::ok);
    ASSERT_EQ(ScanDirectory(view_, view_.Resolve(cwd_ + "*.*"), true, skipped, ScanDates::skipped),
              ScanResult::ok);
    ASSERT_EQ(skipped.table.entryCount, converted.table.entryCount);
    ASSERT_EQ(converted.table.entryCount, 5u);
    // Neither table is sorted, so index i is the same entry in both as long as the two scans read
    // the directory in the same order.
    for (std::size_t i = 0; i < converted.table.entryCount; ++i) {
        const EntryRecord& with = converted.table[i];
        const EntryRecord& without = skipped.table[i];
        EXPECT_EQ(without.Name(), with.Name());
        EXPECT_EQ(without.attribute, with.attribute);
        EXPECT_EQ(without.size, with.size);
        EXPECT_NE(with.dateTime, 0u) << with.Name();
        // Zero is what a skipped date leaves in the record.
        EXPECT_EQ(without.dateTime, 0u) << without.Name();
    }
    EXPECT_EQ(skipped.volumeLabel, converted.volumeLabel);
}

// The dates are converted in the view's zone, which is loaded by the first
// scan that converts one and by no other.
TEST_F(ScanDirectoryTest, OnlyAScanWithDatesLoadsTheViewsZone) {
    File("A.TXT", 7);
    int loads = 0;
    // A view of its own, because the loader has to count its calls. It holds `loads` by reference,
    // so the counter is declared before the view and outlives it.
    const dos::HostView view(dos::HostDriveTable(), dir_.string(), false,
                             std::make_shared<dos::ZoneSource>([&loads] {
                                 ++loads;
                                 return dos::LocalTimeZone();
                             }));
    const dos::Location where = view.Resolve(cwd_ + "*.*");
    DirectoryListing skipped, converted, again;
    // This scan has to come first: after a converting scan the zone would already be loaded, and a
    // count of 0 could no longer show that skipping leaves it alone.
    ASSERT_EQ(ScanDirectory(view, where, true, skipped, ScanDates::skipped), ScanResult::ok);
    EXPECT_EQ(loads, 0);
    ASSERT_EQ(ScanDirectory(view, where, true, converted, ScanDates::converted), ScanResult::ok);
    ASSERT_EQ(ScanDirectory(view, where, true, again, ScanDates::converted), ScanResult::ok);
    // Two converting scans and one load: the view keeps the zone after its first use.
    EXPECT_EQ(loads, 1);
    EXPECT_NE(converted.table[converted.table.entryCount - 1].dateTime, 0u);
}

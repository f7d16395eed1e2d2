#include "lister/listing.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/system.h"
#include "console/console.h"
#include "dos/drives.h"
#include "dos/host_view.h"
#include "dos/search.h"
#include "entry_fixture.h"
#include "lister/console_output.h"
#include "lister/paging.h"
#include "lister/sort.h"
#include "screen_check.h"
#include "temp_dir.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::lister;
using namespace luma::lister::testing;

namespace {

// The colours of the fixture settings.
constexpr std::uint8_t N = 0x09, H2 = 0x0E, H1 = 0x03, B = 0x01, DIR = 0x10, HID = 0x08, SYS = 0x05,
                       LEN = 0x04, DATE = 0x0A, TIME = 0x0D, ATTR = 0x0C, DEF = 0x07, EXE = 0x0A,
                       NOEXT = 0x0C;

const std::uint32_t WHEN = Packed(1995, 7, 4, 13, 5);

std::int64_t FreeBytes(const dos::Location&) {
    return 123456789;
}
std::int64_t NoDrive(const dos::Location&) {
    return -1;
}
std::int64_t GigPlus(const dos::Location&) {
    return 1;
}

// The totals line: bullets in highText2Color, figures in highText1Color.
std::vector<Seg> Totals(const char* files, const char* bytes, const char* free) {
    return {{"\xFE ", H2},     {files, H1},   {" Files    ", N}, {"\xFE ", H2},     {bytes, H1},
            {" Bytes    ", N}, {"\xFE ", H2}, {free, H1},        {" Bytes Free", N}};
}
std::vector<Seg> Label(const char* label) {
    return {{"\xFE ", H2}, {"Label = ", N}, {label, H1}};
}

class ListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        out.StartHeadless(25, 1, false);
        settings = ShippedSettings();
        settings[systemColor] = SYS;
        settings.extensionColors[10] = NOEXT; // the first empty entry
        options.searchSpec = "C:\\FIX\\*.*";
        options.screenRows = 25;
        listing.volumeLabel = "MYDISK";
        listing.table.entryCount = 0;
    }
    // Every entry of these tests is dated WHEN.
    void Entries(std::vector<EntrySpec> specs) {
        for (EntrySpec& s : specs) s.dateTime = WHEN;
        AddEntries(listing.arena, listing.table, specs);
    }
    // Directories, hidden and system entries, an extension colour, a file
    // without an extension, sizes in bytes and in megabytes.
    void Fixture() {
        Entries({{".", ATTR_DIRECTORY, 0},
                 {"SUB", ATTR_DIRECTORY, 0},
                 {"HIDDIR", ATTR_DIRECTORY | ATTR_HIDDEN, 0},
                 {"HID.TXT", ATTR_HIDDEN | ATTR_ARCHIVE, 10},
                 {"SYS.COM", ATTR_SYSTEM, 20},
                 {"PROG.EXE", ATTR_ARCHIVE, 1234},
                 {"README", ATTR_ARCHIVE, 0},
                 {"BIG.DAT", ATTR_ARCHIVE, 1000000},
                 {"HUGE.DAT", ATTR_ARCHIVE | ATTR_READ_ONLY, 1048576000}});
    }
    void SmallFixture() {
        Entries({{".", ATTR_DIRECTORY, 0},
                 {"HIDDIR", ATTR_DIRECTORY | ATTR_HIDDEN, 0},
                 {"PROG.EXE", ATTR_ARCHIVE | ATTR_READ_ONLY, 1234},
                 {"SYS.COM", ATTR_SYSTEM | ATTR_HIDDEN, 20},
                 {"README", ATTR_ARCHIVE, 0}});
    }
    std::vector<Seg> Heading() const {
        return {{"Path = C:\\FIX\\*.*", N}, {Blanks(46), N}, {"Lumalister 3.00", H2}};
    }
    // As main does it: the redirect file opened first when the run redirects.
    Outcome List(DiskFreeFunction free = FreeBytes) {
        if (options.redirect && !out.BoundToFile()) {
            if (here == nullptr) {
                ADD_FAILURE() << "a redirecting test names its working directory";
                return Outcome::writeFailed;
            }
            if (const DosError error = OpenRedirectFile(*here, out); error != DosError::none) {
                ADD_FAILURE() << "redirect open failed: " << DosErrorNumber(error);
                return Outcome::writeFailed;
            }
        }
        return WriteListing(run, listing, free);
    }

    // The fixture listed afresh in `columns` on a screen `width` columns wide.
    void ListFixtureAt(int width, int columns) {
        out.StartHeadless(25, 1, false, width);
        listing.table.entryCount = 0;
        Fixture();
        options.columns = columns;
        run.pager = Pager{};
        EXPECT_EQ(Outcome::done, List());
    }

    // The totals and the label from row on, and nothing under them.
    void ExpectFooter(int row, const char* files, const char* bytes, const char* free) {
        ExpectRow(out, row, Totals(files, bytes, free));
        ExpectRow(out, row + 1, Label("MYDISK      "));
        ExpectBlankRowsFrom(out, row + 2);
    }

    console::Console out;
    // Built from out, which therefore has to be declared first; settings and options below are
    // references into run.
    ListerRun run{out};
    const dos::HostView* here = nullptr; // the working directory, where LUMALST.OUT goes
    SettingsBlock& settings = run.settings;
    RunOptions& options = run.options;
    DirectoryListing listing;
};

const Seg DATE_TIME[] = {{" 07-04-95", DATE}, {" 13:05", TIME}};

} // namespace

TEST_F(ListingTest, FourColumns) {
    Fixture();
    options.columns = 4;
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 0, Heading(), H2);
    ExpectRow(out, 1, {{Rule({19, 19, 19, 19}, '\xC2'), B}}, B);
    ExpectRow(out, 2,
              {{".           ", DIR},
               {" [DIR] ", DIR},
               {BAR, B},
               {"SUB         ", DIR},
               {" [DIR] ", DIR},
               {BAR, B},
               {"HIDDIR      ", HID},
               {" [DIR] ", HID},
               {BAR, B},
               {"HID      TXT", HID},
               {"     10", LEN}},
              B);
    ExpectRow(out, 3,
              {{"SYS      COM", SYS},
               {"     20", LEN},
               {BAR, B},
               {"PROG     EXE", EXE},
               {"   1234", LEN},
               {BAR, B},
               {"README      ", NOEXT},
               {"      0", LEN},
               {BAR, B},
               {"BIG      DAT", DEF},
               {"  1.0mb", LEN}},
              B);
    // 1000.0mb would push the line one column on: it is 1.0gb. The
    // unfinished line is filled up to the last column.
    ExpectRow(out, 4,
              {{"HUGE     DAT", DEF},
               {"  1.0gb", LEN},
               {BAR, B},
               {Blanks(19), B},
               {BAR, B},
               {Blanks(19), B},
               {BAR, B}},
              B);
    ExpectRow(out, 5, {{Rule({19, 19, 19, 19}, '\xC1'), B}}, B);
    ExpectFooter(6, "9", "1,049,577,264", "123,456,789");
    EXPECT_EQ(out.CursorRow(), 9);
    EXPECT_EQ(out.CursorColumn(), 1);
}

TEST_F(ListingTest, TwoColumnsWithDatesTimesAndAttributes) {
    SmallFixture();
    options.columns = 2;
    EXPECT_EQ(Outcome::done, List(NoDrive));
    ExpectRow(out, 0, Heading(), H2);
    ExpectRow(out, 1, {{Rule({39, 39}, '\xC2'), B}}, B);
    ExpectRow(out, 2,
              {{".           ", DIR},
               {" [DIR] ", DIR},
               DATE_TIME[0],
               DATE_TIME[1],
               {" ____", ATTR},
               {BAR, B},
               {"HIDDIR      ", HID},
               {" [DIR] ", HID},
               DATE_TIME[0],
               DATE_TIME[1],
               {" __H_", ATTR}},
              B);
    ExpectRow(out, 3,
              {{"PROG     EXE", EXE},
               {"   1234", LEN},
               DATE_TIME[0],
               DATE_TIME[1],
               {" AR__", ATTR},
               {BAR, B},
               {"SYS      COM", SYS},
               {"     20", LEN},
               DATE_TIME[0],
               DATE_TIME[1],
               {" __HS", ATTR}},
              B);
    // Two columns: the unfinished line just ends.
    ExpectRow(out, 4,
              {{"README      ", NOEXT},
               {"      0", LEN},
               DATE_TIME[0],
               DATE_TIME[1],
               {" A___", ATTR},
               {BAR, B}},
              B);
    ExpectRow(out, 5, {{Rule({39, 39}, '\xC1'), B}}, B);
    // A drive query that fails shows -1.
    ExpectFooter(6, "5", "1,254", "-1");
}

// An entry whose status could not be read (a directory that may be read
// but not searched) shows its name and what the directory told of it; its
// size, date, time and attribute letters are blanks, never figures.
TEST_F(ListingTest, UnreadFieldsAreBlanks) {
    Entries({{"..", ATTR_DIRECTORY | dos::ATTR_UNREAD, 0},
             {"NOTES", dos::ATTR_UNREAD, 0},
             {"KNOWN", ATTR_ARCHIVE, 5}});
    options.columns = 2;
    EXPECT_EQ(Outcome::done, List(NoDrive));
    const Seg blankDate{"         ", DATE}, blankTime{"      ", TIME};
    ExpectRow(out, 2,
              {{"..          ", DIR},
               {" [DIR] ", DIR},
               blankDate,
               blankTime,
               {"     ", ATTR},
               {BAR, B},
               {"NOTES       ", NOEXT},
               {"       ", LEN},
               blankDate,
               blankTime,
               {"     ", ATTR}},
              B);
    ExpectRow(out, 3,
              {{"KNOWN       ", NOEXT},
               {"      5", LEN},
               DATE_TIME[0],
               DATE_TIME[1],
               {" A___", ATTR},
               {BAR, B}},
              B);
    out.StartHeadless(25, 1, false);
    options.columns = 3;
    EXPECT_EQ(Outcome::done, List(NoDrive));
    ExpectRow(out, 2,
              {{"..          ", DIR},
               {" [DIR] ", DIR},
               {"      ", ATTR},
               {BAR, B},
               {"NOTES       ", NOEXT},
               {"       ", LEN},
               {"      ", ATTR},
               {BAR, B},
               {"KNOWN       ", NOEXT},
               {"      5", LEN},
               {"  A___", ATTR}},
              B);
}

TEST_F(ListingTest, TwoColumnsWithAnEmptyAttributeFiller) {
    SmallFixture();
    options.columns = 2;
    // The setting is a counted text: this byte is its length, and the character follows in the
    // next byte. A length of 0 makes the attribute text empty, yet the column keeps its five
    // characters, or the bar and the second column would move left.
    settings[attributeFiller] = 0;
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 3,
              {{"PROG     EXE", EXE},
               {"   1234", LEN},
               DATE_TIME[0],
               DATE_TIME[1],
               {"     ", ATTR},
               {BAR, B},
               {"SYS      COM", SYS},
               {"     20", LEN},
               DATE_TIME[0],
               DATE_TIME[1],
               {"     ", ATTR}},
              B);
}

TEST_F(ListingTest, AControlByteAsAttributeFillerFillsWithABlank) {
    SmallFixture();
    options.columns = 2;
    settings[attributeFiller] = 1;
    auto screenWith = [&](std::uint8_t filler) {
        // The console is restarted and the pager's counts and pages are reset, so each listing
        // starts alike and two screens can differ through the filler alone.
        out.StartHeadless(25, 1, false);
        run.pager.lineCount = 0;
        run.pager.lineScroll = false;
        run.pager.pages.Clear();
        settings.defaults[ByteOf(attributeFiller) + 1] = filler;
        EXPECT_EQ(Outcome::done, List());
        std::vector<console::Cell> cells(25 * console::SCREEN_COLUMNS);
        out.ReadRows(1, 25, cells);
        return cells;
    };
    const std::vector<console::Cell> blank = screenWith(' ');
    // Written as they are, line feed, carriage return, bell and backspace could move the cursor
    // instead of filling a cell. Comparing all 25 rows with the listing for a blank shows any such
    // shift.
    for (const std::uint8_t control : {0x0A, 0x0D, 0x07, 0x08}) {
        EXPECT_TRUE(screenWith(control) == blank) << "filler byte " << int{control};
    }
}

TEST_F(ListingTest, ThreeColumns) {
    SmallFixture();
    options.columns = 3;
    EXPECT_EQ(Outcome::done, List(GigPlus));
    ExpectRow(out, 0, Heading(), H2);
    ExpectRow(out, 1, {{Rule({25, 25, 26}, '\xC2'), B}}, B);
    ExpectRow(out, 2,
              {{".           ", DIR},
               {" [DIR] ", DIR},
               {"  ____", ATTR},
               {BAR, B},
               {"HIDDIR      ", HID},
               {" [DIR] ", HID},
               {"  __H_", ATTR},
               {BAR, B},
               {"PROG     EXE", EXE},
               {"   1234", LEN},
               {"  AR__", ATTR}},
              B);
    // The last column is never filled.
    ExpectRow(out, 3,
              {{"SYS      COM", SYS},
               {"     20", LEN},
               {"  __HS", ATTR},
               {BAR, B},
               {"README      ", NOEXT},
               {"      0", LEN},
               {"  A___", ATTR},
               {BAR, B}},
              B);
    ExpectRow(out, 4, {{Rule({25, 25, 26}, '\xC1'), B}}, B);
    ExpectFooter(5, "5", "1,254", "1 Gig+");
}

TEST_F(ListingTest, SixColumnsShowNamesOnly) {
    SmallFixture();
    options.columns = 6;
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 1, {{Rule({12, 12, 12, 12, 12, 12}, '\xC2'), B}}, B);
    ExpectRow(out, 2,
              {{".           ", DIR},
               {BAR, B},
               {"HIDDIR      ", HID},
               {BAR, B},
               {"PROG     EXE", EXE},
               {BAR, B},
               {"SYS      COM", SYS},
               {BAR, B},
               {"README      ", NOEXT},
               {BAR, B}},
              B);
    ExpectRow(out, 3, {{Rule({12, 12, 12, 12, 12, 12}, '\xC1'), B}}, B);
    ExpectRow(out, 4, Totals("5", "1,254", "123,456,789"));
}

// Segments cut after `width` characters, as a narrow screen cuts a line.
std::vector<Seg> CutAt(std::vector<Seg> segments, std::size_t width) {
    std::vector<Seg> cut;
    for (Seg& s : segments) {
        if (width == 0) break;
        if (s.text.size() > width) s.text.resize(width);
        width -= s.text.size();
        cut.push_back(s);
    }
    return cut;
}

// Every layout on narrow screens: the heading's title at the right edge, the
// columns that fit (as many bars a full line), rules over them, the closer
// totals cut at the edge, and every line on the row it belongs to: nothing
// wrapped.
TEST_F(ListingTest, NarrowScreensShowTheColumnsThatFit) {
    for (int width : {40, 60, 79}) {
        for (int columns : {2, 3, 4, 6}) {
            const std::string what =
                std::to_string(columns) + " columns in " + std::to_string(width);
            SCOPED_TRACE(what);
            ListFixtureAt(width, columns);
            const int shown = ColumnsThatFit(columns, width);
            const int rows = (9 + shown - 1) / shown;
            ExpectRow(out, 0,
                      {{"Path = C:\\FIX\\*.*", N},
                       {Blanks(static_cast<std::size_t>(width - 33)), N},
                       {"Lumalister 3.00", H2}},
                      H2, width);
            ExpectRow(out, 1, {{RuleLine(columns, TOP_JOINT, width), B}}, B, width);
            for (int row = 2; row < 2 + rows; ++row) {
                const std::string text = out.Model().RowText(row);
                const auto bars = std::count(text.begin(), text.end(), '\xB3');
                // A full line has a bar between its columns; the last one
                // (filled up, or just ended in two columns) at most one more.
                if (row + 1 < 2 + rows)
                    EXPECT_EQ(bars, shown - 1) << "row " << row;
                else
                    EXPECT_LE(bars, shown) << "row " << row;
            }
            EXPECT_TRUE(out.Model().RowText(2).starts_with(".   ")) << out.Model().RowText(2);
            ExpectRow(out, 2 + rows, {{RuleLine(columns, BOTTOM_JOINT, width), B}}, B, width);
            ExpectRow(out, 3 + rows,
                      CutAt({{"\xFE ", H2},
                             {"9", H1},
                             {" Files  ", N},
                             {"\xFE ", H2},
                             {"1,049,577,264", H1},
                             {" Bytes  ", N},
                             {"\xFE ", H2},
                             {"123,456,789", H1},
                             {" Bytes Free", N}},
                            static_cast<std::size_t>(width)),
                      0x07, width);
            ExpectRow(out, 4 + rows, Label("MYDISK      "), 0x07, width);
            ExpectBlankRowsFrom(out, 5 + rows, 0x07, width);
        }
    }
}

// Six columns in 60: four of them, the last one ending the line without a
// bar, and the last line filled up to the fourth.
TEST_F(ListingTest, SixColumnsIn60ShowFour) {
    out.StartHeadless(25, 1, false, 60);
    Fixture();
    options.columns = 6;
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 1, {{Rule({12, 12, 12, 12}, '\xC2'), B}}, B);
    ExpectRow(out, 2,
              {{".           ", DIR},
               {BAR, B},
               {"SUB         ", DIR},
               {BAR, B},
               {"HIDDIR      ", HID},
               {BAR, B},
               {"HID      TXT", HID}},
              B);
    ExpectRow(
        out, 4,
        {{"HUGE     DAT", DEF}, {BAR, B}, {Blanks(12), B}, {BAR, B}, {Blanks(12), B}, {BAR, B}}, B);
    ExpectRow(out, 5, {{Rule({12, 12, 12, 12}, '\xC1'), B}}, B);
}

// A terminal wider than 80 columns gets the layouts as they are, cell for
// cell.
TEST_F(ListingTest, WideScreensKeepThe80ColumnLayouts) {
    for (int columns : {2, 3, 4, 6}) {
        std::vector<console::Cell> at80(25 * console::SCREEN_COLUMNS);
        for (int width : {80, 120}) {
            ListFixtureAt(width, columns);
            std::vector<console::Cell> cells(25 * console::SCREEN_COLUMNS);
            out.ReadRows(1, 25, cells);
            if (width == 80)
                at80 = cells;
            else
                EXPECT_EQ(cells, at80) << columns << " columns";
        }
    }
}

TEST_F(ListingTest, SevenDigitSizesWithoutMegabytes) {
    Entries({{"SEVEN.DAT", ATTR_ARCHIVE, 1234567},
             {"BIG.DAT", ATTR_ARCHIVE, 1000000},
             {"TEN.DAT", ATTR_ARCHIVE, 10000000}});
    // 0 switches this setting on and 1 switches it off, and the same goes for showTotals,
    // showVolumeLabel and clearScreen in the tests below. With megabytes off, seven digits still
    // fit the size field, so the change to megabytes comes at 10,000,000.
    settings[megabyteSizes] = 1;
    options.columns = 4;
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 2,
              {{"SEVEN    DAT", DEF},
               {"1234567", LEN},
               {BAR, B},
               {"BIG      DAT", DEF},
               {"1000000", LEN},
               {BAR, B},
               {"TEN      DAT", DEF},
               {"  9.5mb", LEN},
               {BAR, B}},
              B);
}

// Two sparse files of 2^62 bytes and one of INT64_MAX: the total is exact.
TEST_F(ListingTest, TotalsDoNotOverflow) {
    // 2^62 + 2^62 + (2^63 - 1) is 2^64 - 1, the largest value an unsigned 64-bit total can hold; a
    // signed one would overflow at the second file.
    Entries({{"A.DAT", ATTR_ARCHIVE, std::int64_t{1} << 62},
             {"B.DAT", ATTR_ARCHIVE, std::int64_t{1} << 62},
             {"C.DAT", ATTR_ARCHIVE, INT64_MAX}});
    options.columns = 4;
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 2,
              {{"A        DAT", DEF},
               {"  4.0eb", LEN},
               {BAR, B},
               {"B        DAT", DEF},
               {"  4.0eb", LEN},
               {BAR, B},
               {"C        DAT", DEF},
               {"  8.0eb", LEN},
               {BAR, B}},
              B);
    ExpectRow(out, 4, Totals("3", "18,446,744,073,709,551,615", "123,456,789"));
}

TEST_F(ListingTest, FiveEntriesInFourColumnsLeaveA60CharacterLine) {
    Entries({{"A", ATTR_ARCHIVE, 1},
             {"B", ATTR_ARCHIVE, 1},
             {"C", ATTR_ARCHIVE, 1},
             {"D", ATTR_ARCHIVE, 1},
             {"E", ATTR_ARCHIVE, 1}});
    options.columns = 4;
    // A listing is drawn row by row, so reading down the columns needs the table reordered first.
    // Five entries in four columns make two rows, with the spare entry in the first column: A, B,
    // C, D, E becomes A, C, D, E, B.
    ArrangeDownColumns(listing.table, options.columns);
    EXPECT_EQ(Outcome::done, List());
    const Seg one = {"      1", LEN};
    ExpectRow(out, 2,
              {{"A           ", NOEXT},
               one,
               {BAR, B},
               {"C           ", NOEXT},
               one,
               {BAR, B},
               {"D           ", NOEXT},
               one,
               {BAR, B},
               {"E           ", NOEXT},
               one},
              B);
    ExpectRow(out, 3,
              {{"B           ", NOEXT},
               one,
               {BAR, B},
               {Blanks(19), B},
               {BAR, B},
               {Blanks(19), B},
               {BAR, B}},
              B);
    // Bars stand at 19, 39 and 59, and the last column gets no blanks after the third bar, which
    // makes 60 characters.
    EXPECT_EQ(out.Model().RowText(3).find_last_not_of(' '), 59u);
}

TEST_F(ListingTest, LongSearchSpecsGetNoBlanks) {
    struct Case {
        std::size_t length;
        std::size_t blanks;
    } cases[] = {{54, 2}, {55, 1}, {56, 0}, {57, 0}};
    for (const auto& c : cases) {
        SetUp();
        options.searchSpec = "C:\\" + std::string(c.length - 7, 'D') + "\\*.*";
        ASSERT_EQ(options.searchSpec.size(), c.length);
        SmallFixture();
        EXPECT_EQ(Outcome::done, List());
        ExpectRow(
            out, 0,
            {{"Path = " + options.searchSpec, N}, {Blanks(c.blanks), N}, {"Lumalister 3.00", H2}},
            H2);
        ExpectRow(out, 1, {{Rule({19, 19, 19, 19}, '\xC2'), B}}, B);
    }
    // Longer than 80 on screen: the title wraps.
    SetUp();
    options.searchSpec = "C:\\" + std::string(53, 'D') + "\\*.*";
    SmallFixture();
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 0, {{"Path = " + options.searchSpec, N}, {"Lumalister 3.", H2}});
    ExpectRow(out, 1, {{"00", H2}}, H2);
    ExpectRow(out, 2, {{Rule({19, 19, 19, 19}, '\xC2'), B}}, B);
}

// A heading of exactly 80 characters (a search path of 58) takes one row:
// the rule is on the very next row, and nothing is left between them.
TEST_F(ListingTest, AHeadingOfExactly80IsFollowedByTheRuleAtOnce) {
    options.searchSpec = "C:\\" + std::string(51, 'D') + "\\*.*";
    ASSERT_EQ(options.searchSpec.size(), 58u);
    SmallFixture();
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 0, {{"Path = " + options.searchSpec, N}, {"Lumalister 3.00", H2}});
    ExpectRow(out, 1, {{Rule({19, 19, 19, 19}, '\xC2'), B}}, B);
    EXPECT_EQ(out.Model().RowText(2).substr(0, 5), ".    ");
}

TEST_F(ListingTest, EmptyListingWithTotals) {
    EXPECT_EQ(Outcome::empty, List());
    ExpectRow(out, 0, Heading(), H2);
    ExpectRow(out, 1, {{"No Files", H2}}, H2);
    ExpectFooter(2, "0", "0", "123,456,789");
}

// The footer asks the drive that the listed location carries, with one
// statvfs through the system seam: when that fails, or there is no drive,
// the free space shows as a failed drive query does, -1.
TEST_F(ListingTest, TheFooterAsksTheLocationsDrive) {
    const dos::HostView view(dos::HostDriveTable(), "/");
    for (const char* path : {"C:\\*.*", "A:\\*.*"}) {
        options.location = view.Resolve(path);
        ASSERT_EQ(options.location.drive == nullptr, path[0] == 'A') << path;
        out.StartHeadless(25, 1, false);
        sys::FaultScope faults({{sys::Call::statvfs, 0, EIO, 0, 1}});
        EXPECT_EQ(Outcome::empty, List(LocationFree)) << path;
        ExpectRow(out, 2, Totals("0", "0", "-1"));
    }
}

TEST_F(ListingTest, EmptyListingWithoutTotals) {
    // The "No Files" row goes with the totals: with them off, the label follows the heading at
    // once. Six blanks come after "No Label", as they do after "MYDISK".
    settings[showTotals] = 1;
    listing.volumeLabel = "No Label";
    EXPECT_EQ(Outcome::empty, List());
    ExpectRow(out, 0, Heading(), H2);
    ExpectRow(out, 1, Label("No Label      "));
    ExpectBlankRowsFrom(out, 2);
}

TEST_F(ListingTest, NoFooterLinesWhenBothAreOff) {
    SmallFixture();
    settings[showTotals] = 1;
    settings[showVolumeLabel] = 1;
    options.columns = 6;
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 3, {{Rule({12, 12, 12, 12, 12, 12}, '\xC1'), B}}, B);
    // The row the last line end leads to is blank in the attribute then in
    // force; the rows below it are as they were.
    ExpectRow(out, 4, {}, B);
    ExpectBlankRowsFrom(out, 5);
}

TEST_F(ListingTest, ClearScreenFirst) {
    out.Write("old text");
    settings[clearScreen] = 0;
    SmallFixture();
    EXPECT_EQ(Outcome::done, List());
    ExpectRow(out, 0, Heading(), H2);
}

namespace {

class RedirectTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        options.redirect = true;
        options.columns = 4;
        SmallFixture();
        here = &view_;
    }
    TempDirectory temp_;
    const std::filesystem::path& dir_ = temp_.Path();
    const dos::HostView view_{dos::HostDriveTable(), dir_.string()};
};

} // namespace

TEST_F(RedirectTest, FileHoldsThePlainListingAndIsAppendedTo) {
    const std::string expected =
        ReadWholeFile(LUMA_SOURCE_DIR "/tests/lister/data/redirect_4col.out");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Outcome::done, List());
    out.CloseFile();
    EXPECT_EQ(ReadWholeFile(dir_ / "LUMALST.OUT"), expected);
    // Nothing reached the screen.
    ExpectBlankRowsFrom(out, 0);

    run.pager = Pager{};
    EXPECT_EQ(Outcome::done, List());
    out.CloseFile();
    EXPECT_EQ(ReadWholeFile(dir_ / "LUMALST.OUT"), expected + expected);
}

// The file gets the 80-column listing, whatever the width of the screen.
TEST_F(RedirectTest, ANarrowScreenLeavesTheFileAsItIs) {
    const std::string expected =
        ReadWholeFile(LUMA_SOURCE_DIR "/tests/lister/data/redirect_4col.out");
    ASSERT_FALSE(expected.empty());
    out.StartHeadless(25, 1, false, 40);
    EXPECT_EQ(Outcome::done, List());
    out.CloseFile();
    EXPECT_EQ(ReadWholeFile(dir_ / "LUMALST.OUT"), expected);
    ExpectBlankRowsFrom(out, 0);
}

TEST_F(RedirectTest, OpenFailureInAReadOnlyDirectoryIsARuntimeError) {
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The superuser may write anywhere: an ordinary user for the open.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(setegid(65534), 0);
        ASSERT_EQ(seteuid(65534), 0);
    }
    const DosError error = OpenRedirectFile(view_, out);
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
        ASSERT_EQ(setegid(0), 0);
    }
    EXPECT_EQ(error, DosError::accessDenied);
    EXPECT_FALSE(out.BoundToFile());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "LUMALST.OUT"));
}

TEST_F(RedirectTest, FullDiskIsARuntimeError) {
    // A file-size limit far below the listing: the write fails as on a full
    // disk, and the run ends with 101.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Just the soft limit is lowered; with rlim_max kept, it can be raised again afterwards. Going
    // over the limit normally raises SIGXFSZ, which ends the process, so the signal is ignored
    // above and the write returns an error instead.
    rlimit limit{64, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const Outcome listed = List();
    ::testing::internal::CaptureStderr();
    // The outcome of the listing is merely required not to be quit, since it may or may not have
    // met the failed write by then; the exit code and the message are what the run must get right.
    const int code = EndRun(out);
    const std::string reported = ::testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_NE(listed, Outcome::quit);
    EXPECT_EQ(code, 101);
    EXPECT_EQ(reported, "Runtime error 101: disk write error\n");
    EXPECT_LE(std::filesystem::file_size(dir_ / "LUMALST.OUT"), 64u);
}

TEST_F(RedirectTest, AShortWriteOfTheFileEndsTheRunWith101) {
    // The disk fills up: a write of the file goes out in part, the next finds
    // no room. However far the listing got, the run ends with 101.
    for (int i = 0; i < 2500; ++i) Entries({{"FILLER.TXT", ATTR_ARCHIVE, 1}});
    // The first fault lets 100 bytes of the next write through, and the second makes the write
    // after it fail with ENOSPC. The 2500 extra entries make the listing far longer than that, so
    // a second write is needed, and the file must end at 100 bytes.
    sys::FaultScope full{{sys::Call::write, 0, 0, 100}, {sys::Call::write, 0, ENOSPC}};
    EXPECT_NE(List(), Outcome::quit);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(EndRun(out), 101);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Runtime error 101: disk write error\n");
    EXPECT_EQ(std::filesystem::file_size(dir_ / "LUMALST.OUT"), 100u);
}

// A LUMALST.OUT that the DOS view shows as hidden is still the file to add
// to: its text is kept, the listing follows it.
TEST_F(RedirectTest, AHiddenFileIsAppendedTo) {
    const std::filesystem::path file = dir_ / "LUMALST.OUT";
    std::ofstream(file) << "earlier\r\n";
    // Hidden through user.DOSATTRIB, which counts where the directory has it.
    const char hidden[] = "0x22";
    if (setxattr(dir_.c_str(), "user.DOSATTRIB", "0x10", 4, 0) != 0 ||
        setxattr(file.c_str(), "user.DOSATTRIB", hidden, sizeof hidden - 1, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    dos::DirectorySearch search(view_);
    ASSERT_EQ(search.FindFirst(view_.Resolve("LUMALST.OUT"), 0x37, dos::EntryDetail::NoDates()),
              DosError::none);
    ASSERT_EQ(search.Found().attribute & ATTR_HIDDEN, ATTR_HIDDEN);
    const std::string expected =
        ReadWholeFile(LUMA_SOURCE_DIR "/tests/lister/data/redirect_4col.out");
    EXPECT_EQ(Outcome::done, List());
    out.CloseFile();
    EXPECT_EQ(ReadWholeFile(file), "earlier\r\n" + expected);
}

// Also in another case, under another name, it is the same file.
TEST_F(RedirectTest, AnExistingFileInAnotherCaseIsAppendedTo) {
    std::ofstream(dir_ / "lumalst.out") << "earlier\r\n";
    EXPECT_EQ(Outcome::done, List());
    out.CloseFile();
    EXPECT_EQ(ReadWholeFile(dir_ / "lumalst.out").rfind("earlier\r\nPath = ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "LUMALST.OUT"));
}

// Each way the file cannot be had is its run-time error, and nothing is
// written anywhere: too many open files at either open is 4, a FIFO, a link
// or a directory in its place is 5 (and a FIFO never blocks the run).
TEST_F(RedirectTest, OpenFailuresAreTheirRunTimeErrors) {
    struct Case {
        const char* what;
        int skipOpens; // -1: no fault
        const char* make;
        int code;
    } cases[] = {
        {"EMFILE reading the directory", 0, "", 4},
        {"EMFILE opening the file", 1, "", 4},
        {"a FIFO", -1, "fifo", 5},
        {"a dangling link", -1, "link", 5},
        {"a directory", -1, "dir", 5},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir_ / "LUMALST.OUT";
        const std::string make = c.make;
        if (make == "fifo") {
            ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        }
        if (make == "link") std::filesystem::create_symlink(dir_ / "ELSEWHERE", file);
        if (make == "dir") std::filesystem::create_directory(file);
        alarm(10); // an open that blocks fails the test instead of hanging it
        if (c.skipOpens >= 0) sys::AddFault({sys::Call::open, c.skipOpens, EMFILE});
        EXPECT_EQ(DosErrorNumber(OpenRedirectFile(view_, out)), c.code) << c.what;
        sys::ClearFaults();
        alarm(0);
        EXPECT_FALSE(out.BoundToFile()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "ELSEWHERE")) << c.what;
        if (make.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        }
        std::filesystem::remove(file);
    }
}

// A working directory that was removed has nowhere to put the file: run-time
// error 3, and no LUMALST.OUT appears anywhere else (not in the root, not in
// the parent).
TEST_F(RedirectTest, ARemovedWorkingDirectoryIsError3) {
    const std::filesystem::path gone = dir_ / "GONE";
    std::filesystem::create_directory(gone);
    const dos::HostView removed(dos::HostDriveTable(), gone.string(), true);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    EXPECT_EQ(OpenRedirectFile(removed, out), DosError::pathNotFound);
    EXPECT_FALSE(out.BoundToFile());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "LUMALST.OUT"));
    EXPECT_FALSE(std::filesystem::exists("/LUMALST.OUT"));
}

// Several listings in one run share the screen's count: the second goes on
// where the first ended, so the page ends while the first is still in
// sight, instead of scrolling its end away unseen.
TEST_F(ListingTest, AListingAfterAnotherCountsOnTheSameScreen) {
    out.StartHeadless(25, 1, true);
    settings[pauseEachScreen] = 0; // on
    settings[reviewMode] = 1;      // off: nothing kept
    std::vector<std::string> topRows;
    out.Keys().onScriptedRead = [&] { topRows.push_back(out.Model().RowText(0)); };
    out.ScriptKeys({'x', 'x'});
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) names.push_back("F" + std::to_string(i) + ".TXT");
    std::vector<EntrySpec> specs;
    for (const std::string& name : names) specs.push_back({name.c_str()});
    Entries(specs); // 15 lines: the first listing takes 20 rows
    ASSERT_EQ(Outcome::done, List());
    EXPECT_EQ(run.pager.lineCount, 20);
    EXPECT_TRUE(topRows.empty());
    options.searchSpec = "C:\\TWO\\*.*"; // 3 lines: the page ends after its second
    listing.table.entryCount = 12;
    ASSERT_EQ(Outcome::done, List());
    ASSERT_EQ(topRows.size(), 1u);
    EXPECT_TRUE(topRows[0].starts_with("Path = C:\\FIX\\*.*")) << topRows[0];
}

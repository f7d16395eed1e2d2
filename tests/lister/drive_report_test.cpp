#include "lister/drive_report.h"

#include <cerrno>
#include <vector>

#include <gtest/gtest.h>

#include "common/system.h"
#include "console/console.h"
#include "dos/drives.h"
#include "lister/console_output.h"
#include "lister/paging.h"
#include "screen_check.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::lister;
using namespace luma::lister::testing;

namespace {

constexpr std::uint8_t N = 0x09, H1 = 0x03, H2 = 0x0E, TITLE = 0x0B;

// C: a hard disk; D: a type that cannot be read; E: too large for the
// answers; F: an optical disc. A: and B: answer but are never asked for.
std::uint8_t FixtureType(std::uint8_t drive) {
    // Drive 4 and the drives from 7 up give the same 0xFF, yet D gets a line and G does not: the
    // free-space answer of -1 leaves a drive out, not its type.
    switch (drive) {
    case 1:
    case 2:
    case 3:
    case 5: return 5;
    case 4: return 0xFF;
    case 6: return 8;
    default: return 0xFF;
    }
}
std::int64_t FixtureFree(std::uint8_t drive) {
    switch (drive) {
    case 1:
    case 2: return 1000;
    case 3: return 250000000;
    case 4: return 5000;
    // An answer of 1 marks a drive too large to measure: E's row then reads 1 Gig+, and its size
    // of 77 enters neither the row nor the totals.
    case 5: return 1;
    case 6: return 0;
    default: return -1;
    }
}
std::int64_t FixtureSize(std::uint8_t drive) {
    switch (drive) {
    case 3: return 1000000000;
    case 4: return 9000;
    case 5: return 77;
    case 6: return 700000000;
    default: return 1000;
    }
}

std::uint8_t HardDisk(std::uint8_t) {
    return 5;
}
std::int64_t Hundred(std::uint8_t) {
    return 100;
}
std::int64_t Thousand(std::uint8_t) {
    return 1000;
}
std::int64_t Huge(std::uint8_t drive) {
    return drive == 3 ? 100000000000000000LL : -1;
}
std::int64_t Zero(std::uint8_t drive) {
    return drive == 3 ? 0 : -1;
}

const std::string RULE(76, '\xC4');

class DriveReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        out.StartHeadless(50, 1, false);
        settings = ShippedSettings();
        SetColor(out, TITLE);
    }
    console::Console out;
    // Built from out, and the two references below point into run: these members are initialised
    // as declared and must stay in this order.
    ListerRun run{out};
    SettingsBlock& settings = run.settings;
    RunOptions& options = run.options;
};

} // namespace

TEST_F(DriveReportTest, FixtureDrives) {
    EXPECT_EQ(WriteDriveReport(run, {FixtureType, FixtureFree, FixtureSize}), Outcome::done);
    ExpectRow(out, 0, {{"Lumalister 3.00", TITLE}}, TITLE);
    ExpectRow(out, 1, {{"Copyright (c) 2026 The Lumalister developers", TITLE}}, TITLE);
    ExpectRow(out, 2, {}, TITLE);
    ExpectRow(out, 3,
              {{"Drive/Type             Drive Size          Bytes Used          Bytes Free", H1}},
              H1);
    ExpectRow(out, 4, {{RULE, H2}}, H2);
    ExpectRow(out, 5,
              {{"C   Hard Disk          1,000,000,000       750,000,000         250,000,000", N}},
              N);
    ExpectRow(
        out, 6,
        {{"D   Unknown Type       Not Calculated      Not Calculated      Not Calculated", N}}, N);
    ExpectRow(
        out, 7,
        {{"E   Hard Disk          1 Gig+              Not Calculated      Not Calculated", N}}, N);
    ExpectRow(out, 8, {{"F   Optical Disk       700,000,000         700,000,000         0", N}}, N);
    ExpectRow(out, 9, {{RULE, H2}}, H2);
    ExpectRow(out, 10,
              {{"Totals                 Size                Used                Free", H1}}, H1);
    ExpectRow(out, 11, {{RULE, H2}}, H2);
    ExpectRow(out, 12,
              {{"                       1,700,000,000       1,450,000,000       250,000,000", N}},
              N);
    ExpectRow(out, 13, {}, N);
    ExpectBlankRowsFrom(out, 14);
}

// The host's queries ask the drives of one table: the type from what the
// mount is, the figures from one statvfs of the root each, through the
// system seam. A drive whose statvfs fails is left out, as one that does not
// exist.
TEST_F(DriveReportTest, HostQueriesLeaveOutADriveWhoseStatvfsFails) {
    const dos::HostDrives drives{
        std::vector<dos::DriveInfo>{{'C', "/", "ext4", "", 0, 0}, {'D', "/", "iso9660", "", 0, 0}}};
    {
        sys::FaultScope faults({{sys::Call::statvfs, 0, EIO, 0, 1}}); // C's free space
        ASSERT_EQ(WriteDriveReport(run, HostDriveQueries(drives)), Outcome::done);
    }
    EXPECT_EQ(out.Model().RowText(5).rfind("D   Optical Disk       ", 0), 0u)
        << out.Model().RowText(5);
    ExpectRow(out, 6, {{RULE, H2}}, H2);
}

TEST_F(DriveReportTest, LongFiguresKeepOneBlank) {
    EXPECT_EQ(WriteDriveReport(run, {HardDisk, Zero, Huge}), Outcome::done);
    ExpectRow(out, 5,
              {{"C   Hard Disk          100,000,000,000,000,000 100,000,000,000,000,000 0", N}}, N);
}

std::int64_t TeraFree(std::uint8_t drive) {
    // Drives 1 to 4 answer, but A and B are not asked, so the report shows C and D. Used comes out
    // as 2^40, the same as free.
    return drive <= 4 ? 1099511627776LL : -1;
}
std::int64_t TeraSize(std::uint8_t drive) {
    return drive <= 4 ? 2 * 1099511627776LL : -1;
}

// A drive line of exactly 80 characters (a terabyte free) takes one row:
// the next drive's line follows on the very next row.
TEST_F(DriveReportTest, LinesOfExactly80TakeOneRow) {
    EXPECT_EQ(WriteDriveReport(run, {HardDisk, TeraFree, TeraSize}), Outcome::done);
    const std::string c = "C   Hard Disk          2,199,023,255,552   1,099,511,627,776   "
                          "1,099,511,627,776";
    ASSERT_EQ(c.size(), 80u);
    ExpectRow(out, 5, {{c, N}}, N);
    std::string d = c;
    d[0] = 'D';
    ExpectRow(out, 6, {{d, N}}, N);
    ExpectRow(out, 7, {{RULE, H2}}, H2);
}

TEST_F(DriveReportTest, TypeTexts) {
    const char* texts[] = {"320/360 Floppy",  "1.2 Floppy    ", "720 Floppy    ", "8\" Floppy     ",
                           "8\" DBL Floppy ", "Hard Disk     ", "Tape Drive    ", "1.44 Floppy   ",
                           "Optical Disk  ",  "2.88 Floppy   "};
    // Padding to 14 characters, after 4 for the drive letter and before 5 blanks, starts the first
    // figure at column 23 whatever the type.
    for (std::uint8_t type = 0; type < 10; ++type) {
        EXPECT_EQ(DriveTypeText(type), texts[type]);
        EXPECT_EQ(DriveTypeText(type).size(), 14u);
    }
    EXPECT_EQ(DriveTypeText(10), "Unknown Type  ");
    EXPECT_EQ(DriveTypeText(0xFF), "Unknown Type  ");
}

TEST_F(DriveReportTest, PromptsAfterEvery21LinesUnlessRedirected) {
    // 24 drives: one prompt, after the 19th drive line.
    out.StartHeadless(25, 1, true);
    run.pager = Pager{};
    out.ScriptKeys({'x', 'y'});
    EXPECT_EQ(WriteDriveReport(run, {HardDisk, Hundred, Thousand}), Outcome::done);
    ASSERT_TRUE(out.KeyWaiting());
    EXPECT_EQ(out.ReadKey(), 'y');
    EXPECT_FALSE(out.KeyWaiting());

    out.StartHeadless(25, 1, true);
    run.pager = Pager{};
    out.ScriptKeys({'x'});
    options.redirect = true;
    EXPECT_EQ(WriteDriveReport(run, {HardDisk, Hundred, Thousand}), Outcome::done);
    EXPECT_TRUE(out.KeyWaiting());
}

// The prompt blanks its line in 0x07; the drive lines after it are still in
// normalTextColor.
TEST_F(DriveReportTest, DriveLinesAfterAPromptKeepNormalTextColor) {
    out.StartHeadless(25, 1, true);
    run.pager = Pager{};
    out.ScriptKeys({'x'});
    EXPECT_EQ(WriteDriveReport(run, {HardDisk, Hundred, Thousand}), Outcome::done);
    const console::ScreenModel& model = out.Model();
    int driveRows = 0;
    for (int row = 0; row < model.Rows(); ++row) {
        if (model.RowText(row).find("   Hard Disk") != 1) continue;
        ++driveRows;
        const auto end = static_cast<int>(model.RowText(row).find_last_not_of(' ')) + 1;
        for (int col = 0; col < end; ++col)
            ASSERT_EQ(model.At(col, row).attr, N) << model.RowText(row) << " column " << col;
    }
    // The last drives, Z among them, are on the screen at the end.
    EXPECT_GE(driveRows, 15);
    EXPECT_NE(model.RowText(19).find("Z   Hard Disk"), std::string::npos) << model.RowText(19);
}

TEST(DriveReportHost, DriveCIsAlwaysThere) {
    EXPECT_NE(DriveDeviceType(dos::HostDrives(), 3), 0xFF);
}

// A 60-column screen: every line of the report on its own row, cut at the
// edge instead of wrapped, the figures that fit where they stand at 80.
TEST_F(DriveReportTest, ANarrowScreenCutsEachLineAtItsEdge) {
    out.StartHeadless(50, 1, false, 60);
    SetColor(out, TITLE);
    EXPECT_EQ(WriteDriveReport(run, {FixtureType, FixtureFree, FixtureSize}), Outcome::done);
    const auto cut = [](std::string text) { return text.substr(0, 60); };
    ExpectRow(out, 0, {{"Lumalister 3.00", TITLE}}, TITLE, 60);
    ExpectRow(
        out, 3,
        {{cut("Drive/Type             Drive Size          Bytes Used          Bytes Free"), H1}},
        H1, 60);
    ExpectRow(out, 4, {{cut(RULE), H2}}, H2, 60);
    ExpectRow(
        out, 5,
        {{cut("C   Hard Disk          1,000,000,000       750,000,000         250,000,000"), N}}, N,
        60);
    ExpectRow(out, 8,
              {{cut("F   Optical Disk       700,000,000         700,000,000         0"), N}}, N,
              60);
    ExpectRow(out, 9, {{cut(RULE), H2}}, H2, 60);
    ExpectRow(
        out, 12,
        {{cut("                       1,700,000,000       1,450,000,000       250,000,000"), N}}, N,
        60);
    ExpectBlankRowsFrom(out, 14, 0x07, 60);
    EXPECT_FALSE(out.CuttingLines()); // the lines after the report wrap again
}

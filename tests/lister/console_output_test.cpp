/*
 * Drives one shared headless console through WriteMarked, SetColor and EndRun, and reads the
 * outcome back from the screen model, the cursor, the current attribute or a redirect file. The
 * console is a global, so the fixture, or a test without one, starts it again before use. In
 * marked text a tilde switches between two attributes and is not itself shown. The redirect tests
 * bind a temporary file, write, close it directly or through EndRun, and only then compare its
 * bytes.
 */
#include "lister/console_output.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "common/system.h"

#include <cerrno>

namespace luma::lister {
namespace {

using console::Cell;

// The console of these tests, headless.
console::Console out;

// The attributes of `n` cells from column `col` of `row` (0-based) as 'M'
// for the marked attribute, 'P' for the plain one, '.' for anything else.
std::string AttrPattern(int row, int col, int n, Attribute marked, Attribute plain) {
    std::string pattern;
    for (int c = col; c < col + n; ++c) {
        // At takes the column first, the reverse of this helper's own parameters. If both
        // attributes are equal, 'M' wins.
        Attribute a = out.Model().At(c, row).attr;
        pattern += a == marked ? 'M' : a == plain ? 'P' : '.';
    }
    return pattern;
}

// Puts the shared console back to 25 rows and attribute 0x07, so that no test depends on what the
// one before it left.
class WriteMarkedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        out.StartHeadless(25, 1);
        SetColor(out, 0x07);
    }
};

// The pattern needs one letter for each character shown, tildes not counted.
struct MarkedCase {
    const char* name;
    std::string text;
    std::string shown;   // the characters on screen
    std::string pattern; // their attributes
};
// Test names carry the parameter: printed from its contents, so they are the
// same in every build.
void PrintTo(const MarkedCase& c, std::ostream* stream) {
    *stream << c.name << ": " << ::testing::PrintToString(c.text);
}

class WriteMarkedCases : public WriteMarkedTest,
                         public ::testing::WithParamInterface<MarkedCase> {};

TEST_P(WriteMarkedCases, CellsCarryTheMarkup) {
    const MarkedCase& c = GetParam();
    // Neither colour is the 0x07 of SetUp, so a cell written in the wrong attribute shows up as
    // '.' in the pattern.
    WriteMarked(out, c.text, 0x0C, 0x0F, false);
    int n = static_cast<int>(c.shown.size());
    EXPECT_EQ(out.Model().RowText(0).substr(0, c.shown.size()), c.shown);
    EXPECT_EQ(AttrPattern(0, 0, n, 0x0C, 0x0F), c.pattern);
    // Cursor positions count from 1 and model cells from 0: after n characters the cursor is in
    // column n + 1, which is cell n.
    EXPECT_EQ(out.CursorColumn(), n + 1);
    // Nothing beyond the text was touched.
    EXPECT_EQ(out.Model().At(n, 0), (Cell{' ', 0x07}));
}

// In "a~bc" the tilde switches after the 'a', and with no second one both 'b' and 'c' stay marked:
// PMM. In the title the blank before the tilde is still plain, giving eleven P and four M.
INSTANTIATE_TEST_SUITE_P(
    Texts, WriteMarkedCases,
    ::testing::Values(
        MarkedCase{"NoTilde", "plain text", "plain text", "PPPPPPPPPP"},
        MarkedCase{"LeadingMarkedRun", "~    /C~ = Clear the screen (Toggles)",
                   "    /C = Clear the screen (Toggles)", "MMMMMM" + std::string(29, 'P')},
        MarkedCase{"Title", "Lumalister ~3.00~", "Lumalister 3.00", "PPPPPPPPPPPMMMM"},
        MarkedCase{"TrailingTilde", "ab~   ~", "ab   ", "PPMMM"},
        MarkedCase{"UnmatchedTildeMarksTheRest", "a~bc", "abc", "PMM"},
        MarkedCase{"EmptyMarkedPart", "x~~y", "xy", "PP"}),
    [](const auto& param) { return std::string(param.param.name); });

// A closing tilde writes no character, so the marked 0x0C stays current after it, while "~a~b"
// ends on a plain letter.
TEST_F(WriteMarkedTest, AttributeAfterwardsIsTheLastCharacters) {
    WriteMarked(out, "Lumalister ~3.00~", 0x0C, 0x0E, false);
    EXPECT_EQ(out.CurrentAttribute(), 0x0C);
    WriteMarked(out, "~a~b", 0x0C, 0x0E, false);
    EXPECT_EQ(out.CurrentAttribute(), 0x0E);
    // A value that is neither of the two colours shows that empty text sets no attribute at all.
    SetColor(out, 0x5A);
    WriteMarked(out, "", 0x0C, 0x0E, false);
    EXPECT_EQ(out.CurrentAttribute(), 0x5A);
}

TEST_F(WriteMarkedTest, EmptyTextWithLineEndIsOnlyALineEnd) {
    out.MoveCursor(5, 3);
    WriteMarked(out, "", 0x0C, 0x0E, true);
    EXPECT_EQ(out.CursorRow(), 4);
    EXPECT_EQ(out.CursorColumn(), 1);
    for (int r = 0; r < 25; ++r) EXPECT_EQ(out.Model().RowText(r), std::string(80, ' '));
}

TEST_F(WriteMarkedTest, LineEndInTheCurrentAttribute) {
    // From the bottom row the line end has to scroll, which moves the 'x' from model row 24 up to
    // 23.
    out.MoveCursor(1, 25);
    WriteMarked(out, "~x~", 0x4E, 0x07, true);
    // The line that scrolled in took the attribute of the last character.
    EXPECT_EQ(out.Model().At(0, 23), (Cell{'x', 0x4E}));
    EXPECT_EQ(out.Model().At(40, 24), (Cell{' ', 0x4E}));
}

TEST_F(WriteMarkedTest, SetColorTakesAllEightBits) {
    // 0x8E has the top bit set, and 0x00 below is a colour like the others, not a sign for "none".
    SetColor(out, 0x8E);
    EXPECT_EQ(out.CurrentAttribute(), 0x8E);
    out.Put('b');
    EXPECT_EQ(out.Model().At(0, 0), (Cell{'b', 0x8E}));
    SetColor(out, 0x00);
    out.Put('c');
    EXPECT_EQ(out.Model().At(1, 0), (Cell{'c', 0x00}));
}

TEST_F(WriteMarkedTest, StartupAttributeComesBack) {
    EXPECT_EQ(console::Console::StartupAttribute(), 0x07);
    SetColor(out, 0x3E);
    out.RestoreStartupAttribute();
    EXPECT_EQ(out.CurrentAttribute(), 0x07);
    // The escape sequence that resets a terminal's attributes must be queued too; setting the
    // current attribute alone would not change a real terminal.
    EXPECT_NE(out.PendingTerminalBytes().find("\x1b[0m"), std::string_view::npos);
}

std::string TempFile() {
    // mkstemp writes the chosen name over the X's, so this must be a writable array. The file
    // exists from here on, and each caller unlinks it.
    char path[] = "/tmp/luma_out_XXXXXX";
    int fd = ::mkstemp(path);
    ::close(fd);
    return path;
}

std::string Contents(const std::string& path) {
    // Binary, so that the CR LF pairs are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(WriteMarkedTest, RedirectedOutputHasNoTildesAndNoColours) {
    std::string path = TempFile();
    ASSERT_EQ(out.BindToFile(path), luma::DosError::none);
    WriteMarked(out, "Lumalister ~3.00~", 0x0C, 0x0E, true);
    WriteMarked(out, "", 0x0C, 0x0E, true);
    // The file is closed before it is read, so that nothing written is still held back.
    out.CloseFile();
    EXPECT_EQ(Contents(path), "Lumalister 3.00\r\n\r\n");
    EXPECT_EQ(out.Model().RowText(0), std::string(80, ' '));
    ::unlink(path.c_str());
}

TEST(EndRunTest, ClosesTheFileShowsTheCursorRestoresAndEnds0) {
    std::string path = TempFile();
    out.StartHeadless(25);
    ASSERT_EQ(out.BindToFile(path), luma::DosError::none);
    // The hidden cursor, the colour and the bound file are three states that EndRun has to undo.
    out.HideCursor();
    SetColor(out, 0x3E);
    out.Write("tail");
    EXPECT_EQ(EndRun(out), 0);
    EXPECT_FALSE(out.CursorHidden());
    EXPECT_EQ(out.CurrentAttribute(), 0x07);
    EXPECT_FALSE(out.BoundToFile());
    EXPECT_EQ(Contents(path), "tail");
    ::unlink(path.c_str());
}

TEST(EndRunTest, AShortWriteOfTheRedirectFileEndsWith101) {
    std::string path = TempFile();
    out.StartHeadless(25);
    ASSERT_EQ(out.BindToFile(path), luma::DosError::none);
    out.Write("Path = C:\\*.*");
    // The faults begin after Write has returned, so they strike the output that EndRun still has
    // to send: the first write takes 3 bytes, "Pat", and the next fails with ENOSPC.
    sys::FaultScope full{{sys::Call::write, 0, 0, 3}, {sys::Call::write, 0, ENOSPC}};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(EndRun(out), 101);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Runtime error 101: disk write error\n");
    EXPECT_EQ(Contents(path), "Pat");
    ::unlink(path.c_str());
}

} // namespace
} // namespace luma::lister

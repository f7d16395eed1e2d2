#include "lister/console_output.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace luma::lister {
namespace {

using console::Cell;

// The attributes of `n` cells from column `col` of `row` (0-based) as 'M'
// for the marked attribute, 'P' for the plain one, '.' for anything else.
std::string AttrPattern(int row, int col, int n, Attribute marked, Attribute plain) {
    std::string pattern;
    for (int c = col; c < col + n; ++c) {
        Attribute a = Output().Model().At(c, row).attr;
        pattern += a == marked ? 'M' : a == plain ? 'P' : '.';
    }
    return pattern;
}

class WriteMarkedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Output().StartHeadless(25, 1);
        SetColor(0x07);
    }
};

struct MarkedCase {
    const char* name;
    std::string text;
    std::string shown;   // the characters on screen
    std::string pattern; // their attributes
};

class WriteMarkedCases : public WriteMarkedTest,
                         public ::testing::WithParamInterface<MarkedCase> {};

TEST_P(WriteMarkedCases, CellsCarryTheMarkup) {
    const MarkedCase& c = GetParam();
    WriteMarked(c.text, 0x0C, 0x0F, false);
    int n = static_cast<int>(c.shown.size());
    EXPECT_EQ(Output().Model().RowText(0).substr(0, c.shown.size()), c.shown);
    EXPECT_EQ(AttrPattern(0, 0, n, 0x0C, 0x0F), c.pattern);
    EXPECT_EQ(Output().CursorColumn(), n + 1);
    // Nothing beyond the text was touched.
    EXPECT_EQ(Output().Model().At(n, 0), (Cell{' ', 0x07}));
}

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

TEST_F(WriteMarkedTest, AttributeAfterwardsIsTheLastCharacters) {
    WriteMarked("Lumalister ~3.00~", 0x0C, 0x0E, false);
    EXPECT_EQ(Output().CurrentAttribute(), 0x0C);
    WriteMarked("~a~b", 0x0C, 0x0E, false);
    EXPECT_EQ(Output().CurrentAttribute(), 0x0E);
    SetColor(0x5A);
    WriteMarked("", 0x0C, 0x0E, false);
    EXPECT_EQ(Output().CurrentAttribute(), 0x5A);
}

TEST_F(WriteMarkedTest, EmptyTextWithLineEndIsOnlyALineEnd) {
    Output().MoveCursor(5, 3);
    WriteMarked("", 0x0C, 0x0E, true);
    EXPECT_EQ(Output().CursorRow(), 4);
    EXPECT_EQ(Output().CursorColumn(), 1);
    for (int r = 0; r < 25; ++r) EXPECT_EQ(Output().Model().RowText(r), std::string(80, ' '));
}

TEST_F(WriteMarkedTest, LineEndInTheCurrentAttribute) {
    Output().MoveCursor(1, 25);
    WriteMarked("~x~", 0x4E, 0x07, true);
    // The line that scrolled in took the attribute of the last character.
    EXPECT_EQ(Output().Model().At(0, 23), (Cell{'x', 0x4E}));
    EXPECT_EQ(Output().Model().At(40, 24), (Cell{' ', 0x4E}));
}

TEST_F(WriteMarkedTest, SetColorTakesAllEightBits) {
    SetColor(0x8E);
    EXPECT_EQ(Output().CurrentAttribute(), 0x8E);
    Output().Put('b');
    EXPECT_EQ(Output().Model().At(0, 0), (Cell{'b', 0x8E}));
    SetColor(0x00);
    Output().Put('c');
    EXPECT_EQ(Output().Model().At(1, 0), (Cell{'c', 0x00}));
}

TEST_F(WriteMarkedTest, StartupAttributeComesBack) {
    EXPECT_EQ(StartupAttribute(), 0x07);
    SetColor(0x3E);
    RestoreStartupAttribute();
    EXPECT_EQ(Output().CurrentAttribute(), 0x07);
    EXPECT_NE(Output().PendingTerminalBytes().find("\x1b[0m"), std::string_view::npos);
}

std::string TempFile() {
    char path[] = "/tmp/luma_out_XXXXXX";
    int fd = ::mkstemp(path);
    ::close(fd);
    return path;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(WriteMarkedTest, RedirectedOutputHasNoTildesAndNoColours) {
    std::string path = TempFile();
    ASSERT_EQ(Output().BindToFile(path), 0);
    WriteMarked("Lumalister ~3.00~", 0x0C, 0x0E, true);
    WriteMarked("", 0x0C, 0x0E, true);
    Output().CloseFile();
    EXPECT_EQ(Contents(path), "Lumalister 3.00\r\n\r\n");
    EXPECT_EQ(Output().Model().RowText(0), std::string(80, ' '));
    ::unlink(path.c_str());
}

void EndWithFile(const std::string& path) {
    Output().StartHeadless(25);
    if (Output().BindToFile(path) != 0) std::_Exit(1);
    HideCursor();
    SetColor(0x3E);
    Output().Write("tail");
    Output().SetExitHook([](int code) {
        std::fprintf(stderr, "end %d hidden=%d attr=%02X bound=%d", code,
                     Output().CursorHidden() ? 1 : 0, Output().CurrentAttribute(),
                     Output().BoundToFile() ? 1 : 0);
    });
    EndRun();
}

TEST(EndRunTest, ClosesTheFileShowsTheCursorRestoresAndExits0) {
    std::string path = TempFile();
    EXPECT_EXIT(EndWithFile(path), ::testing::ExitedWithCode(0), "end 0 hidden=0 attr=07 bound=0");
    EXPECT_EQ(Contents(path), "tail");
    ::unlink(path.c_str());
}

} // namespace
} // namespace luma::lister

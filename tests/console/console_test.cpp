#include "console/console.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/system.h"
#include "console/key_decoder.h"

#include <cerrno>
#include <stdlib.h>
#include <unistd.h>

namespace luma::console {
namespace {

class HeadlessConsole : public ::testing::Test {
  protected:
    // 25 rows with the cursor on row 1, so the expected positions can be counted from the top.
    void SetUp() override { out.StartHeadless(25, 1); }
    Console out;
};

TEST_F(HeadlessConsole, WritesGoIntoTheModelWithControls) {
    out.SetAttribute(0x0E);
    out.Write("ab\r\ncd");
    // The backspace steps back over the 'd', the X replaces it, and the bell leaves no cell and
    // moves nothing. The cursor therefore ends at column 3, which is model column 2, where the
    // next bytes land.
    out.Write("\x08X\x07");
    EXPECT_EQ(out.Model().RowText(0).substr(0, 2), "ab");
    EXPECT_EQ(out.Model().RowText(1).substr(0, 3), "cX ");
    EXPECT_EQ(out.Model().At(0, 1), (Cell{'c', 0x0E}));
    EXPECT_EQ(out.CursorRow(), 2);
    EXPECT_EQ(out.CursorColumn(), 3);
    // Any other low byte is a glyph, not a control.
    out.Write("\x1b\x09");
    EXPECT_EQ(out.Model().At(2, 1).ch, 0x1B);
    EXPECT_EQ(out.Model().At(3, 1).ch, 0x09);
}

TEST_F(HeadlessConsole, TerminalBytesCarryColourOnlyOnChange) {
    out.SetAttribute(0x0E);
    out.Put('a');
    // Setting the attribute already in force must add no bytes. The later change from 0x0E to 0x0C
    // keeps the background, so only the foreground code 91 is sent.
    out.SetAttribute(0x0E);
    out.Put('b');
    out.SetAttribute(0x0C);
    out.Put('c');
    out.LineEnd();
    // The line end erases the rest of the row, and the row it leads to, in
    // the attribute in force.
    EXPECT_EQ(out.PendingTerminalBytes(), "\x1b[0;93;40mab\x1b[91mc\x1b[K\r\n\x1b[K");
}

// The end of a run erases the row the shell's prompt comes to in the
// terminal's own colours, not in the black of 0x07, so that a light
// terminal keeps its background there; a row that holds output (the cursor
// after text) is left as it is.
TEST(ScreenEnd, ErasesTheRowUnderTheOutputInTheTerminalsColours) {
    struct Case {
        const char* what;
        const char* last; // written after the line in 0x1E
        bool erased;
    } cases[] = {
        {"after a line end", "\r\n", true},
        {"after a prompt line blanked", "\r\n\r                                        \r", true},
        {"mid-row", "\r\nC:\\>", false},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.StartHeadless(25, 1);
        screen.SetAttribute(0x1E);
        screen.Write("Path = C:\\");
        screen.SetAttribute(0x07);
        screen.Write(c.last);
        screen.RestoreStartupAttribute();
        screen.QueueRestore(); // as the console's end on a terminal
        const std::string_view bytes = screen.PendingTerminalBytes();
        const std::size_t reset = bytes.rfind("\x1b[0m");
        ASSERT_NE(reset, std::string_view::npos) << c.what;
        EXPECT_EQ(bytes.substr(reset).starts_with("\x1b[0m\x1b[K"), c.erased)
            << c.what << ": " << bytes.substr(reset);
        // Nothing is erased after that in another colour.
        EXPECT_EQ(bytes.find("m", reset + 4), std::string_view::npos) << c.what;
    }
}

// NO_COLOR: the same cells, cursor motion and prompts, and not one colour
// sequence, not even the reset at the end.
TEST_F(HeadlessConsole, WithoutColoursNoColourSequenceIsWritten) {
    // Both consoles get the same calls, and the coloured one serves as the reference for the
    // cells.
    Console coloured;
    coloured.StartHeadless(25, 1);
    out.UseColors(false);
    for (Console* c : {&out, &coloured}) {
        c->SetAttribute(0x1E);
        c->Write("one");
        c->ClearScreen();
        c->SetAttribute(0x8C);
        c->Write("two");
        c->MoveCursor(1, 3);
        c->RestoreStartupAttribute();
        c->Write("end");
    }
    const std::string_view plain = out.PendingTerminalBytes();
    // None of the words written contains an 'm', so one found here could only end a colour
    // sequence.
    EXPECT_EQ(plain.find("m"), std::string_view::npos) << plain;
    EXPECT_NE(plain.find("\x1b[2J"), std::string_view::npos);
    // MoveCursor takes the column first, the terminal sequence the row first.
    EXPECT_NE(plain.find("\x1b[3;1H"), std::string_view::npos);
    EXPECT_NE(coloured.PendingTerminalBytes().find("\x1b[0m"), std::string_view::npos);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            ASSERT_EQ(out.Model().At(col, row), coloured.Model().At(col, row)) << row << " " << col;
}

TEST_F(HeadlessConsole, ALongLineWrapsOnTheTerminalToo) {
    // 80 dashes fill row 1 and the 81st goes to column 1 of row 2, leaving the cursor at column 2.
    out.PutRepeated('-', 81);
    EXPECT_EQ(out.CursorRow(), 2);
    EXPECT_EQ(out.CursorColumn(), 2);
    // The wrap is sent as an explicit CR LF instead of being left to the terminal's own margin
    // handling, and the row entered is erased before the last dash.
    std::string expected = SgrFor(0x07) + std::string(80, '-') + "\r\n\x1b[K-";
    EXPECT_EQ(out.PendingTerminalBytes(), expected);
}

TEST_F(HeadlessConsole, MovesOnTheSameRowStayRelative) {
    out.Write("prompt");
    // Column 1 of the same row is a bare CR and another column there is a column-only move; a full
    // row and column address appears once the row changes.
    out.MoveCursor(1, 1);
    out.MoveCursor(58, 1);
    out.MoveCursor(1, 10);
    EXPECT_EQ(out.PendingTerminalBytes(), SgrFor(0x07) + "prompt\r\x1b[58G\x1b[10;1H");
    EXPECT_EQ(out.CursorRow(), 10);
}

TEST_F(HeadlessConsole, ClearScreenAndCursor) {
    out.SetAttribute(0x1F);
    out.ClearScreen();
    EXPECT_EQ(out.Model().At(40, 20), (Cell{' ', 0x1F}));
    EXPECT_EQ(out.CursorRow(), 1);
    out.HideCursor();
    EXPECT_TRUE(out.CursorHidden());
    out.ShowCursor();
    EXPECT_FALSE(out.CursorHidden());
    out.RestoreStartupAttribute();
    EXPECT_EQ(out.CurrentAttribute(), 0x07);
    // The startup attribute goes out as the plain reset, not as the sequence SgrFor would give for
    // 0x07.
    EXPECT_EQ(out.PendingTerminalBytes(), SgrFor(0x1F) + "\x1b[2J\x1b[H\x1b[?25l\x1b[?25h\x1b[0m");
}

TEST_F(HeadlessConsole, WriteRowsRepaintsModelAndTerminal) {
    std::vector<Cell> rows(2 * 80, Cell{'z', 0x2A});
    out.Write("k");
    out.WriteRows(3, 2, rows);
    // Screen rows 3 and 4 are model rows 2 and 3, so this is the last cell written, and the next
    // check looks at the row just below it.
    EXPECT_EQ(out.Model().At(79, 3), (Cell{'z', 0x2A}));
    EXPECT_EQ(out.Model().At(0, 4), (Cell{' ', 0x07}));
    EXPECT_EQ(out.CursorRow(), 1); // cursor where it was
    EXPECT_EQ(out.CursorColumn(), 2);
    // Each row is addressed on its own, since 80 glyphs end at the margin and not on the next row.
    // The attribute is sent once for both rows, and the final move puts the cursor back behind the
    // 'k'.
    std::string expected = SgrFor(0x07) + "k\x1b[3;1H" + SgrChange(0x07, 0x2A) +
                           std::string(80, 'z') + "\x1b[4;1H" + std::string(80, 'z') + "\x1b[1;2H";
    EXPECT_EQ(out.PendingTerminalBytes(), expected);
    std::vector<Cell> back(2 * 80);
    out.ReadRows(3, 2, back);
    EXPECT_EQ(back, rows);
}

// A screen of fewer than 80 columns: lines wrap after its width, and a line
// of exactly its width with its line end takes one row, at every width.
TEST(NarrowConsole, LinesWrapAtTheScreensWidth) {
    for (int width : {1, 40, 60, 79}) {
        Console out;
        out.StartHeadless(25, 1, true, width);
        EXPECT_EQ(out.Columns(), width);
        out.Write(std::string(static_cast<std::size_t>(width), 'a'));
        out.LineEnd();
        EXPECT_EQ(out.CursorRow(), 2) << width;
        EXPECT_EQ(out.TakeWrappedRows(), 0) << width;
        out.Write(std::string(static_cast<std::size_t>(width) + 1, 'b'));
        EXPECT_EQ(out.CursorRow(), 3) << width;
        EXPECT_EQ(out.CursorColumn(), 2) << width;
        EXPECT_EQ(out.TakeWrappedRows(), 1) << width;
        EXPECT_EQ(out.Model().At(0, 2), (Cell{'b', 0x07})) << width;
        // The cells beyond the width are never written.
        if (width < 80) {
            EXPECT_EQ(out.Model().At(width, 1), (Cell{' ', 0x07})) << width;
        }
    }
    // Wider terminals keep 80.
    Console wide;
    wide.StartHeadless(25, 1, true, 132);
    EXPECT_EQ(wide.Columns(), 80);
}

// While lines are cut, what goes past the last column is dropped, Put and
// Write alike, and the next line starts on the next row; the wrap comes
// back when the cut ends.
TEST(NarrowConsole, CutLinesDropWhatPassesTheEdge) {
    Console out;
    out.StartHeadless(25, 1, true, 10);
    out.CutLines(true);
    out.Write("0123456789ABCDEF");
    out.Put('G');
    out.PutRepeated('-', 30);
    out.LineEnd();
    out.Write("next");
    out.LineEnd();
    EXPECT_EQ(out.Model().RowText(0).substr(0, 10), "0123456789");
    EXPECT_EQ(out.Model().RowText(1).substr(0, 10), "next      ");
    EXPECT_EQ(out.TakeWrappedRows(), 0);
    EXPECT_EQ(out.CursorRow(), 3);
    EXPECT_EQ(out.PendingTerminalBytes().find('A'), std::string_view::npos);
    EXPECT_EQ(out.PendingTerminalBytes().find('-'), std::string_view::npos);
    out.CutLines(false);
    out.Write("0123456789AB");
    EXPECT_EQ(out.TakeWrappedRows(), 1);
    EXPECT_EQ(out.CursorRow(), 4);
}

// A narrow screen's rows written back send only the cells it shows, each row
// erased first (a terminal that reflowed its rows on shrinking must not keep
// them joined).
TEST(NarrowConsole, WriteRowsSendsTheShownCells) {
    Console out;
    out.StartHeadless(25, 1, true, 60);
    std::vector<Cell> rows(2 * 80, Cell{'z', 0x2A});
    out.WriteRows(3, 2, rows);
    const std::string expected = "\x1b[3;1H\x1b[K" + SgrFor(0x2A) + std::string(60, 'z') +
                                 "\x1b[4;1H\x1b[K" + std::string(60, 'z') + "\x1b[1;1H";
    EXPECT_EQ(out.PendingTerminalBytes(), expected);
    EXPECT_EQ(out.Model().At(59, 2), (Cell{'z', 0x2A}));
}

// A resize that narrows or widens the window moves the wrap with it.
TEST(NarrowConsole, AResizeMovesTheWrap) {
    Console out;
    out.StartHeadless(25, 1, true);
    out.ScriptResize(25, 50);
    ASSERT_TRUE(out.TakeResized());
    out.FollowResize();
    EXPECT_EQ(out.Columns(), 50);
    out.Write(std::string(51, 'x'));
    EXPECT_EQ(out.TakeWrappedRows(), 1);
    out.ScriptResize(25, 100);
    ASSERT_TRUE(out.TakeResized());
    out.FollowResize();
    EXPECT_EQ(out.Columns(), 80);
}

// With the full width, a wide terminal's lines take all its columns: the
// rows hold that many cells, and the 80-column width comes back after.
TEST(WideConsole, TheFullWidthTakesEveryColumn) {
    Console out;
    out.StartHeadless(25, 1, true, 132);
    out.UseFullWidth(true);
    EXPECT_EQ(out.Columns(), 132);
    EXPECT_EQ(out.Model().RowLength(), 132);
    out.Write(std::string(132, 'w'));
    out.LineEnd();
    EXPECT_EQ(out.TakeWrappedRows(), 0);
    EXPECT_EQ(out.Model().At(131, 0), (Cell{'w', 0x07}));
    out.Write(std::string(133, 'v'));
    EXPECT_EQ(out.TakeWrappedRows(), 1);
    std::vector<Cell> rows(2 * 132);
    out.ReadRows(1, 2, rows);
    EXPECT_EQ(rows[131], (Cell{'w', 0x07}));
    EXPECT_EQ(rows[132 + 131], (Cell{'v', 0x07}));
    out.UseFullWidth(false);
    EXPECT_EQ(out.Columns(), 80);
    // The rows keep what they hold.
    EXPECT_EQ(out.Model().At(131, 0), (Cell{'w', 0x07}));
    // A resize keeps the full width at the window's new size.
    out.UseFullWidth(true);
    out.ScriptResize(25, 100);
    ASSERT_TRUE(out.TakeResized());
    out.FollowResize();
    EXPECT_EQ(out.Columns(), 100);
    EXPECT_EQ(out.Model().RowLength(), 100);
}

// Characters beyond code page 437 go into cells of their own, a wide one
// over two; to the terminal as UTF-8, on a repaint too. Code page 437's own
// stay its bytes.
TEST(WideConsole, CharactersBeyondCodePage437TakeTheirCells) {
    Console out;
    out.StartHeadless(25, 1, true, 10);
    out.SetAttribute(0x0A);
    out.PutCharacter(U'\u65E5', 2);
    out.PutCharacter(U'\u00E9', 1); // code page 437's 0x82
    out.PutCharacter(U'\u2026', 1);
    EXPECT_EQ(out.Model().At(0, 0), Cell::Unicode(U'\u65E5', 0x0A));
    EXPECT_EQ(out.Model().At(0, 0).CodePoint(), U'\u65E5');
    EXPECT_TRUE(out.Model().At(1, 0).IsRightHalf());
    EXPECT_EQ(out.Model().At(2, 0), (Cell{0x82, 0x0A}));
    EXPECT_EQ(out.Model().At(3, 0).CodePoint(), U'\u2026');
    EXPECT_EQ(out.CursorColumn(), 5);
    EXPECT_EQ(out.PendingTerminalBytes(), SgrFor(0x0A) + "\xE6\x97\xA5\xC3\xA9\xE2\x80\xA6");
    // A wide character at the last column goes to the next row, the last
    // column left blank.
    out.Write("12345");
    out.PutCharacter(U'\u65E5', 2);
    EXPECT_EQ(out.Model().At(9, 0), (Cell{' ', 0x0A}));
    EXPECT_EQ(out.Model().At(0, 1), Cell::Unicode(U'\u65E5', 0x0A));
    EXPECT_EQ(out.TakeWrappedRows(), 1);

    std::vector<Cell> row(80);
    out.ReadRows(1, 1, row);
    Console again;
    again.StartHeadless(25, 1, true, 10);
    again.WriteRows(1, 1, row);
    const std::string_view repainted = again.PendingTerminalBytes();
    EXPECT_NE(repainted.find("\xE6\x97\xA5\xC3\xA9\xE2\x80\xA6"
                             "12345 "),
              std::string_view::npos)
        << repainted;
}

// The same pseudo-random numbers from the same seed, every run.
struct PseudoRandom {
    unsigned seed;
    unsigned operator()() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    }
};

// What a console has written: its terminal bytes, every cell, the cursor
// and the current attribute.
struct Written {
    std::string bytes;
    std::vector<Cell> cells;
    int row;
    int column;
    Attribute attribute;
    bool operator==(const Written&) const = default;
};
Written WrittenBy(Console& out) {
    std::vector<Cell> cells(25 * static_cast<std::size_t>(out.Model().RowLength()));
    out.ReadRows(1, 25, cells);
    return {std::string(out.PendingTerminalBytes()), cells, out.CursorRow(), out.CursorColumn(),
            out.CurrentAttribute()};
}

// Pseudo-random texts of glyphs, plain ASCII, controls and long runs that
// wrap and scroll: written in pieces they leave the same cells, cursor and
// terminal bytes as byte-by-byte Put calls.
TEST(HeadlessConsoleWrite, PiecesEqualSingleBytes) {
    Console out;
    const std::uint8_t pool[] = {'A',  'z',  ' ',  '0',  '~',  0x0D, 0x0A, 0x07, 0x08, 0x00,
                                 0x1B, 0x7F, 0x80, 0xB3, 0xC4, 0xFF, 'q',  '.',  'M',  ' '};
    PseudoRandom next{4321};
    for (int round = 0; round < 60; ++round) {
        // Text, with a new attribute or a cut between two Write calls at
        // some offsets.
        std::string text;
        std::vector<int> attributeAt; // -1: keep
        std::vector<bool> cutAt;
        const std::size_t length = 20 + next() % 400;
        for (std::size_t i = 0; i < length; ++i) {
            attributeAt.push_back(next() % 13 == 0 ? static_cast<int>(next() % 256) : -1);
            cutAt.push_back(next() % 9 == 0);
            // Mostly plain ASCII, as a listing is.
            const bool plain = next() % 100 < 75;
            text += static_cast<char>(plain ? 0x20 + next() % 95 : pool[next() % sizeof pool]);
        }
        const int startRow = static_cast<int>(1 + next() % 25);

        out.StartHeadless(25, startRow);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (attributeAt[i] >= 0) out.SetAttribute(static_cast<Attribute>(attributeAt[i]));
            out.Put(static_cast<std::uint8_t>(text[i]));
        }
        const Written byBytes = WrittenBy(out);

        out.StartHeadless(25, startRow);
        std::size_t from = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const bool boundary = i == text.size() || attributeAt[i] >= 0 || cutAt[i];
            if (!boundary) continue;
            out.Write(std::string_view(text).substr(from, i - from));
            if (i < text.size() && attributeAt[i] >= 0)
                out.SetAttribute(static_cast<Attribute>(attributeAt[i]));
            from = i;
        }
        EXPECT_TRUE(WrittenBy(out) == byBytes) << round;
    }
}

// Rows of runs in their attributes, mostly plain ASCII fields that fit on
// the line, some that do not or hold glyphs and controls, written from any
// column of screens narrow, of 80 columns and of the full width, with lines
// cut or not: one WriteColored leaves the same cells, cursor, attribute and
// terminal bytes as SetAttribute and Write for each run.
TEST(HeadlessConsoleWrite, ColoredRunsEqualAWritePerRun) {
    Console out;
    const std::uint8_t pool[] = {0x0D, 0x0A, 0x07, 0x08, 0x1B, 0x7F, 0x80, 0xB3, 0xFF};
    PseudoRandom next{2468};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        std::vector<ColorRun> runs;
        const std::size_t count = next() % 8;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t length = next() % 5 == 0 ? next() % 100 : next() % 14;
            for (std::size_t i = 0; i < length; ++i)
                text += static_cast<char>(next() % 50 == 0 ? pool[next() % sizeof pool]
                                                           : 0x20 + next() % 95);
            runs.push_back({static_cast<Attribute>(next()), length});
        }
        const int columns = std::array{40, 80, 120}[next() % 3];
        const bool fullWidth = next() % 2 == 0;
        const bool cut = next() % 4 == 0;
        const int startColumn = static_cast<int>(next() % 130);
        const auto start = [&] {
            out.StartHeadless(25, 25, true, columns);
            out.UseFullWidth(fullWidth);
            out.CutLines(cut);
            out.SetAttribute(0x1F);
            out.PutRepeated('.', startColumn);
        };
        start();
        std::size_t at = 0;
        for (const ColorRun& run : runs) {
            out.SetAttribute(run.attribute);
            out.Write(std::string_view(text).substr(at, run.length));
            at += run.length;
        }
        const Written byRuns = WrittenBy(out);

        start();
        out.WriteColored(text, runs);
        ASSERT_TRUE(WrittenBy(out) == byRuns) << round;
    }
}

TEST_F(HeadlessConsole, PutRepeatedWritesRunsOfGlyphsAndControlsAlike) {
    out.SetAttribute(0x1E);
    // 170 is 80 + 80 + 10, so the run ends on row 3 with the cursor at column 11. The two line
    // feeds then go down to row 5 and keep the column, as no CR is sent.
    out.PutRepeated(0xC4, 170);
    out.PutRepeated(0x0A, 2);
    out.PutRepeated('x', 0);
    EXPECT_EQ(out.CursorRow(), 5);
    EXPECT_EQ(out.CursorColumn(), 11);
    EXPECT_EQ(out.Model().At(79, 0), (Cell{0xC4, 0x1E}));
    EXPECT_EQ(out.Model().At(9, 2), (Cell{0xC4, 0x1E}));
    // The rows entered by the wraps start blank in the attribute in force.
    EXPECT_EQ(out.Model().At(10, 2), (Cell{' ', 0x1E}));
    std::string rule;
    // Each glyph takes three bytes in UTF-8, so the 30 bytes cut from this string below are the
    // ten glyphs on the third row.
    for (int i = 0; i < 80; ++i) rule += "\u2500";
    EXPECT_EQ(out.PendingTerminalBytes(), SgrFor(0x1E) + rule + "\r\n\x1b[K" + rule + "\r\n\x1b[K" +
                                              rule.substr(0, 30) + "\n\x1b[K" + SgrFor(0x1E) +
                                              "\n\x1b[K");
}

TEST_F(HeadlessConsole, ScriptedKeysComeDosStyle) {
    // An arrow arrives as two reads, 0 and then its scan code. The ESC at the end has nothing
    // after it and so counts as the Escape key.
    out.ScriptBytes("\x1b[Aq\x1bOB\x1b");
    EXPECT_TRUE(out.KeyWaiting());
    EXPECT_EQ(out.ReadKey(), 0);
    EXPECT_EQ(out.ReadKey(), SCAN_UP);
    EXPECT_EQ(out.ReadKey(), 'q');
    EXPECT_EQ(out.ReadKey(), 0);
    EXPECT_EQ(out.ReadKey(), SCAN_DOWN);
    EXPECT_EQ(out.ReadKey(), KEY_ESCAPE);
    EXPECT_FALSE(out.KeyWaiting());
    // ScriptKeys takes codes that are already decoded, so the leading 0 is given by hand.
    out.ScriptKeys({0, SCAN_DOWN});
    EXPECT_TRUE(out.WaitForKey(1000));
    EXPECT_EQ(out.ReadKey(), 0);
    EXPECT_EQ(out.ReadKey(), SCAN_DOWN);
}

TEST_F(HeadlessConsole, ADryScriptReadsAsEscape) {
    EXPECT_EQ(out.ReadKey(), KEY_ESCAPE);
    // With no script left the wait reports no key for more than 1000 polls and then gives in, so a
    // loop waiting for a key ends instead of hanging.
    int polls = 0;
    while (!out.WaitForKey(10)) ++polls;
    EXPECT_GT(polls, 1000);
    EXPECT_EQ(out.ReadKey(), KEY_ESCAPE);
}

TEST(HeadlessConsoleStart, StartsOnTheLastRowByDefault) {
    Console out;
    out.StartHeadless(43);
    EXPECT_EQ(out.Rows(), 43);
    EXPECT_EQ(out.CursorRow(), 43);
    EXPECT_TRUE(out.Interactive());
    out.StartHeadless(25, 0, false);
    EXPECT_FALSE(out.Interactive());
}

TEST(HeadlessConsoleEnd, EndSaysWhetherEveryWriteOfTheFileWentOut) {
    char dir[] = "/tmp/lcXXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/LUMALST.OUT";
    {
        Console out;
        ASSERT_EQ(out.BindToFile(path), luma::DosError::none);
        out.Write("all of it");
        EXPECT_EQ(out.End(), RuntimeError::none);
    }
    {
        Console out;
        ASSERT_EQ(out.BindToFile(path), luma::DosError::none);
        out.Write("0123456789");
        // The disk fills up: part of the write goes out, then no more.
        sys::FaultScope full{{sys::Call::write, 0, 0, 4}, {sys::Call::write, 0, ENOSPC}};
        EXPECT_FALSE(out.Flush());
        EXPECT_TRUE(out.Failed());
        out.Write("more");
        EXPECT_EQ(out.End(), RuntimeError::diskWrite);
    }
    ::unlink(path.c_str());
    ::rmdir(dir);
}

} // namespace
} // namespace luma::console

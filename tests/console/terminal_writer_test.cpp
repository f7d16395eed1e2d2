#include "console/terminal_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/system.h"

namespace luma::console {
namespace {

TEST(Sgr, CgaOrderBecomesAnsiOrder) {
    // black blue green cyan red magenta brown grey -> ANSI numbers
    const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int cga = 0; cga < 8; ++cga) EXPECT_EQ(AnsiColor(cga), expected[cga]) << cga;
}

struct SgrCase {
    Attribute attr;
    const char* sequence;
};
// Test names carry the parameter: printed from its contents, so they are the
// same in every build.
void PrintTo(const SgrCase& c, std::ostream* out) {
    *out << "attribute " << static_cast<int>(c.attr) << " sets "
         << ::testing::PrintToString(std::string(c.sequence));
}

class SgrTest : public ::testing::TestWithParam<SgrCase> {};

TEST_P(SgrTest, SetsExactlyTheAttribute) {
    EXPECT_EQ(SgrFor(GetParam().attr), GetParam().sequence);
}

INSTANTIATE_TEST_SUITE_P(Attributes, SgrTest,
                         ::testing::Values(SgrCase{0x07, "\x1b[0;37;40m"},
                                           SgrCase{0x00, "\x1b[0;30;40m"},
                                           SgrCase{0x0E, "\x1b[0;93;40m"},   // yellow: bright brown
                                           SgrCase{0x01, "\x1b[0;34;40m"},   // blue
                                           SgrCase{0x0C, "\x1b[0;91;40m"},   // light red
                                           SgrCase{0x1E, "\x1b[0;93;44m"},   // yellow on blue
                                           SgrCase{0x30, "\x1b[0;30;46m"},   // black on cyan
                                           SgrCase{0x8E, "\x1b[0;5;93;40m"}, // blinking yellow
                                           SgrCase{0xFF, "\x1b[0;5;97;47m"}),
                         [](const auto& param) {
                             return "Attribute" + std::to_string(param.param.attr);
                         });

// --color=always: plain text and a dumb terminal get the colour sequences
// and nothing else of the terminal's, each line ending in the default
// colours; without it they get no escape sequence at all.
TEST(TerminalWriter, ColoursEverywhereAreColourSequencesAlone) {
    struct Case {
        SinkKind kind;
        bool everywhere;
        const char* expected;
    } cases[] = {
        {SinkKind::plain, false, "ab\ncd"},
        {SinkKind::dumb, false, "ab\ncd"},
        {SinkKind::plain, true, "\x1b[0;37;40ma\x1b[93mb\x1b[0m\n\x1b[0;93;40mcd\x1b[0m"},
        {SinkKind::dumb, true, "\x1b[0;37;40ma\x1b[93mb\x1b[0m\n\x1b[0;93;40mcd\x1b[0m"},
    };
    for (const Case& c : cases) {
        TerminalWriter w;
        w.Bind(-1, c.kind);
        if (c.everywhere) w.UseColorsEverywhere();
        w.Glyph('a', 0x07);
        w.Glyph('b', 0x0E);
        w.EraseToEndOfRow(0x17);
        w.CursorVisible(false);
        w.LineFeed(0x0E);
        w.Glyph('c', 0x0E);
        w.Glyph('d', 0x0E);
        w.ResetColors();
        EXPECT_EQ(w.Pending(), c.expected)
            << static_cast<int>(c.kind) << (c.everywhere ? " everywhere" : "");
    }
}

TEST(TerminalWriter, ColourOnlyWhereTheAttributeChanges) {
    TerminalWriter w;
    w.Bind(-1, SinkKind::terminal);
    w.Glyph('a', 0x07);
    w.Glyph('b', 0x07);
    w.Glyph('c', 0x0E);
    w.Glyph('d', 0x0E);
    w.Glyph('e', 0x07);
    EXPECT_EQ(w.Pending(), "\x1b[0;37;40mab\x1b[93mcd\x1b[37me");
}

struct ChangeCase {
    Attribute from;
    Attribute to;
    const char* sequence;
};
void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << "attribute " << static_cast<int>(c.from) << " to " << static_cast<int>(c.to)
         << " sends " << ::testing::PrintToString(std::string(c.sequence));
}

class SgrChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// Only what differs is named; the terminal keeps the rest.
TEST_P(SgrChangeTest, NamesOnlyWhatChanged) {
    EXPECT_EQ(SgrChange(GetParam().from, GetParam().to), GetParam().sequence);
}

// After the first glyph, the writer sends exactly the change; after a reset
// or a forgotten state, the whole attribute again.
TEST_P(SgrChangeTest, WriterSendsTheChangeAndTheWholeAttributeAfterAReset) {
    const ChangeCase& c = GetParam();
    TerminalWriter w;
    w.Bind(-1, SinkKind::terminal);
    w.Glyph('a', c.from);
    w.Glyph('b', c.to);
    w.ResetColors();
    w.Glyph('c', c.to);
    w.ForgetColors();
    w.Glyph('d', c.from);
    EXPECT_EQ(w.Pending(), SgrFor(c.from) + "a" + c.sequence + "b\x1b[0m" + SgrFor(c.to) + "c" +
                               SgrFor(c.from) + "d");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SgrChangeTest,
    ::testing::Values(ChangeCase{0x07, 0x07, ""},
                      ChangeCase{0x07, 0x0F, "\x1b[97m"},       // foreground only, to bright
                      ChangeCase{0x0F, 0x07, "\x1b[37m"},       // and back from bright
                      ChangeCase{0x07, 0x47, "\x1b[41m"},       // background only
                      ChangeCase{0x07, 0x87, "\x1b[5m"},        // blink on
                      ChangeCase{0x87, 0x07, "\x1b[25m"},       // blink off
                      ChangeCase{0x07, 0x1E, "\x1b[93;44m"},    // both colours
                      ChangeCase{0x8E, 0x1F, "\x1b[25;97;44m"}, // everything
                      ChangeCase{0x70, 0xF0, "\x1b[5m"}),       // blink on, colours kept
    [](const auto& param) {
        return "From" + std::to_string(param.param.from) + "To" + std::to_string(param.param.to);
    });

// A terminal handed back mid-listing (Ctrl-Z, continued) had its colours
// reset: a row entered by a line feed names its first colour whole, so wrong
// colours last one row at most.
TEST(TerminalWriter, RowAfterALineFeedStartsWithTheWholeAttribute) {
    TerminalWriter w;
    w.Bind(-1, SinkKind::terminal);
    w.Glyph('a', 0x07);
    w.Glyph('b', 0x0E);
    w.LineFeed(0x0E);
    w.Glyph('c', 0x0E);
    w.Glyph('d', 0x1E);
    EXPECT_EQ(w.Pending(), "\x1b[0;37;40ma\x1b[93mb\n\x1b[K\x1b[0;93;40mc\x1b[44md");
}

// Blank cells show only their background: an erase, a line feed's blank
// row or a wrap in the background the terminal is in names no foreground
// or blink; another background, or a state not known, is named as ever.
TEST(TerminalWriter, AnEraseNamesOnlyABackgroundThatDiffers) {
    struct Case {
        const char* what;
        void (*step)(TerminalWriter&, Attribute);
        const char* erase;
    };
    const Case cases[] = {
        {"erase", [](TerminalWriter& w, Attribute a) { w.EraseToEndOfRow(a); }, "\x1b[K"},
        {"line feed", [](TerminalWriter& w, Attribute a) { w.LineFeed(a); }, "\n\x1b[K"},
        {"wrap", [](TerminalWriter& w, Attribute a) { w.Wrap(a); }, "\r\n\x1b[K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalWriter w;
        w.Bind(-1, SinkKind::terminal);
        w.Glyph('a', 0x0C);
        c.step(w, 0x89); // blinking light blue on black: the same background
        EXPECT_EQ(w.Pending(), std::string("\x1b[0;91;40ma") + c.erase);
        w.DiscardPending();
        w.ForgetColors();
        w.Glyph('b', 0x0C);
        c.step(w, 0x1F); // another background
        EXPECT_EQ(w.Pending(), std::string("\x1b[0;91;40mb\x1b[97;44m") + c.erase);
        w.DiscardPending();
        w.ForgetColors();
        c.step(w, 0x0C); // nothing known of the terminal's colours
        EXPECT_EQ(w.Pending(), std::string("\x1b[0;91;40m") + c.erase);
    }
    TerminalWriter w;
    w.Bind(-1, SinkKind::terminal);
    w.Glyph('a', 0x0C);
    w.EraseToEndOfRow(0x1F);
    w.Glyph('b', 0x1F);
    EXPECT_EQ(w.Pending(), "\x1b[0;91;40ma\x1b[97;44m\x1b[Kb");
    // What the erase did not name is named before the next glyph.
    w.DiscardPending();
    w.EraseToEndOfRow(0x17);
    w.Glyph('c', 0x17);
    EXPECT_EQ(w.Pending(), "\x1b[K\x1b[37mc");
}

TEST(TerminalWriter, NoColorSendsNoColourSequenceForChanges) {
    TerminalWriter w;
    w.Bind(-1, SinkKind::terminal);
    w.UseColors(false);
    w.Glyph('a', 0x07);
    w.Glyph('b', 0x8E);
    w.EraseToEndOfRow(0x1F);
    w.Glyph('c', 0x07);
    EXPECT_EQ(w.Pending(), "ab\x1b[Kc");
}

TEST(TerminalWriter, GlyphsAreUtf8AndControlsAreSafe) {
    TerminalWriter w;
    w.Bind(-1, SinkKind::terminal);
    w.Glyph(0x1B, 0x07); // an escape byte in a name shows as its arrow
    w.Glyph(0xC4, 0x07);
    EXPECT_EQ(w.Pending(), "\x1b[0;37;40m\u2190\u2500");
}

TEST(TerminalWriter, ResetMakesTheNextColourExplicit) {
    TerminalWriter w;
    w.Bind(-1, SinkKind::terminal);
    w.Glyph('a', 0x07);
    w.ResetColors();
    w.Glyph('b', 0x07);
    EXPECT_EQ(w.Pending(), "\x1b[0;37;40ma\x1b[0m\x1b[0;37;40mb");
}

TEST(TerminalWriter, PlainTextHasNoEscapes) {
    TerminalWriter w;
    w.Bind(-1, SinkKind::plain);
    w.Glyph('a', 0x0E);
    w.CarriageReturn();
    w.LineFeed(0x0E);
    w.MoveTo(3, 4);
    w.CursorVisible(false);
    w.Clear(0x07);
    w.Glyph(0xB3, 0x1F);
    w.Wrap(0x1F);
    EXPECT_EQ(w.Pending(), "a\n\u2502");
}

TEST(TerminalWriter, CursorMotion) {
    TerminalWriter w;
    w.Bind(-1, SinkKind::terminal);
    w.MoveTo(0, 24);
    w.ColumnTo(57);
    w.ColumnTo(0);
    w.CursorVisible(false);
    w.CursorVisible(true);
    EXPECT_EQ(w.Pending(), "\x1b[25;1H\x1b[58G\r\x1b[?25l\x1b[?25h");
}

TEST(TerminalWriter, FlushWritesEverythingInOneGo) {
    char path[] = "/tmp/luma_writer_XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    TerminalWriter w;
    w.Bind(fd, SinkKind::terminal);
    for (int i = 0; i < 5000; ++i) w.Glyph(static_cast<std::uint8_t>('A' + i % 26), 0x07);
    EXPECT_TRUE(w.Flush());
    EXPECT_TRUE(w.Pending().empty());
    EXPECT_EQ(::lseek(fd, 0, SEEK_END), static_cast<off_t>(5000 + SgrFor(0x07).size()));
    ::close(fd);
    ::unlink(path);
}

// A terminal that hung up fails its writes with EIO: that failure is
// forgotten once the terminal is known to be gone, any other is kept.
TEST(TerminalWriter, OnlyAHangUpsFailureIsForgotten) {
    const struct {
        int error;
        bool kept;
    } cases[] = {{EIO, false}, {ENOSPC, true}, {EBADF, true}};
    for (const auto& c : cases) {
        int fd = ::open("/dev/null", O_WRONLY);
        ASSERT_GE(fd, 0);
        TerminalWriter w;
        w.Bind(fd, SinkKind::terminal);
        {
            const sys::FaultScope failing{{sys::Call::write, 0, c.error}};
            w.Glyph('A', 0x07);
            EXPECT_FALSE(w.Flush()) << c.error;
        }
        w.ForgetHangUpFailure();
        EXPECT_EQ(w.Failed(), c.kept) << c.error;
        ::close(fd);
    }
}

TEST(TerminalWriter, AFailedWriteIsReported) {
    int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    TerminalWriter w;
    w.Bind(fd, SinkKind::plain);
    w.Glyph('x', 0x07);
    EXPECT_FALSE(w.Flush());
    EXPECT_TRUE(w.Failed());
    ::close(fd);
}

// The writer keeps its first failure, and after it writes nothing more: a
// later fault is never reached.
TEST(TerminalWriter, TheFirstFailureIsKept) {
    sys::Result<sys::FileDescriptor> sink = sys::Open("/dev/null", O_WRONLY);
    ASSERT_TRUE(sink.Ok());
    TerminalWriter w;
    w.Bind(sink.value.Get(), SinkKind::plain);
    EXPECT_TRUE(w.Failure().Ok());
    {
        sys::FaultScope full{{sys::Call::write, 0, ENOSPC}};
        w.Glyph('x', 0x07);
        EXPECT_FALSE(w.Flush());
    }
    sys::FaultScope broken{{sys::Call::write, 0, EIO}};
    w.Glyph('y', 0x07);
    EXPECT_FALSE(w.Flush());
    EXPECT_EQ(w.Failure().error, ENOSPC);
    EXPECT_STREQ(w.Failure().call, "write");
    EXPECT_TRUE(w.Pending().empty());
}

} // namespace
} // namespace luma::console

#include "lister/host_name_text.h"

#include <gtest/gtest.h>
#include <string>

using namespace luma::lister;

TEST(EscapeHostName, ShowsValidTextAndEscapesTheRestByItsBytes) {
    struct Case {
        std::string name;
        std::string text;  // into a pipe or a file
        std::string cells; // onto the screen
    } cases[] = {
        {"CMakeLists.txt", "CMakeLists.txt", "CMakeLists.txt"},
        {"日本語dir", "日本語dir", "日本語dir"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"back\\slash", "back\\\\slash", "back\\\\slash"},
        {"bad\xFFname", "bad\\xFFname", "bad\\xFFname"},
        {"esc\x1B[31mred", "esc\\x1B[31mred", "esc\\x1B[31mred"},
        {"tab\tnew\nline\r", "tab\\x09new\\x0Aline\\x0D", "tab\\x09new\\x0Aline\\x0D"},
        {"del\x7F", "del\\x7F", "del\\x7F"},
        {"c1\xC2\x9B", "c1\\xC2\\x9B", "c1\\xC2\\x9B"}, // CSI as a C1 character
        {"rtl\xE2\x80\xAEtxt", "rtl\\xE2\\x80\\xAEtxt", "rtl\\xE2\\x80\\xAEtxt"}, // override
        {"iso\xE2\x81\xA6x", "iso\\xE2\\x81\\xA6x", "iso\\xE2\\x81\\xA6x"},       // isolate
        {"ls\xE2\x80\xA8", "ls\\xE2\\x80\\xA8", "ls\\xE2\\x80\\xA8"},             // line separator
        {"e\xCC\x81", "e\xCC\x81", "e\\xCC\\x81"}, // a combining mark needs no cell of its own
        {"cut\xE6\x97", "cut\\xE6\\x97", "cut\\xE6\\x97"},               // a character cut short
        {"long\xC0\xAF", "long\\xC0\\xAF", "long\\xC0\\xAF"},            // overlong slash
        {"sur\xED\xA0\x80", "sur\\xED\\xA0\\x80", "sur\\xED\\xA0\\x80"}, // a surrogate
        {"", "", ""},
    };
    std::string shown;
    for (const Case& c : cases) {
        EscapeHostName(c.name, NameTarget::text, shown);
        EXPECT_EQ(shown, c.text) << c.name;
        EscapeHostName(c.name, NameTarget::cells, shown);
        EXPECT_EQ(shown, c.cells) << c.name;
        // Whatever it held, the shown name has no control byte left.
        for (const char ch : shown) EXPECT_GE(static_cast<unsigned char>(ch), 0x20u) << c.name;
    }
}

TEST(ShowsAsItIs, OnlyPrintableAsciiWithoutABackslash) {
    EXPECT_TRUE(ShowsAsItIs("CMakeLists.txt"));
    EXPECT_TRUE(ShowsAsItIs("a long name ~ with blanks.txt"));
    EXPECT_FALSE(ShowsAsItIs("back\\slash"));
    // A backslash at every place of names of every length up to 20, a name
    // of 255 bytes; and "]" and "|" (a bit away from it) show as they are.
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string name(length, 'a');
            name[at] = '\\';
            EXPECT_FALSE(ShowsAsItIs(name)) << name;
            name[at] = ']';
            EXPECT_TRUE(ShowsAsItIs(name)) << name;
            name[at] = '|';
            EXPECT_TRUE(ShowsAsItIs(name)) << name;
        }
    }
    EXPECT_FALSE(ShowsAsItIs(std::string(254, 'x') + "\\"));
    EXPECT_TRUE(ShowsAsItIs(""));
    EXPECT_FALSE(ShowsAsItIs("caf\xC3\xA9"));
    EXPECT_FALSE(ShowsAsItIs("del\x7F"));
    EXPECT_FALSE(ShowsAsItIs("esc\x1B"));
}

TEST(FitToCells, CutsAtTheEdgeLeavingTheLastColumnForTheMark) {
    struct Case {
        std::string shown;
        int cells;
        std::size_t bytes;
        bool cut;
    } cases[] = {
        {"abcdef", 6, 6, false},                          // fits exactly
        {"abcdefg", 6, 5, true},                          // five and the mark
        {"abc", 10, 3, false},   {"日本語", 6, 9, false}, // three wide characters in six columns
        {"日本語", 5, 6, true},                           // two (four columns) and the mark
        {"日本語", 4, 3, true}, // one: the next would leave no room for the mark
        {"a日本", 4, 4, true},  // "a" and one wide character, the mark in column 4
        {"x", 0, 0, true},       {"", 0, 0, false},
    };
    for (const Case& c : cases) {
        const FittedName fitted = FitToCells(c.shown, c.cells);
        EXPECT_EQ(fitted.bytes, c.bytes) << c.shown << " in " << c.cells;
        EXPECT_EQ(fitted.cut, c.cut) << c.shown << " in " << c.cells;
        if (fitted.cut) {
            EXPECT_LE(ShownCells(c.shown.substr(0, fitted.bytes)) + 1, std::max(c.cells, 1));
        }
    }
    EXPECT_EQ(ShownCells("日本語.txt"), 10);
}

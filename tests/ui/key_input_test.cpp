// Terminal bytes as keys: Alt keys, both forms of the cursor keys, UTF-8,
// and bytes that mean nothing.
#include "ui/key_input.h"
#include "ui/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace luma::ui {
namespace {

// Turns hand-written terminal bytes into tokens, has DecodeKeyInput take the first key from them,
// and checks how many tokens it used, which key code it gave and whether it wants more input. The
// second argument of the decoder says that no more input will follow, and that decides whether a
// lone Escape is a key or the start of something longer. Bytes widens through uint8_t so that
// values from 0x80 up stay positive where char is signed. AltKey is checked on its own, by table.
std::vector<InputToken> Bytes(const std::string& s) {
    std::vector<InputToken> t;
    for (char c : s) t.push_back(InputToken::Byte(static_cast<std::uint8_t>(c)));
    return t;
}

TEST(KeyInput, SequencesAltKeysAndCharacters) {
    struct Case {
        const char* what;
        std::vector<InputToken> tokens;
        // Counted in tokens: Escape followed by an already decoded Up is 2, the same as Escape and
        // one letter.
        std::size_t consumed;
        // 0 means the tokens are used up without giving a key; consumed still tells the caller how
        // far to advance.
        std::uint16_t key;
    };
    std::vector<InputToken> escUp = Bytes("\x1b");
    escUp.push_back(InputToken::Key(KB_UP));
    // Some literals are split because a hex escape takes every hex digit after it: "\x1bab" would
    // be one oversized escape, not Escape, a, b.
    const Case cases[] = {
        {"Escape alone", Bytes("\x1b"), 1, KB_ESC},
        {"Escape before Escape", Bytes("\x1b\x1b[B"), 1, KB_ESC},
        {"Alt+x", Bytes("\x1bx"), 2, 0x2D00},
        {"Alt+X", Bytes("\x1bX"), 2, 0x2D00},
        {"Alt+a, then more",
         Bytes("\x1b"
               "ab"),
         2, 0x1E00},
        {"Alt+1",
         Bytes("\x1b"
               "1"),
         2, 0x7800},
        {"Alt+Enter", Bytes("\x1b\r"), 2, 0x1C00},
        {"Alt+Up (a key the library knew)", escUp, 2, 0x9800},
        {"CSI Down", Bytes("\x1b[B"), 3, KB_DOWN},
        {"SS3 Down", Bytes("\x1bOB"), 3, KB_DOWN},
        {"CSI Up", Bytes("\x1b[A"), 3, KB_UP},
        {"SS3 Left", Bytes("\x1bOD"), 3, KB_LEFT},
        {"CSI Right", Bytes("\x1b[C"), 3, KB_RIGHT},
        {"CSI Home", Bytes("\x1b[H"), 3, KB_HOME},
        {"SS3 End", Bytes("\x1bOF"), 3, KB_END},
        {"Insert", Bytes("\x1b[2~"), 4, KB_INS},
        {"Delete", Bytes("\x1b[3~"), 4, KB_DEL},
        {"Page Down", Bytes("\x1b[6~"), 4, KB_PGDN},
        {"SS3 F1", Bytes("\x1bOP"), 3, KB_F1},
        {"F5", Bytes("\x1b[15~"), 5, 0x3F00},
        {"Ctrl+Up: one key of no meaning", Bytes("\x1b[1;5A"), 6, 0},
        {"a letter", Bytes("a"), 1, 0x1E61},
        {"CR", Bytes("\r"), 1, KB_ENTER},
        {"DEL", Bytes("\x7f"), 1, KB_BACKSPACE},
        {"e-acute in UTF-8", Bytes("\xc3\xa9"), 2, 0x82},
        {"a smiley in UTF-8", Bytes("\xe2\x98\xba"), 3, 0x01},
        {"a character code page 437 lacks", Bytes("\xe2\x82\xac"), 3, 0},
        {"0xFF",
         Bytes("\xff"
               "a"),
         1, 0},
        {"a continuation byte alone",
         Bytes("\x80"
               "a"),
         1, 0},
        {"a lead byte and no continuation",
         Bytes("\xc3"
               "a"),
         1, 0},
        {"a lead byte at the end", Bytes("\xc3"), 1, 0},
        {"Alt with e-acute: no Alt code", Bytes("\x1b\xc3\xa9"), 3, 0},
    };
    for (const Case& c : cases) {
        // Passing true makes the input final, so even the lone Escape and the cut-off 0xC3 must
        // give a result at once.
        const KeyInput in = DecodeKeyInput(c.tokens, true);
        EXPECT_FALSE(in.incomplete) << c.what;
        EXPECT_EQ(in.consumed, c.consumed) << c.what;
        EXPECT_EQ(in.key, c.key) << c.what;
    }
}

TEST(KeyInput, UnfinishedInputWaitsUnlessItIsFinal) {
    // Each string is a proper beginning of a longer sequence, so the same bytes wait when more may
    // come and resolve when none will.
    for (const char* s : {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\xc3", "\xe2\x98"}) {
        EXPECT_TRUE(DecodeKeyInput(Bytes(s), false).incomplete) << s;
        EXPECT_FALSE(DecodeKeyInput(Bytes(s), true).incomplete) << s;
    }
    // A key the library decoded ends the bytes before it.
    std::vector<InputToken> t = Bytes("\xc3");
    // 0xC3 needs a continuation byte, and a Key token cannot be one. The byte is therefore given
    // up as key 0 although the input is not final, and Down stays for the next call.
    t.push_back(InputToken::Key(KB_DOWN));
    const KeyInput in = DecodeKeyInput(t, false);
    EXPECT_FALSE(in.incomplete);
    EXPECT_EQ(in.consumed, 1u);
    EXPECT_EQ(in.key, 0);
}

TEST(KeyInput, ManyInvalidBytesAreAsManyIgnoredKeys) {
    std::vector<InputToken> t = Bytes(std::string(16000, '\xff') + "z");
    std::span<const InputToken> rest(t);
    int ignored = 0;
    std::vector<std::uint16_t> keys;
    while (!rest.empty()) {
        const KeyInput in = DecodeKeyInput(rest, true);
        // This must be an ASSERT: with nothing consumed, rest would never shrink and the loop
        // would not end.
        ASSERT_EQ(in.consumed, 1u);
        if (in.key == 0)
            ++ignored;
        else
            keys.push_back(in.key);
        rest = rest.subspan(in.consumed);
    }
    EXPECT_EQ(ignored, 16000);
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{KeyForChar('z')}));
}

// Letters keep their scan code and lose the character, as 0x1E61 for a becomes 0x1E00. Digits, Tab
// and the cursor keys get codes of their own, so the result can't be had by masking alone. Keys
// without an Alt form give 0.
TEST(AltKey, BiosAltCodes) {
    struct Case {
        std::uint16_t key, alt;
    } cases[] = {
        {KeyForChar('x'), 0x2D00},
        {KeyForChar('Q'), 0x1000},
        {KeyForChar('9'), 0x8000},
        {KeyForChar('0'), 0x8100},
        {KeyForChar('='), 0x8300},
        {KB_ESC, 0x0100},
        {KB_BACKSPACE, 0x0E00},
        {KB_TAB, 0xA500},
        {KB_DOWN, 0xA000},
        {KB_DEL, 0xA300},
        {KB_F1, 0x6800},
        {0x4400, 0x7100}, // F10
        {0x82, 0},
        {KB_SHIFT_TAB, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AltKey(c.key), c.alt) << std::hex << c.key;
}

} // namespace
} // namespace luma::ui

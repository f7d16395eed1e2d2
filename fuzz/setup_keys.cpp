// The setup program's key input over terminal bytes (see fuzz/key_stream.h):
// a byte that is no key is one ignored key, never the end of the keys after it.
#include "fuzz/key_stream.h"
#include "ui/key_input.h"
#include "ui/keys.h"

namespace {

namespace ui = luma::ui;

const std::vector<luma::fuzz::KnownKey> KEYS = {
    {"a", {ui::KeyForChar('a')}},
    {"Z", {ui::KeyForChar('Z')}},
    {" ", {ui::KB_SPACE}},
    {"[", {ui::KeyForChar('[')}},
    {"O", {ui::KeyForChar('O')}},
    {"\r", {ui::KB_ENTER}},
    {"\t", {ui::KB_TAB}},
    {"\x7F", {ui::KB_BACKSPACE}},
    {"\xC3\xA9", {0x0082}},     // é
    {"\xC3\x89", {0x0090}},     // É
    {"\xE2\x96\x91", {0x00B0}}, // ░
    {"\xCE\xB1", {0x00E0}},     // α
    {"\xE2\x82\xAC", {}},       // €: not in code page 437, ignored
    {"\x1B[A", {ui::KB_UP}},
    {"\x1B[B", {ui::KB_DOWN}},
    {"\x1BOA", {ui::KB_UP}},
    {"\x1BOB", {ui::KB_DOWN}},
    {"\x1B[1C", {ui::KB_RIGHT}},
    {"\x1B[H", {ui::KB_HOME}},
    {"\x1B[5~", {ui::KB_PGUP}},
    {"\x1B[3~", {ui::KB_DEL}},
    {"\x1B[15~", {ui::KB_F1 + 0x0400}}, // F5
    {"\x1BOP", {ui::KB_F1}},
    {"\x1B[1;5A", {}}, // Ctrl+Up: a key of no meaning here
    {"\x1Bx", {ui::AltKey(ui::KeyForChar('x'))}},
    {"\x1B\x1B[A", {ui::KB_ESC, ui::KB_UP}},
};

luma::fuzz::KeyStep Decode(std::string_view pending, bool final) {
    std::vector<ui::InputToken> tokens;
    for (const char c : pending)
        tokens.push_back(ui::InputToken::Byte(static_cast<std::uint8_t>(c)));
    const ui::KeyInput in = ui::DecodeKeyInput(tokens, final);
    if (in.incomplete) return {.incomplete = true};
    return {.consumed = in.consumed, .counts = in.key != 0, .key = in.key};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luma::fuzz::CheckKeyStream(data, size, Decode, KEYS, ui::KB_ESC);
    return 0;
}

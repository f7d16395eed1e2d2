// The lister's key decoder over terminal input (see fuzz/key_stream.h).
#include "console/key_decoder.h"
#include "fuzz/key_stream.h"

namespace {

using luma::console::DecodedInput;

// A key as code and scan code in one number.
constexpr int Key(int code, int scan = 0) {
    return code | scan << 8;
}
constexpr int X = luma::console::KEY_EXTENDED;

const std::vector<luma::fuzz::KnownKey> KEYS = {
    {"a", {Key('a')}},
    {"Z", {Key('Z')}},
    {" ", {Key(' ')}},
    {"[", {Key('[')}},
    {"O", {Key('O')}},
    {"~", {Key('~')}},
    {"\r", {Key(13)}},
    {"\t", {Key(9)}},
    {"\x03", {Key(3)}},
    {"\x7F", {Key(8)}},
    {"\xC3\xA9", {Key(0x82)}},               // é
    {"\xC3\x89", {Key(0x90)}},               // É
    {"\xE2\x96\x91", {Key(0xB0)}},           // ░
    {"\xE2\x95\xAC", {Key(0xCE)}},           // ╬
    {"\xCE\xB1", {Key(0xE0)}},               // α
    {"\x1B[A", {Key(X, 0x48)}},              // Up
    {"\x1B[B", {Key(X, 0x50)}},              // Down
    {"\x1BOA", {Key(X, 0x48)}},              // Up, keypad form
    {"\x1BOB", {Key(X, 0x50)}},              // Down, keypad form
    {"\x1B[1C", {Key(X, 0x4D)}},             // Right
    {"\x1B[H", {Key(X, 0x47)}},              // Home
    {"\x1B[5~", {Key(X, 0x49)}},             // Page Up
    {"\x1B[6~", {Key(X, 0x51)}},             // Page Down
    {"\x1B[3~", {Key(X, 0x53)}},             // Delete
    {"\x1B[15~", {Key(X, 0x3F)}},            // F5
    {"\x1BOP", {Key(X, 0x3B)}},              // F1
    {"\x1B[1;5A", {Key(X, 0)}},              // Ctrl+Up: a key the table does not know
    {"\x1Bx", {Key(X, 0)}},                  // Alt+X
    {"\x1B\x1B[A", {Key(27), Key(X, 0x48)}}, // Escape, then Up
};

luma::fuzz::KeyStep Decode(std::string_view pending, bool final) {
    const DecodedInput in = luma::console::DecodeKey(
        {reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size()}, final, false);
    if (in.kind == DecodedInput::Kind::incomplete) return {.incomplete = true};
    luma::fuzz::Require(in.kind == DecodedInput::Kind::key, "decoder-ends-in-keys", [&] {
        return luma::fuzz::Show(pending) + " gave kind " +
               std::to_string(static_cast<int>(in.kind));
    });
    return {.consumed = in.consumed,
            .key = Key(in.code, in.code == luma::console::KEY_EXTENDED ? in.scan : 0)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luma::fuzz::CheckKeyStream(data, size, Decode, KEYS, Key(luma::console::KEY_ESCAPE));
    return 0;
}

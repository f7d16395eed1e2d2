#include "ui/key_input.h"

#include <vector>

#include "console/key_decoder.h"
#include "ui/keys.h"

namespace luma::ui {

namespace {

// The bytes at the start of `tokens`, up to the first decoded key.
std::vector<std::uint8_t> LeadingBytes(std::span<const InputToken> tokens) {
    std::vector<std::uint8_t> bytes;
    for (const InputToken& t : tokens) {
        if (t.isKey) break;
        bytes.push_back(t.byte);
    }
    return bytes;
}

// A sequence or character from the byte decoder of the console; a key that
// follows the bytes means they are all there is.
KeyInput FromBytes(std::span<const InputToken> tokens, bool final) {
    const std::vector<std::uint8_t> bytes = LeadingBytes(tokens);
    const bool settled = final || bytes.size() < tokens.size();
    const console::DecodedInput in = console::DecodeKey(bytes, settled, false);
    if (in.kind == console::DecodedInput::Kind::incomplete) return {.incomplete = true};
    KeyInput out{.consumed = in.consumed ? in.consumed : 1};
    if (in.kind != console::DecodedInput::Kind::key) return out;
    if (in.code == console::KEY_EXTENDED)
        out.key = static_cast<std::uint16_t>(in.scan << 8);
    else if (in.code != '?') // the decoder's mark for an invalid or foreign character
        out.key = static_cast<std::uint16_t>(in.code);
    return out;
}

// One character: an ASCII byte or a UTF-8 sequence.
KeyInput DecodeCharacter(std::span<const InputToken> tokens, bool final) {
    const InputToken& first = tokens.front();
    if (first.isKey) return {.consumed = 1, .key = first.key};
    if (first.byte < 0x80) return {.consumed = 1, .key = KeyOfByte(first.byte)};
    return FromBytes(tokens, final);
}

} // namespace

std::uint16_t KeyOfByte(std::uint8_t b) {
    switch (b) {
    case '\r':
    case '\n': return KB_ENTER;
    case 0x7F:
    case 0x08: return KB_BACKSPACE;
    default: return KeyForChar(b);
    }
}

KeyInput DecodeKeyInput(std::span<const InputToken> tokens, bool final) {
    if (tokens.empty()) return {.incomplete = !final};
    const InputToken& first = tokens.front();
    if (first.isKey || first.byte != 0x1B) return DecodeCharacter(tokens, final);
    if (tokens.size() == 1) {
        if (!final) return {.incomplete = true};
        return {.consumed = 1, .key = KB_ESC};
    }
    const InputToken& second = tokens[1];
    if (!second.isKey && second.byte == 0x1B) return {.consumed = 1, .key = KB_ESC};
    if (!second.isKey && (second.byte == '[' || second.byte == 'O'))
        return FromBytes(tokens, final);
    // Escape and a key at once: the terminal's way of sending Alt with that key.
    KeyInput alt = DecodeCharacter(tokens.subspan(1), final);
    if (alt.incomplete) return alt;
    return {.consumed = alt.consumed + 1, .key = alt.key ? AltKey(alt.key) : std::uint16_t{0}};
}

} // namespace luma::ui

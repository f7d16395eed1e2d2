// The lister's key decoder over terminal input: any byte stream ends in keys,
// however it arrives; a stream of known keys gives exactly those keys; and one
// bad byte put anywhere costs at most the one key it lands in.
#include <algorithm>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "fuzz/property.h"

namespace {

using luma::console::DecodedInput;
using luma::console::DecodeKey;
using luma::fuzz::Require;
using luma::fuzz::Show;

struct Key {
    int code = 0;
    int scan = 0;
    bool operator==(const Key&) const = default;
};

std::string Describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& k : keys) text += std::to_string(k.code) + ":" + std::to_string(k.scan) + " ";
    return text;
}

// The keys of a stream that arrives in the given pieces; the wait for more
// runs out after the last one.
std::vector<Key> Decode(std::string_view stream, const std::vector<std::size_t>& pieces) {
    std::vector<Key> keys;
    std::string pending;
    std::size_t at = 0;
    auto drain = [&](bool final) {
        while (!pending.empty()) {
            const std::span<const std::uint8_t> bytes(
                reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size());
            const DecodedInput in = DecodeKey(bytes, final, false);
            if (in.kind == DecodedInput::Kind::incomplete && !final) return;
            Require(in.kind == DecodedInput::Kind::key, "decoder-ends-in-keys", [&] {
                return Show(pending) + " gave kind " + std::to_string(static_cast<int>(in.kind)) +
                       (final ? " with no more bytes to come" : "");
            });
            Require(in.consumed >= 1 && in.consumed <= pending.size(), "decoder-makes-progress",
                    [&] { return Show(pending) + " consumed " + std::to_string(in.consumed); });
            keys.push_back({in.code, in.code == luma::console::KEY_EXTENDED ? in.scan : 0});
            pending.erase(0, in.consumed);
        }
    };
    for (const std::size_t piece : pieces) {
        pending += stream.substr(at, piece);
        at = std::min(stream.size(), at + piece);
        drain(false);
    }
    pending += stream.substr(at);
    drain(false);
    drain(true);
    return keys;
}

struct Encoding {
    const char* bytes;
    Key key;
};

constexpr int X = luma::console::KEY_EXTENDED;
// Keys a terminal sends, each with what it means.
const Encoding KEYS[] = {
    {"a", {'a'}},
    {"Z", {'Z'}},
    {" ", {' '}},
    {"[", {'['}},
    {"O", {'O'}},
    {"~", {'~'}},
    {"\r", {13}},
    {"\t", {9}},
    {"\x03", {3}},
    {"\x7F", {8}},
    {"\xC3\xA9", {0x82}},     // é
    {"\xC3\x89", {0x90}},     // É
    {"\xE2\x96\x91", {0xB0}}, // ░
    {"\xE2\x95\xAC", {0xCE}}, // ╬
    {"\xCE\xB1", {0xE0}},     // α
    {"\x1B[A", {X, 0x48}},    // Up
    {"\x1B[B", {X, 0x50}},    // Down
    {"\x1BOA", {X, 0x48}},    // Up, keypad form
    {"\x1BOB", {X, 0x50}},    // Down, keypad form
    {"\x1B[1C", {X, 0x4D}},   // Right
    {"\x1B[H", {X, 0x47}},    // Home
    {"\x1B[5~", {X, 0x49}},   // Page Up
    {"\x1B[6~", {X, 0x51}},   // Page Down
    {"\x1B[3~", {X, 0x53}},   // Delete
    {"\x1B[15~", {X, 0x3F}},  // F5
    {"\x1BOP", {X, 0x3B}},    // F1
    {"\x1B[1;5A", {X, 0x00}}, // Ctrl+Up: a key this table does not know
    {"\x1Bx", {X, 0x00}},     // Alt+X
    {"\x1B\x1B[A", {27}},     // Escape, then Up (two keys; see KeyCount)
};

// Keys in the table above that are two keys.
std::vector<Key> KeysOf(const Encoding& e) {
    if (std::string_view(e.bytes) == "\x1B\x1B[A") return {{27}, {X, 0x48}};
    return {e.key};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luma::fuzz::Input in(data, size);
    const std::uint8_t mode = in.Byte();
    std::vector<std::size_t> pieces;
    for (std::uint8_t n = in.Byte() % 8; n > 0; --n) pieces.push_back(in.Byte() % 7);

    if (mode % 2 == 0) {
        // Any bytes: keys whatever the pieces, and the same keys however the
        // bytes are cut up.
        const std::string_view stream = in.Rest();
        const std::vector<Key> whole = Decode(stream, {});
        const std::vector<Key> cut = Decode(stream, pieces);
        Require(whole == cut, "decoder-same-keys-however-cut", [&] {
            return Show(stream) + "\nat once: " + Describe(whole) + "\nin pieces: " + Describe(cut);
        });
        return 0;
    }

    // Known keys, then one bad byte put in among them.
    const std::uint8_t badByte = in.Byte();
    const std::size_t badAt = in.Word();
    std::string stream;
    std::vector<Key> expected;
    std::vector<std::size_t> firstKeyAt; // for each byte of the stream, its key
    while (!in.Empty()) {
        const Encoding& e = KEYS[in.Byte() % std::size(KEYS)];
        const std::string_view bytes(e.bytes);
        // A pair of keys (Escape, then Up): the Escape is the first byte.
        const std::size_t pair = KeysOf(e).size() - 1;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            firstKeyAt.push_back(expected.size() + (i > 0 ? pair : 0));
        stream += bytes;
        for (const Key& k : KeysOf(e)) expected.push_back(k);
    }
    const std::vector<Key> keys = Decode(stream, pieces);
    Require(keys == expected, "decoder-known-keys", [&] {
        return Show(stream) + "\ngave " + Describe(keys) + "\nwanted " + Describe(expected);
    });

    // Bytes that never begin or continue a key: stray continuation bytes,
    // bytes no UTF-8 text holds, a lead byte with nothing after it.
    const std::uint8_t bad = badByte % 2 == 0 ? 0x80 + badByte % 64 : 0xC0 + badByte % 64;
    if (bad >= 0xC2 && bad <= 0xF4 && badByte % 3 != 0) return 0; // a lead byte: only sometimes
    const std::size_t at = stream.empty() ? 0 : badAt % (stream.size() + 1);
    std::string broken = stream;
    broken.insert(at, 1, static_cast<char>(bad));
    const std::vector<Key> got = Decode(broken, pieces);
    // The key the bad byte landed in or came before; a bad byte right after
    // an Escape that stood alone may instead cost that Escape (an Escape
    // followed by a byte is an Alt key).
    const std::size_t hit = at < firstKeyAt.size() ? firstKeyAt[at] : expected.size();
    auto costsOnly = [&](std::size_t lost) {
        const std::size_t kept = expected.size() - std::min(expected.size(), lost + 1);
        const bool prefix = got.size() >= lost &&
                            std::equal(expected.begin(), expected.begin() + lost, got.begin());
        const bool suffix = got.size() >= kept &&
                            std::equal(expected.end() - kept, expected.end(), got.end() - kept);
        // What is left of the lost key comes at most as one key a byte.
        const auto length =
            static_cast<std::size_t>(std::count(firstKeyAt.begin(), firstKeyAt.end(), lost));
        return prefix && suffix && got.size() <= lost + length + 1 + kept;
    };
    const bool afterEscape = hit > 0 && expected[hit - 1] == Key{luma::console::KEY_ESCAPE};
    Require(costsOnly(hit) || (afterEscape && costsOnly(hit - 1)), "decoder-bad-byte-costs-one-key",
            [&] {
                return "byte " + std::to_string(bad) + " at " + std::to_string(at) + " of " +
                       Show(stream) + "\ngave " + Describe(got) + "\nwanted " + Describe(expected) +
                       " with at most key " + std::to_string(hit) + " lost";
            });
    return 0;
}

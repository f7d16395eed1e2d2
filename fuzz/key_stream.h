// The properties both key decoders (the lister's console and the setup
// program's toolkit) must have over terminal input: any byte stream ends in
// keys however it arrives, a stream of known keys gives exactly those keys,
// and one bad byte put anywhere costs at most the one key it lands in.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/property.h"

namespace luma::fuzz {

// What a decoder made of the start of the pending bytes.
struct KeyStep {
    bool incomplete = false; // more bytes may complete it
    std::size_t consumed = 0;
    bool counts = true; // false: a key that means nothing and is dropped
    int key = 0;
};
using KeyDecoder = std::function<KeyStep(std::string_view pending, bool final)>;

// A key as a terminal sends it, and the keys it means (two for Escape then Up).
struct KnownKey {
    const char* bytes;
    std::vector<int> keys;
};

inline std::string DescribeKeys(const std::vector<int>& keys) {
    std::string text;
    for (const int k : keys) text += std::to_string(k) + " ";
    return text;
}

// The keys of a stream that arrives in the given pieces; the wait for more
// runs out after the last one.
inline std::vector<int> DecodeStream(const KeyDecoder& decode, std::string_view stream,
                                     const std::vector<std::size_t>& pieces) {
    std::vector<int> keys;
    std::string pending;
    std::size_t at = 0;
    auto drain = [&](bool final) {
        while (!pending.empty()) {
            const KeyStep step = decode(pending, final);
            if (step.incomplete) {
                Require(!final, "decoder-ends-in-keys",
                        [&] { return Show(pending) + " incomplete with no more bytes to come"; });
                return;
            }
            Require(step.consumed >= 1 && step.consumed <= pending.size(), "decoder-makes-progress",
                    [&] { return Show(pending) + " consumed " + std::to_string(step.consumed); });
            if (step.counts) keys.push_back(step.key);
            pending.erase(0, step.consumed);
        }
    };
    for (const std::size_t piece : pieces) {
        pending += stream.substr(std::min(at, stream.size()), piece);
        at += piece;
        drain(false);
    }
    if (at < stream.size()) pending += stream.substr(at);
    drain(false);
    drain(true);
    return keys;
}

// The input: a mode byte (even: any bytes, odd: keys from the table and one
// bad byte), up to seven piece sizes, then the bytes or the key choices.
inline void CheckKeyStream(const std::uint8_t* data, std::size_t size, const KeyDecoder& decode,
                           const std::vector<KnownKey>& table, int escapeKey) {
    Input in(data, size);
    const std::uint8_t mode = in.Byte();
    std::vector<std::size_t> pieces;
    for (std::uint8_t n = in.Byte() % 8; n > 0; --n) pieces.push_back(in.Byte() % 7);

    if (mode % 2 == 0) {
        const std::string_view stream = in.Rest();
        const std::vector<int> whole = DecodeStream(decode, stream, {});
        const std::vector<int> cut = DecodeStream(decode, stream, pieces);
        Require(whole == cut, "decoder-same-keys-however-cut", [&] {
            return Show(stream) + "\nat once: " + DescribeKeys(whole) +
                   "\nin pieces: " + DescribeKeys(cut);
        });
        return;
    }

    const std::uint8_t badByte = in.Byte();
    const std::size_t badAt = in.Word();
    std::string stream;
    std::vector<int> expected;
    std::vector<std::size_t> keyAt; // for each byte of the stream, the key it belongs to
    while (!in.Empty()) {
        const KnownKey& k = table[in.Byte() % table.size()];
        const std::string_view bytes(k.bytes);
        // Of a pair of keys (Escape, then Up) the Escape is the first byte.
        const std::size_t pair = k.keys.size() > 1 ? 1 : 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            keyAt.push_back(expected.size() + (i > 0 ? pair : 0));
        stream += bytes;
        expected.insert(expected.end(), k.keys.begin(), k.keys.end());
    }
    const std::vector<int> keys = DecodeStream(decode, stream, pieces);
    Require(keys == expected, "decoder-known-keys", [&] {
        return Show(stream) + "\ngave " + DescribeKeys(keys) + "\nwanted " + DescribeKeys(expected);
    });

    // Bytes that never begin or continue a key: stray continuation bytes,
    // bytes no UTF-8 text holds, now and then a lead byte with nothing after it.
    const std::uint8_t bad = badByte % 2 == 0 ? 0x80 + badByte % 64 : 0xC0 + badByte % 64;
    if (bad >= 0xC2 && bad <= 0xF4 && badByte % 3 != 0) return;
    const std::size_t at = badAt % (stream.size() + 1);
    std::string broken = stream;
    broken.insert(at, 1, static_cast<char>(bad));
    const std::vector<int> got = DecodeStream(decode, broken, pieces);

    // The key the bad byte landed in or came before; right after an Escape
    // that stood alone it may cost that Escape instead (Escape and a byte
    // are an Alt key).
    const std::size_t hit = at < keyAt.size() ? keyAt[at] : expected.size();
    auto costsOnly = [&](std::size_t lost) {
        const std::size_t kept = expected.size() - std::min(expected.size(), lost + 1);
        const bool prefix =
            got.size() >= std::min(lost, expected.size()) &&
            std::equal(expected.begin(), expected.begin() + std::min(lost, expected.size()),
                       got.begin());
        const bool suffix = got.size() >= kept &&
                            std::equal(expected.end() - kept, expected.end(), got.end() - kept);
        // What is left of the lost key comes at most as one key a byte.
        const auto length = static_cast<std::size_t>(std::count(keyAt.begin(), keyAt.end(), lost));
        return prefix && suffix && got.size() <= lost + length + 1 + kept;
    };
    const bool afterEscape = hit > 0 && hit <= expected.size() && expected[hit - 1] == escapeKey;
    Require(costsOnly(hit) || (afterEscape && costsOnly(hit - 1)), "decoder-bad-byte-costs-one-key",
            [&] {
                return "byte " + std::to_string(bad) + " at " + std::to_string(at) + " of " +
                       Show(stream) + "\ngave " + DescribeKeys(got) + "\nwanted " +
                       DescribeKeys(expected) + " with at most key " + std::to_string(hit) +
                       " lost";
            });
}

} // namespace luma::fuzz

#include "dos/cp437.h"

#include <cstdint>
#include <cstring>

#include "common/cp437.h"
#include "common/utf8.h"

namespace luma::dos {

namespace {

// Eight ASCII bytes upper-cased at once: a-z lose 0x20, the rest stay.
std::uint64_t UpperAscii(std::uint64_t word) {
    const std::uint64_t fromA = word + 0x1F1F1F1F1F1F1F1FULL; // bit 7 set from 'a' up
    const std::uint64_t pastZ = word + 0x0505050505050505ULL; // bit 7 set past 'z'
    const std::uint64_t lower = fromA & ~pastZ & 0x8080808080808080ULL;
    return word - (lower >> 2);
}

} // namespace

Cp437Written Utf8ToCp437Upper(std::string_view utf8, InvalidBytes invalid, char* out) {
    bool lossless = true;
    const char* in = utf8.data();
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < size) {
        // Eight ASCII bytes at a time.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, in + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) break;
            word = UpperAscii(word);
            std::memcpy(out + k, &word, sizeof word);
            i += 8;
            k += 8;
        }
        if (i >= size) break;
        // An ASCII tail of a longer name: its last eight bytes in one step
        // (those already written are written again the same).
        if (i == k && size >= 8 && size - i < 8) {
            std::uint64_t word;
            std::memcpy(&word, in + size - 8, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                word = UpperAscii(word);
                std::memcpy(out + size - 8, &word, sizeof word);
                k = size;
                break;
            }
        }
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out[k++] = static_cast<char>(CP437_UPPER[c]);
            ++i;
            continue;
        }
        const Utf8Decoded decoded =
            DecodeUtf8(reinterpret_cast<const unsigned char*>(in + i), size - i);
        std::size_t length = 1;
        int byte = -1;
        if (decoded.status == Utf8Status::valid) {
            length = decoded.length;
            if (const auto b = Cp437FromCodePoint(decoded.codePoint)) byte = *b;
        } else if (invalid == InvalidBytes::cp437) {
            byte = c;
        }
        if (byte < 0) {
            out[k++] = LOSSY_CHAR;
            lossless = false;
        } else {
            out[k++] = static_cast<char>(CP437_UPPER[static_cast<unsigned char>(byte)]);
        }
        i += length;
    }
    return {k, lossless};
}

Cp437Text Utf8ToCp437Upper(std::string_view utf8, InvalidBytes invalid) {
    Cp437Text result;
    result.text.resize(utf8.size());
    const Cp437Written written = Utf8ToCp437Upper(utf8, invalid, result.text.data());
    result.text.resize(written.size);
    result.lossless = written.lossless;
    return result;
}

} // namespace luma::dos

#include "lister/host_name_text.h"

#include <cstdint>
#include <cstring>

#include "common/small_copy.h"
#include "common/utf8.h"
#include "console/cp437.h"

namespace luma::lister {

namespace {

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Characters that would change how the terminal goes on: C0, DEL and C1,
// the marks, embeddings, overrides and isolates of text direction, and the
// line and paragraph separators.
bool ChangesTerminalState(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

void AppendEscapedBytes(std::string& out, const unsigned char* bytes, std::size_t n) {
    constexpr char HEX[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < n; ++i) {
        const char escaped[4] = {'\\', 'x', HEX[bytes[i] >> 4], HEX[bytes[i] & 0x0F]};
        out.append(escaped, sizeof escaped);
    }
}

} // namespace

bool ShowsAsItIs(std::string_view name) {
    // Eight bytes a step, in one pass: a byte outside printable ASCII sets
    // a high bit as in console::AllPlainAscii, and so does a backslash, a
    // zero byte once XORed with it ((w - 1s) & ~w marks the lowest zero
    // byte, and no other where there is none). The last step overlaps the
    // one before; a shorter name is padded with a printable byte.
    constexpr std::uint64_t ONES = 0x0101010101010101;
    const auto showsAt = [](const char* bytes) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        const std::uint64_t backslashes = word ^ ('\\' * ONES);
        return (((word - 0x20 * ONES) | word | (word + ONES) |
                 ((backslashes - ONES) & ~backslashes)) &
                (0x80 * ONES)) == 0;
    };
    const std::size_t n = name.size();
    if (n < 8) {
        char padded[16];
        std::memset(padded, 'a', sizeof padded);
        CopySmall(padded, name.data(), n);
        return showsAt(padded);
    }
    for (std::size_t i = 0; i + 8 < n; i += 8)
        if (!showsAt(name.data() + i)) return false;
    return showsAt(name.data() + n - 8);
}

void EscapeHostName(std::string_view name, NameTarget target, std::string& out) {
    out.clear();
    const unsigned char* bytes = Bytes(name);
    std::size_t i = 0;
    while (i < name.size()) {
        const Utf8Decoded decoded = DecodeUtf8(bytes + i, name.size() - i);
        const char32_t cp = decoded.codePoint;
        if (decoded.status != Utf8Status::valid || ChangesTerminalState(cp) ||
            (target == NameTarget::cells && CellWidth(cp) == 0)) {
            AppendEscapedBytes(out, bytes + i, decoded.length);
        } else if (cp == '\\') {
            out.append("\\\\");
        } else {
            out.append(name.data() + i, decoded.length);
        }
        i += decoded.length;
    }
}

int ShownCells(std::string_view shown) {
    int cells = 0;
    for (std::size_t i = 0; i < shown.size();) {
        const Utf8Decoded decoded = DecodeUtf8(Bytes(shown) + i, shown.size() - i);
        cells += decoded.status == Utf8Status::valid ? CellWidth(decoded.codePoint) : 1;
        i += decoded.length;
    }
    return cells;
}

FittedName FitToCells(std::string_view shown, int cells) {
    if (cells <= 0) return {0, !shown.empty()};
    // Where the start of cells - 1 columns ends, in case the whole does not fit.
    std::size_t cutAt = 0;
    int used = 0;
    for (std::size_t i = 0; i < shown.size();) {
        const Utf8Decoded decoded = DecodeUtf8(Bytes(shown) + i, shown.size() - i);
        const int width = decoded.status == Utf8Status::valid ? CellWidth(decoded.codePoint) : 1;
        if (used + width > cells) return {cutAt, true};
        used += width;
        i += decoded.length;
        if (used <= cells - 1) cutAt = i;
    }
    return {shown.size(), false};
}

} // namespace luma::lister

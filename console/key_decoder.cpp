/*
 * Turns the front of a terminal byte buffer into one key or cursor report, keeping no state
 * between calls. DecodeKey branches on the first bytes: ASCII is a code at once, bytes from 0x80
 * go through UTF-8 to code page 437, and Escape leads to the bracket and O forms. Each result
 * tells how many bytes the caller must drop before the next call; an incomplete one says 0, so the
 * caller keeps the bytes and tries again with more of them, or with final set.
 */
#include "console/key_decoder.h"

#include <string_view>

#include "common/utf8.h"
#include "console/cp437.h"

namespace luma::console {
namespace {

DecodedInput Key(std::size_t consumed, int code) {
    DecodedInput in;
    in.kind = DecodedInput::Kind::key;
    in.consumed = consumed;
    in.code = code;
    return in;
}

DecodedInput Extended(std::size_t consumed, int scan) {
    DecodedInput in = Key(consumed, KEY_EXTENDED);
    in.scan = scan;
    return in;
}

DecodedInput Incomplete() {
    DecodedInput in;
    in.kind = DecodedInput::Kind::incomplete;
    return in;
}

int LetterScan(char final) {
    switch (final) {
    case 'A': return SCAN_UP;
    case 'B': return SCAN_DOWN;
    case 'C': return SCAN_RIGHT;
    case 'D': return SCAN_LEFT;
    case 'H': return SCAN_HOME;
    case 'F': return SCAN_END;
    case 'P': return SCAN_F1;
    case 'Q': return SCAN_F1 + 1;
    case 'R': return SCAN_F1 + 2;
    case 'S': return SCAN_F1 + 3;
    default: return SCAN_UNKNOWN;
    }
}

int TildeScan(int n) {
    switch (n) {
    case 1:
    case 7: return SCAN_HOME;
    case 4:
    case 8: return SCAN_END;
    case 2: return SCAN_INSERT;
    case 3: return SCAN_DELETE;
    case 5: return SCAN_PAGE_UP;
    case 6: return SCAN_PAGE_DOWN;
    case 23: return SCAN_F11;
    case 24: return SCAN_F12;
    default: break;
    }
    // The numbering skips 16, hence two ranges: 15 gives 0x3B + 4 = 0x3F (F5), and 17 gives 0x3B +
    // 5 = 0x40 (F6).
    if (n >= 11 && n <= 15) return SCAN_F1 + (n - 11);
    if (n >= 17 && n <= 21) return SCAN_F1 + 5 + (n - 17);
    return SCAN_UNKNOWN;
}

// Parameters "r;c" of a cursor position report.
bool ParseReport(std::string_view params, int& row, int& column) {
    std::size_t semi = params.find(';');
    if (semi == std::string_view::npos || semi == 0 || semi + 1 >= params.size()) return false;
    row = 0;
    column = 0;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i == semi) continue;
        char c = params[i];
        if (c < '0' || c > '9') return false;
        int& target = i < semi ? row : column;
        // Tested before each digit is added, so a value ends at 100009 at most and cannot
        // overflow, however long the parameters are.
        if (target > 10000) return false;
        target = target * 10 + (c - '0');
    }
    return row > 0 && column > 0;
}

DecodedInput DecodeCsi(std::span<const std::uint8_t> bytes, bool final, bool reportExpected) {
    // Escape and [ are bytes 0 and 1; parameters, then intermediates, then one final byte follow.
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    std::size_t paramsEnd = i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
    if (i == bytes.size()) return final ? Extended(i, SCAN_UNKNOWN) : Incomplete();
    std::uint8_t last = bytes[i];
    // The byte that breaks the sequence is not consumed and starts the next input: Escape [ 1
    // Escape uses up three bytes, and the second Escape is decoded afresh.
    if (last < 0x40 || last > 0x7E) return Extended(i, SCAN_UNKNOWN); // broken off
    std::size_t consumed = i + 1;
    std::string_view params(reinterpret_cast<const char*>(bytes.data()) + 2, paramsEnd - 2);
    bool plain = paramsEnd == i; // no intermediates
    // Parameters that do not parse as a report fall through to the key rules, so Escape [ R is F3
    // even while a report is expected.
    if (last == 'R' && reportExpected && plain) {
        DecodedInput report;
        if (ParseReport(params, report.row, report.column)) {
            report.kind = DecodedInput::Kind::cursorReport;
            report.consumed = consumed;
            return report;
        }
    }
    if (!plain) return Extended(consumed, SCAN_UNKNOWN);
    if (last == '~') {
        int n = 0;
        for (char c : params) {
            // A modified key such as 3;5 stops at the semicolon and stays unknown. Without
            // parameters n remains 0, which TildeScan does not know either.
            if (c < '0' || c > '9' || n > 1000) return Extended(consumed, SCAN_UNKNOWN);
            n = n * 10 + (c - '0');
        }
        return Extended(consumed, TildeScan(n));
    }
    // Unmodified letter keys: no parameters, or "1".
    if (params.empty() || params == "1")
        return Extended(consumed, LetterScan(static_cast<char>(last)));
    return Extended(consumed, SCAN_UNKNOWN);
}

DecodedInput DecodeUtf8Key(std::span<const std::uint8_t> bytes, bool final) {
    const Utf8Decoded decoded = DecodeUtf8(bytes.data(), bytes.size());
    if (decoded.status == Utf8Status::incomplete && !final) return Incomplete();
    // Malformed bytes, or a character still cut short when final is set, give one question mark,
    // as does a glyph that code page 437 lacks.
    if (decoded.status != Utf8Status::valid) return Key(decoded.length, '?');
    std::optional<std::uint8_t> b = Cp437FromGlyph(decoded.codePoint);
    return Key(decoded.length, b ? *b : '?');
}

} // namespace

DecodedInput DecodeKey(std::span<const std::uint8_t> bytes, bool final, bool reportExpected) {
    if (bytes.empty()) return {};
    std::uint8_t b0 = bytes[0];
    if (b0 != 0x1B) {
        if (b0 == 0x7F) return Key(1, 8); // the Backspace key
        if (b0 < 0x80) return Key(1, b0);
        return DecodeUtf8Key(bytes, final);
    }
    if (bytes.size() == 1) return final ? Key(1, KEY_ESCAPE) : Incomplete();
    std::uint8_t b1 = bytes[1];
    if (b1 == '[') return DecodeCsi(bytes, final, reportExpected);
    if (b1 == 'O') {
        if (bytes.size() == 2) return final ? Extended(2, SCAN_UNKNOWN) : Incomplete();
        return Extended(3, LetterScan(static_cast<char>(bytes[2])));
    }
    // Escape twice: the first is an Escape of its own.
    if (b1 == 0x1B) return Key(1, KEY_ESCAPE);
    // Escape and a key together: an Alt key, one key.
    return Extended(2, SCAN_UNKNOWN);
}

} // namespace luma::console

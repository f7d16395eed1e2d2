// Code page 437 and UTF-8: every code page 437 text survives the way to UTF-8
// and back, as a host name (upper-cased on the way back) and as the glyphs the
// screen shows.
#include <string>

#include "common/cp437.h"
#include "console/cp437.h"
#include "dos/cp437.h"
#include "fuzz/property.h"
#include "fuzz/utf8_reference.h"

namespace {

using luma::fuzz::Require;
using luma::fuzz::Show;

std::string Upper(std::string_view cp437) {
    std::string upper;
    for (const char c : cp437)
        upper += static_cast<char>(luma::Cp437Upper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A DOS name becomes a host name and is read back as the DOS view reads
    // host names.
    const std::string hostName = luma::Cp437ToUtf8(text);
    for (const auto invalid : {luma::dos::InvalidBytes::lossy, luma::dos::InvalidBytes::cp437}) {
        const luma::dos::Cp437Text back = luma::dos::Utf8ToCp437Upper(hostName, invalid);
        Require(back.lossless && back.text == Upper(text), "cp437-host-name-round-trip", [&] {
            return Show(text) + " -> " + Show(hostName) + " -> " + Show(back.text) +
                   (back.lossless ? "" : " (lossy)");
        });
    }

    // The screen's glyphs: one code point for each byte, and that code point
    // leads back to the byte (byte 0 shows as a blank).
    const std::string glyphs = luma::console::Cp437ToUtf8(text);
    std::size_t at = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const luma::fuzz::CodePoint cp = luma::fuzz::ReadCodePoint(glyphs, at);
        Require(cp.length != 0, "cp437-glyphs-are-utf8",
                [&] { return Show(text) + " -> " + Show(glyphs); });
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const std::optional<std::uint8_t> back = luma::Cp437FromGlyph(cp.value);
        Require(back && *back == (byte == 0 ? ' ' : byte), "cp437-glyph-round-trip", [&] {
            return "byte " + std::to_string(byte) + " shows as U+" + std::to_string(cp.value);
        });
        at += cp.length;
    }
    Require(at == glyphs.size(), "cp437-glyphs-are-utf8",
            [&] { return Show(text) + " -> " + Show(glyphs) + " has bytes left over"; });
    return 0;
}

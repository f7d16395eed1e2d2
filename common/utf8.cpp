/*
 * Decodes one character: the lead byte sets the length, first bits and smallest allowed value,
 * continuation bytes add six bits each, and the sum is range-checked last.
 */
#include "common/utf8.h"

namespace luma {

Utf8Decoded DecodeUtf8(const unsigned char* bytes, std::size_t size) {
    const unsigned char lead = bytes[0];
    if (lead < 0x80) return {Utf8Status::valid, 1, lead};
    std::uint8_t length;
    char32_t cp;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return {Utf8Status::invalid, 1, 0};
    }
    for (std::uint8_t k = 1; k < length; ++k) {
        if (k >= size) return {Utf8Status::incomplete, k, 0};
        // The offending byte is not counted, so a caller skipping `length` bytes meets it again as
        // a lead: E2 41 gives invalid with length 1.
        if ((bytes[k] & 0xC0) != 0x80) return {Utf8Status::invalid, k, 0};
        cp = (cp << 6) | (bytes[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {Utf8Status::invalid, length, 0};
    return {Utf8Status::valid, length, cp};
}

} // namespace luma

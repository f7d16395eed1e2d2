/*
 * Works out the DOS attribute byte of a host entry. HostAttributes derives one from mode and name;
 * ParseDosAttrib reads one from a stored value, text form first and then binary, and WithDosAttrib
 * merges the two. No state is shared.
 */
#include "dos/attributes.h"

#include <sys/stat.h>

namespace luma::dos {

namespace {

// The directory bit is left out, so a stored value can never turn a file into a directory or back.
constexpr std::uint8_t KEPT_FROM_DOSATTRIB =
    ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM | ATTR_ARCHIVE;

// Stops at the first character that is not a hex digit, or after eight digits, which just fill 32
// bits. Only the low byte is kept: "0x1234" gives 0x34.
std::optional<std::uint8_t> ParseHex(std::string_view text) {
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    unsigned value = 0;
    std::size_t digits = 0;
    for (std::size_t i = 2; i < text.size() && digits < 8; ++i, ++digits) {
        char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * 16 + digit;
    }
    // "0xg" is long enough but holds no digit.
    if (digits == 0) return std::nullopt;
    return static_cast<std::uint8_t>(value & 0xFF);
}

// The caller checks that four bytes exist at this offset. The unsigned char step keeps bytes from
// 0x80 up from being sign-extended.
std::uint32_t Little32(std::string_view data, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    }
    return v;
}

std::uint16_t Little16(std::string_view data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

} // namespace

std::uint8_t HostAttributes(mode_t mode, bool brokenLink, std::string_view hostName) {
    std::uint8_t attribute = 0;
    if (brokenLink) {
        attribute = ATTR_SYSTEM;
    } else if (S_ISDIR(mode)) {
        attribute = ATTR_DIRECTORY;
    } else if (S_ISREG(mode)) {
        attribute = ATTR_ARCHIVE;
    } else {
        attribute = ATTR_SYSTEM;
    }
    // The mode is not consulted for a broken link.
    if (!brokenLink && (mode & S_IWUSR) == 0) attribute |= ATTR_READ_ONLY;
    if (!hostName.empty() && hostName[0] == '.' && hostName != "." && hostName != "..") {
        attribute |= ATTR_HIDDEN;
    }
    return attribute;
}

std::optional<std::uint8_t> ParseDosAttrib(std::string_view value) {
    // A binary value whose leading string is a hex number is answered here too, since parsing
    // stops at its NUL.
    if (auto text = ParseHex(value)) return text;
    // Samba's binary form: a (possibly empty) NUL-terminated hex string, then,
    // aligned to 2, the version twice (16 bits each), then aligned to 4 the
    // attribute (version 3) or the valid-flags word and the attribute (4, 5).
    std::size_t nul = value.find('\0');
    if (nul == std::string_view::npos) return std::nullopt;
    // The first even offset past the NUL: a NUL at 0 or 1 gives 2, one at 4 gives 6.
    std::size_t at = (nul + 2) & ~std::size_t{1};
    if (at + 4 > value.size()) return std::nullopt;
    std::uint16_t version = Little16(value, at);
    if (Little16(value, at + 2) != version) return std::nullopt;
    // With the versions at 2, this gives 8, so version 3 has its attribute at 8 and versions 4 and
    // 5 at 12.
    at = (at + 4 + 3) & ~std::size_t{3};
    if (version == 3) {
        if (at + 4 > value.size()) return std::nullopt;
        return static_cast<std::uint8_t>(Little32(value, at) & 0xFF);
    }
    if (version == 4 || version == 5) {
        if (at + 8 > value.size()) return std::nullopt;
        return static_cast<std::uint8_t>(Little32(value, at + 4) & 0xFF);
    }
    return std::nullopt;
}

// Bits are cleared as well as set: host 0x21 with stored 0x02 gives 0x02.
std::uint8_t WithDosAttrib(std::uint8_t hostAttributes, std::uint8_t dosAttrib) {
    return static_cast<std::uint8_t>((hostAttributes & ~KEPT_FROM_DOSATTRIB) |
                                     (dosAttrib & KEPT_FROM_DOSATTRIB));
}

} // namespace luma::dos

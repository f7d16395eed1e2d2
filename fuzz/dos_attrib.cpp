// user.DOSATTRIB values: any bytes parse without fault; the attribute taken
// from one changes only the hidden, system, read-only and archive bits; and
// the text and binary forms that Wine and Samba write give back the attribute
// they were written with.
#include <string>

#include "dos/attributes.h"
#include "fuzz/property.h"

namespace {

using luma::fuzz::Require;
using luma::fuzz::Show;

constexpr std::uint8_t FROM_DOSATTRIB = luma::dos::ATTR_READ_ONLY | luma::dos::ATTR_HIDDEN |
                                        luma::dos::ATTR_SYSTEM | luma::dos::ATTR_ARCHIVE;

std::string Little(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// Samba's binary form: a hex string, its NUL, padding to 2, the version twice,
// padding to 4, then the attribute (version 3) or the valid flags and the
// attribute (versions 4 and 5).
std::string SambaForm(std::string hex, std::uint16_t version, std::uint32_t attribute) {
    std::string out = hex + '\0';
    while (out.size() % 2 != 0) out += '\0';
    out += Little(version, 2) + Little(version, 2);
    while (out.size() % 4 != 0) out += '\0';
    if (version != 3) out += Little(0xFFFFFFFF, 4);
    return out + Little(attribute, 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const std::uint8_t host = size > 0 ? data[0] : 0;
    if (const std::optional<std::uint8_t> parsed = luma::dos::ParseDosAttrib(value)) {
        const std::uint8_t merged = luma::dos::WithDosAttrib(host, *parsed);
        Require((merged & ~FROM_DOSATTRIB) == (host & ~FROM_DOSATTRIB),
                "dosattrib-keeps-directory-and-label-bits",
                [&] { return Show(value) + " on " + std::to_string(host); });
        Require((merged & FROM_DOSATTRIB) == (*parsed & FROM_DOSATTRIB), "dosattrib-sets-its-bits",
                [&] { return Show(value) + " on " + std::to_string(host); });
    }

    // The forms that are written, with an attribute from the input.
    const std::uint8_t attribute = size > 1 ? data[1] : 0;
    char text[8];
    std::snprintf(text, sizeof text, size % 2 ? "0x%x" : "0X%02X", attribute);
    const std::string hex(value.substr(0, size > 2 ? data[2] % 12 : 0));
    const std::string forms[] = {text, SambaForm(hex, 3, attribute), SambaForm(hex, 4, attribute),
                                 SambaForm(hex, 5, attribute)};
    for (const std::string& form : forms) {
        if (&form != &forms[0] && hex.find('\0') != std::string::npos) continue;
        const std::optional<std::uint8_t> back = luma::dos::ParseDosAttrib(form);
        // A binary form whose hex string is itself "0x.." text is read as that text.
        if (&form != &forms[0] && hex.size() >= 3 && hex[0] == '0' && (hex[1] | 0x20) == 'x')
            continue;
        Require(back && *back == attribute, "dosattrib-written-forms-read-back",
                [&] { return Show(form) + " wanted " + std::to_string(attribute); });
    }
    return 0;
}

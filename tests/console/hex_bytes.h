// Bytes as hex pairs, for test names that must read the same in every build
// and carry no control or multi-byte characters.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace luma::console::testing {

inline std::string HexBytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02X", out.empty() ? "" : " ",
                      static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

} // namespace luma::console::testing

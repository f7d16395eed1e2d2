#include "dos/wildcard.h"

#include <array>

namespace luma::dos {

namespace {

using Fields = std::array<char, 11>;

void FillField(std::string_view text, char* field, std::size_t width) {
    for (std::size_t i = 0; i < width && i < text.size(); ++i) {
        if (text[i] == '*') {
            for (std::size_t k = i; k < width; ++k) field[k] = '?';
            return;
        }
        field[i] = text[i];
    }
}

Fields ToFields(std::string_view name) {
    Fields fields;
    fields.fill(' ');
    if (name == "." || name == "..") {
        FillField(name, fields.data(), 8);
        return fields;
    }
    std::size_t dot = name.find('.');
    FillField(name.substr(0, dot), fields.data(), 8);
    if (dot != std::string_view::npos) {
        std::string_view extension = name.substr(dot + 1);
        FillField(extension.substr(0, extension.find('.')), fields.data() + 8, 3);
    }
    return fields;
}

} // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
    if (name.empty() || mask.empty()) return false;
    Fields n = ToFields(name);
    Fields m = ToFields(mask);
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (m[i] != '?' && m[i] != n[i]) return false;
    }
    return true;
}

} // namespace luma::dos

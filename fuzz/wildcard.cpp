// Wildcard masks against 8.3 names: the field matcher agrees with a slow
// matcher written straight from the DOS rules, for every mask and name.
#include <string>
#include <string_view>

#include "dos/short_name.h"
#include "dos/wildcard.h"
#include "fuzz/property.h"

namespace {

using luma::fuzz::Require;
using luma::fuzz::Show;

// "*" matches the rest of the field; "?" one character, or nothing once the
// name's field has ended; every other character itself.
bool FieldMatches(std::string_view mask, std::string_view name) {
    if (mask.empty()) return name.empty();
    if (mask.front() == '*') return true;
    if (mask.front() == '?') {
        return FieldMatches(mask.substr(1), name.empty() ? name : name.substr(1));
    }
    return !name.empty() && mask.front() == name.front() &&
           FieldMatches(mask.substr(1), name.substr(1));
}

struct Fields {
    std::string_view base, extension;
};

// Base and extension, each cut to its width; "." and ".." are bases of their own.
Fields Split(std::string_view text) {
    if (text == "." || text == "..") return {text, {}};
    const std::size_t dot = text.find('.');
    Fields f{text.substr(0, dot), {}};
    if (dot != std::string_view::npos) {
        f.extension = text.substr(dot + 1);
        f.extension = f.extension.substr(0, f.extension.find('.'));
    }
    f.base = f.base.substr(0, 8);
    f.extension = f.extension.substr(0, 3);
    return f;
}

bool ReferenceMatch(std::string_view name, std::string_view mask) {
    if (name.empty() || mask.empty()) return false;
    const Fields n = Split(name);
    const Fields m = Split(mask);
    return FieldMatches(m.base, n.base) && FieldMatches(m.extension, n.extension);
}

// Few letters, so that names and masks meet often.
std::string Spell(std::string_view bytes, std::string_view alphabet) {
    std::string text;
    for (const char c : bytes) text += alphabet[static_cast<unsigned char>(c) % alphabet.size()];
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luma::fuzz::Input in(data, size);
    const bool spelled = (in.Byte() & 1) != 0;
    std::string name(in.Until(0));
    std::string mask(in.Rest());
    if (spelled) {
        name = Spell(name, "AB1~_\x80\x90.");
        mask = Spell(mask, "AB1~_\x80\x90.?*");
    }
    if (!luma::dos::IsValidShortName(name) && name != "." && name != "..") return 0;
    // A blank or a control character ends a mask where DOS reads one.
    for (const char c : mask)
        if (static_cast<unsigned char>(c) <= ' ') return 0;
    const bool matches = luma::dos::MatchesMask(name, mask);
    Require(matches == ReferenceMatch(name, mask), "wildcard-agrees-with-dos-rules", [&] {
        return "name " + Show(name) + " mask " + Show(mask) + " matcher says " +
               (matches ? "match" : "no match");
    });
    return 0;
}

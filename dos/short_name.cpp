#include "dos/short_name.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dos/cp437.h"

namespace luma::dos {

namespace {

constexpr std::string_view PUNCTUATION = "!#$%&'()-@^_`{}~";
constexpr std::size_t ALIAS_BASE = 6;

bool AllShortNameChars(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return IsShortNameChar(static_cast<unsigned char>(c)); });
}

// Spaces dropped, then leading dots.
std::string_view WithoutSpacesAndLeadingDots(std::string_view text, std::string& storage) {
    storage.clear();
    for (char c : text) {
        if (c != ' ') storage.push_back(c);
    }
    std::string_view rest = storage;
    while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
    return rest;
}

struct AliasParts {
    std::string base; // at most ALIAS_BASE characters
    std::string extension;
};

AliasParts AliasPartsOf(std::string_view cp437, bool program) {
    std::string storage;
    std::string_view text = WithoutSpacesAndLeadingDots(cp437, storage);
    std::size_t dot = text.rfind('.');
    std::string_view base = dot == std::string_view::npos ? text : text.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    auto clean = [](unsigned char c) {
        return IsShortNameChar(c) ? static_cast<char>(c) : LOSSY_CHAR;
    };
    AliasParts parts;
    for (char c : base) {
        if (c == '.') continue;
        if (parts.base.size() == ALIAS_BASE) break;
        parts.base.push_back(clean(static_cast<unsigned char>(c)));
    }
    if (parts.base.empty()) parts.base.push_back(LOSSY_CHAR); // a name of dots and spaces only
    for (char c : extension.substr(0, 3))
        parts.extension.push_back(clean(static_cast<unsigned char>(c)));
    if (parts.extension.empty() && program) parts.extension = "EXE";
    return parts;
}

// base cut so that base, "~" and the number fit in 8 characters.
std::string Alias(const AliasParts& parts, unsigned number) {
    std::string tail(1, '~');
    tail += std::to_string(number);
    std::size_t keep = tail.size() >= 8 ? 0 : std::min(parts.base.size(), 8 - tail.size());
    std::string alias = parts.base.substr(0, keep) + tail;
    if (!parts.extension.empty()) {
        alias += '.';
        alias += parts.extension;
    }
    return alias;
}

} // namespace

bool IsShortNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c >= 0x80 || PUNCTUATION.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsValidShortName(std::string_view cp437) {
    std::size_t dot = cp437.find('.');
    std::string_view base = cp437.substr(0, dot);
    if (base.empty() || base.size() > 8 || !AllShortNameChars(base)) return false;
    if (dot == std::string_view::npos) return true;
    std::string_view extension = cp437.substr(dot + 1);
    return !extension.empty() && extension.size() <= 3 && AllShortNameChars(extension);
}

bool HasOwnExtension(std::string_view hostName) {
    std::string storage;
    std::string_view text = WithoutSpacesAndLeadingDots(hostName, storage);
    std::size_t dot = text.rfind('.');
    return dot != std::string_view::npos && dot + 1 < text.size();
}

std::vector<std::string> AssignShortNames(const std::vector<ShortNameRequest>& entries) {
    const std::size_t count = entries.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    // std::string_view compares bytes as unsigned char.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].hostName < entries[b].hostName;
    });

    std::vector<std::string> names(count);
    std::vector<Cp437Text> converted(count);
    std::vector<bool> named(count, false);
    std::unordered_set<std::string> taken;
    taken.reserve(count * 2);

    for (std::size_t i : order) {
        converted[i] = Utf8ToCp437Upper(entries[i].hostName, InvalidBytes::Lossy);
        const std::string& text = converted[i].text;
        if (!converted[i].lossless || !IsValidShortName(text)) continue;
        std::string name = text;
        if (entries[i].program && text.find('.') == std::string::npos) name += ".EXE";
        if (taken.insert(name).second) {
            names[i] = std::move(name);
            named[i] = true;
        }
    }

    // The next number worth trying for each base and extension, so that a
    // run of names sharing them is not probed from 1 each time.
    std::unordered_map<std::string, unsigned> nextNumber;
    for (std::size_t i : order) {
        if (named[i]) continue;
        AliasParts parts = AliasPartsOf(converted[i].text, entries[i].program);
        unsigned& number =
            nextNumber.try_emplace(parts.base + "." + parts.extension, 1).first->second;
        for (;; ++number) {
            std::string alias = Alias(parts, number);
            if (taken.insert(alias).second) {
                names[i] = std::move(alias);
                ++number;
                break;
            }
        }
    }
    return names;
}

} // namespace luma::dos

// The 8.3 names of a directory worked out the long, plain way, for the checks
// of the fast assignment (tests and fuzz program): every name sorted as a
// string, one set of every name taken, each alias's number probed one after
// another from the last one its base and extension were given (every number
// below that is taken, and a name once taken stays taken).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dos/cp437.h"
#include "dos/short_name.h"

namespace luma::fuzz {

// Base and extension of a name's aliases: spaces dropped, then leading dots;
// the extension is what follows the last dot after those, every other dot
// dropped; a character no 8.3 name may hold becomes "_"; the base cut to 6,
// "_" when nothing is left of it, the extension to 3, and a program without
// one gets "EXE".
inline void ReferenceAliasStem(std::string_view cp437, bool program, std::string& base,
                               std::string& extension) {
    std::string text;
    for (char c : cp437) {
        if (c != ' ') text += c;
    }
    text.erase(0, std::min(text.find_first_not_of('.'), text.size()));
    const std::size_t dot = text.rfind('.');
    std::string stem = dot == std::string::npos ? text : text.substr(0, dot);
    extension = dot == std::string::npos ? "" : text.substr(dot + 1);
    stem.erase(std::remove(stem.begin(), stem.end(), '.'), stem.end());
    // Whether each byte may stand in an 8.3 name, asked of the validity rule
    // once for all.
    static const std::array<bool, 256> allowed = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t>(c)] =
                dos::IsValidShortName(std::string(1, static_cast<char>(c)));
        return table;
    }();
    const auto clean = [](std::string& s) {
        for (char& c : s) {
            if (!allowed[static_cast<unsigned char>(c)]) c = '_';
        }
    };
    clean(stem);
    clean(extension);
    base = stem.empty() ? "_" : stem.substr(0, 6);
    extension = extension.substr(0, 3);
    if (extension.empty() && program) extension = "EXE";
}

inline std::vector<std::string>
ReferenceShortNames(const std::vector<dos::ShortNameRequest>& entries) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].hostName < entries[b].hostName; // bytes as unsigned, as memcmp
    });
    std::vector<std::string> names(entries.size());
    std::unordered_set<std::string> taken;
    std::vector<std::size_t> unnamed;
    // Valid names first, the first in byte order keeping a name claimed twice.
    std::vector<dos::Cp437Text> folded(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        folded[i] = dos::Utf8ToCp437Upper(entries[i].hostName, dos::InvalidBytes::lossy);
    for (std::size_t i : order) {
        std::string name = folded[i].text;
        if (entries[i].program && name.find('.') == std::string::npos) name += ".EXE";
        if (folded[i].lossless && dos::IsValidShortName(folded[i].text) &&
            taken.insert(name).second)
            names[i] = name;
        else
            unnamed.push_back(i);
    }
    // Then each other name the first free alias, in byte order.
    std::map<std::string, unsigned> lastNumber; // by base "." extension
    for (std::size_t i : unnamed) {
        std::string base, extension;
        ReferenceAliasStem(folded[i].text, entries[i].program, base, extension);
        unsigned& last = lastNumber[base + "." + extension];
        for (unsigned number = last + 1;; ++number) {
            const std::string digits = std::to_string(number);
            const std::size_t keep = digits.size() + 1 >= 8 ? 0 : 8 - 1 - digits.size();
            std::string alias = base.substr(0, keep) + "~" + digits;
            if (!extension.empty()) alias += "." + extension;
            alias = alias.substr(0, dos::ShortName::CAPACITY);
            if (taken.insert(alias).second) {
                names[i] = alias;
                last = number;
                break;
            }
        }
    }
    return names;
}

} // namespace luma::fuzz

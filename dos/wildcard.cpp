/*
 * Matches DOS wildcard masks against names in two ways. For 8.3 names, mask and name pass through
 * the same conversion to 11 blank-padded characters, so matching is a comparison by position. For
 * long names, both are split at the last dot and each part is compared at its own length. Either
 * mask is prepared once in its constructor and then only read by Matches.
 */
#include "dos/wildcard.h"

#include <algorithm>
#include <utility>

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
    // Split at their first dot, both names would come out as 11 blanks and match each other.
    if (name == "." || name == "..") {
        FillField(name, fields.data(), 8);
        return fields;
    }
    std::size_t dot = name.find('.');
    FillField(name.substr(0, dot), fields.data(), 8);
    if (dot != std::string_view::npos) {
        std::string_view extension = name.substr(dot + 1);
        // Text from a second dot on is dropped: "A.B.C" gives "A" and "B".
        FillField(extension.substr(0, extension.find('.')), fields.data() + 8, 3);
    }
    return fields;
}

} // namespace

WildcardMask::WildcardMask(std::string_view mask) : empty_(mask.empty()) {
    if (empty_) return;
    fields_ = ToFields(mask);
    everything_ = std::all_of(fields_.begin(), fields_.end(), [](char c) { return c == '?'; });
}

bool WildcardMask::Matches(std::string_view name) const {
    if (empty_ || name.empty()) return false;
    if (everything_) return true;
    Fields n = ToFields(name);
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (fields_[i] != '?' && fields_[i] != n[i]) return false;
    }
    return true;
}

namespace {

// A base or an extension of any length against its part of a mask.
bool PartMatches(std::string_view mask, std::string_view part) {
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '*') return true;
        if (i >= part.size()) {
            // The loop goes on past the end of part, so "A?*" still matches "A".
            if (mask[i] != '?') return false;
        } else if (mask[i] != '?' && mask[i] != part[i]) {
            return false;
        }
    }
    return part.size() <= mask.size();
}

// The base and the extension of a long name: split at its last dot.
std::pair<std::string_view, std::string_view> LongNameParts(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

} // namespace

LongNameMask::LongNameMask(std::string_view mask) {
    const auto [base, extension] = LongNameParts(mask);
    // Copied, since the views point into the caller's mask.
    base_ = base;
    extension_ = extension;
}

bool LongNameMask::Matches(std::string_view name) const {
    if (name.empty() || name == "." || name == "..") return false;
    const auto [base, extension] = LongNameParts(name);
    return PartMatches(base_, base) && PartMatches(extension_, extension);
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    return WildcardMask(mask).Matches(name);
}

} // namespace luma::dos

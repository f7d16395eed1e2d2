// DOS wildcard masks over 8.3 names, and over the host's long names.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace luma::dos {

// Name and extension are compared as separate 8- and 3-character fields,
// blank-padded: "*" fills the rest of its field with "?", and "?" matches any
// character or the padding, so "?" at a field's end also matches nothing.
// A mask without a dot has a blank extension field; "*.*" matches every name.
// "." and ".." are names of their own with a blank extension.
bool MatchesMask(std::string_view name, std::string_view mask);

// A mask taken apart once, for matching a whole directory against it.
class WildcardMask {
  public:
    explicit WildcardMask(std::string_view mask);
    bool Matches(std::string_view name) const;

  private:
    std::array<char, 11> fields_{};
    bool empty_ = true;
    bool everything_ = false; // all "?": every non-empty name matches
};

// A mask longer than an 8.3 name can hold ("CMAKELISTS*.*"), matched as DOS
// matches a mask over 8.3 names, on fields as long as the name's: the base
// (up to the last dot) and the extension (after it) each compared by
// character, "*" filling the rest of its field and "?" matching any
// character or the end. Names are upper-case code page 437, as the mask.
class LongNameMask {
  public:
    explicit LongNameMask(std::string_view mask);
    bool Matches(std::string_view name) const;

  private:
    std::string base_, extension_;
};

} // namespace luma::dos

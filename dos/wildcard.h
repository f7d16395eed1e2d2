// DOS wildcard masks over 8.3 names.
#pragma once

#include <string_view>

namespace luma::dos {

// Name and extension are compared as separate 8- and 3-character fields,
// blank-padded: "*" fills the rest of its field with "?", and "?" matches any
// character or the padding, so "?" at a field's end also matches nothing.
// A mask without a dot has a blank extension field; "*.*" matches every name.
// "." and ".." are names of their own with a blank extension.
bool MatchesMask(std::string_view name, std::string_view mask);

} // namespace luma::dos

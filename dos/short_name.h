// 8.3 names for host names: the valid short names kept as they are, aliases
// with a "~N" tail for the rest, assigned the same way every time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace luma::dos {

// Letters, digits, code page 437 characters from 0x80 up and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~
bool IsShortNameChar(unsigned char c);

// Base of 1 to 8 short-name characters, then optionally one dot and an
// extension of 1 to 3 of them (code page 437 text).
bool IsValidShortName(std::string_view cp437);

// Whether the 8.3 name of this host name carries an extension of its own
// (so that a program is not given .EXE): after spaces and leading dots are
// dropped, a dot with something after it.
bool HasOwnExtension(std::string_view hostName);

struct ShortNameRequest {
    std::string_view hostName;
    bool program = false; // a regular file with an execute bit
};

// The 8.3 names of the entries of one directory ("." and ".." excluded), in
// the order given. Host names that convert without loss into a valid short
// name keep it, claimed in ascending byte order of the host names; every
// other name, and a valid one whose short name was already claimed (a name
// that differs only in case), gets the first free alias, again in byte order.
// Linear in the number of entries apart from the sort.
std::vector<std::string> AssignShortNames(const std::vector<ShortNameRequest>& entries);

} // namespace luma::dos

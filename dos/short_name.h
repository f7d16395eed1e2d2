// 8.3 names for host names: the valid short names kept as they are, aliases
// with a "~N" tail for the rest, assigned the same way every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luma::dos {

// An 8.3 name held in place: at most 8 + 1 + 3 code page 437 bytes, the
// unused ones zero, so that a directory of them needs no allocation.
class ShortName {
  public:
    static constexpr std::size_t CAPACITY = 12;

    ShortName() = default;
    // text is cut to CAPACITY.
    explicit ShortName(std::string_view text) { Assign(text); }

    void Assign(std::string_view text) {
        std::memset(text_, 0, sizeof text_);
        size_ = static_cast<std::uint8_t>(text.size() < CAPACITY ? text.size() : CAPACITY);
        // Two overlapping fixed-size copies instead of a loop or a call.
        const char* from = text.data();
        if (size_ >= 8) {
            std::memcpy(text_, from, 8);
            std::memcpy(text_ + size_ - 8, from + size_ - 8, 8);
        } else if (size_ >= 4) {
            std::memcpy(text_, from, 4);
            std::memcpy(text_ + size_ - 4, from + size_ - 4, 4);
        } else {
            for (std::size_t i = 0; i < size_; ++i) text_[i] = from[i];
        }
    }
    std::string_view View() const { return {text_, size_}; }
    bool Empty() const { return size_ == 0; }
    std::size_t Size() const { return size_; }
    // The hash of the name table; equal names hash equally.
    std::uint64_t Hash() const;

    friend bool operator==(const ShortName& a, const ShortName& b) {
        return a.size_ == b.size_ && std::memcmp(a.text_, b.text_, sizeof a.text_) == 0;
    }
    friend bool operator==(const ShortName& a, std::string_view b) { return a.View() == b; }

  private:
    char text_[CAPACITY] = {};
    std::uint8_t size_ = 0;
};

// Base of 1 to 8 short-name characters (letters, digits, code page 437
// characters from 0x80 up and ! # $ % & ' ( ) - @ ^ _ ` { } ~), then
// optionally one dot and an extension of 1 to 3 of them (code page 437 text).
bool IsValidShortName(std::string_view cp437);

// Whether the 8.3 name of this host name carries an extension of its own
// (so that a program is not given .EXE): after spaces and leading dots are
// dropped, a dot with something after it.
bool HasOwnExtension(std::string_view hostName);

// The character every 8.3 name that the assignment can give this name (upper-
// case code page 437) begins with: its valid name, with or without ".EXE",
// and each of its aliases numbered below 1,000,000. Names with different
// initials never compete for a name or an alias number, so a directory of
// fewer entries than that assigns the names of one initial as the whole
// directory does.
char ShortNameInitial(std::string_view cp437);

// One entry of a directory as the assignment sees it.
struct ShortNameSource {
    std::string_view hostName; // decides the order of assignment (bytes)
    std::string_view cp437;    // the host name in upper-case code page 437
    bool lossless = true;      // false when cp437 holds LOSSY_CHAR for something
    bool program = false;      // a regular file with an execute bit
};

// The 8.3 names of the entries of one directory ("." and ".." excluded),
// into names (one for each source, in the same order). Host names that
// convert without loss into a valid short name keep it, claimed in ascending
// byte order of the host names; every other name, and a valid one whose
// short name was already claimed (a name that differs only in case), gets
// the first free alias, again in byte order. One hashed pass over the
// entries; only the entries that need an alias are sorted, and each alias's
// number is the first its group (the alias without its number) has free
// from its stem's last one on.
void AssignShortNames(std::span<const ShortNameSource> sources, std::span<ShortName> names);

struct ShortNameRequest {
    std::string_view hostName;
    bool program = false; // a regular file with an execute bit
};

// The same for bare host names, converted here.
std::vector<std::string> AssignShortNames(const std::vector<ShortNameRequest>& entries);

} // namespace luma::dos

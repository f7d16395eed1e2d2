// DOS attribute bits of a host directory entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <sys/types.h>

namespace luma::dos {

inline constexpr std::uint8_t ATTR_READ_ONLY = 0x01;
inline constexpr std::uint8_t ATTR_HIDDEN = 0x02;
inline constexpr std::uint8_t ATTR_SYSTEM = 0x04;
inline constexpr std::uint8_t ATTR_VOLUME_LABEL = 0x08;
inline constexpr std::uint8_t ATTR_DIRECTORY = 0x10;
inline constexpr std::uint8_t ATTR_ARCHIVE = 0x20;
// No DOS bit (DOS reserves it for devices, which no search finds): the
// entry's status could not be read, so its size, date, time and attribute
// letters are unknown, and only its directory and hidden bits, from its
// name and the directory's own record, are set.
inline constexpr std::uint8_t ATTR_UNREAD = 0x40;

// mode: of the entry with links followed; a link whose target is missing is
// passed as brokenLink and counts as system. Directories 0x10, regular files
// archive 0x20, anything else system 0x04; hidden 0x02 for a name that begins
// with a dot (other than "." and ".."); read-only 0x01 when the owner may not
// write.
std::uint8_t HostAttributes(mode_t mode, bool brokenLink, std::string_view hostName);

// The attribute bits of a user.DOSATTRIB extended attribute: the text form
// "0x22" (Wine, older Samba) or Samba's binary form of versions 3 to 5;
// nullopt when the value is neither.
std::optional<std::uint8_t> ParseDosAttrib(std::string_view value);

// hostAttributes with its hidden, system, read-only and archive bits replaced
// by those of dosAttrib.
std::uint8_t WithDosAttrib(std::uint8_t hostAttributes, std::uint8_t dosAttrib);

} // namespace luma::dos

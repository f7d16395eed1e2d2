// Volume labels: the file system's label as udev lists it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dos/drives.h"

namespace luma::dos {

inline constexpr std::string_view LABEL_DIRECTORY = "/dev/disk/by-label";

// The raw label of the file system of a drive of `drives`: the name of the
// link in labelDirectory that leads to the drive's device; nullopt when none
// does. udev's \xNN escapes are decoded. What the drive's mount is, drives
// is asked only when a link could be the drive's.
std::optional<std::string> FindVolumeLabel(const HostDrives& drives, const DriveInfo& drive,
                                           const std::string& labelDirectory);

// The label as the label search returns it: code page 437, upper case, cut
// to 11 characters, then the first 8, and a dot and the rest when longer.
// Control bytes (below 0x20) become "_".
std::string LabelSearchName(std::string_view rawLabel);

// udev's link names escape unsafe bytes as \xNN.
std::string DecodeUdevName(std::string_view name);

} // namespace luma::dos

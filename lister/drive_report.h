// The drive report of /I: type, size, used and free bytes of drives C to Z.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "common/settings_block.h"
#include "dos/drives.h"
#include "lister/run.h"

namespace luma::lister {

// The device type of a drive of `drives` through the DOS get-device-
// parameters request; 0xFF when it fails. drive: 1 A, 3 C ...
std::uint8_t DriveDeviceType(const dos::HostDrives& drives, std::uint8_t drive);

// 14 characters for a device type; "Unknown Type  " for codes beyond 9.
std::string_view DriveTypeText(std::uint8_t deviceType);

// Where the report gets its figures, by drive number (3 C ... 26 Z); tests
// give fixture drives.
struct DriveQueries {
    std::function<std::uint8_t(std::uint8_t drive)> deviceType;
    std::function<std::int64_t(std::uint8_t drive)> diskFree;
    std::function<std::int64_t(std::uint8_t drive)> diskSize;
};
// The figures of the drives of `drives`, which must outlive the queries.
DriveQueries HostDriveQueries(const dos::HostDrives& drives);

// Writes the report on the screen (never the redirect file), with the paging
// prompt every 21 drive lines unless the run redirects; a screen narrower
// than 80 columns gets each line cut at its edge.
// quit when the user stopped it at a prompt, writeFailed once the output
// failed, else done.
Outcome WriteDriveReport(ListerRun& run, const DriveQueries& drives);

} // namespace luma::lister

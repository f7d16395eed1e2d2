// The drive report of /I: type, size, used and free bytes of drives C to Z.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/settings_block.h"
#include "lister/run.h"

namespace luma::lister {

// The device type through the DOS get-device-parameters request; 0xFF when
// it fails. drive: 1 A, 3 C ...
std::uint8_t DriveDeviceType(std::uint8_t drive);

// 14 characters for a device type; "Unknown Type  " for codes beyond 9.
std::string_view DriveTypeText(std::uint8_t deviceType);

// Where the report gets its figures; tests give fixture drives.
struct DriveQueries {
    std::uint8_t (*deviceType)(std::uint8_t drive);
    std::int64_t (*diskFree)(std::uint8_t drive);
    std::int64_t (*diskSize)(std::uint8_t drive);
};
DriveQueries HostDriveQueries();

// Writes the report on the screen (never the redirect file), with the paging
// prompt every 21 drive lines unless the run redirects.
// quit when the user stopped it at a prompt, writeFailed once the output
// failed, else done.
Outcome WriteDriveReport(ListerRun& run, const DriveQueries& drives);

} // namespace luma::lister

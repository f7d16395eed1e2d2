// The size and the free space of a drive the run holds (from its view's
// table, or the one the listed location carries), by the rules of the disk
// utilities: the byte count, DISK_NO_DRIVE for none, or DISK_GIG_PLUS.
#pragma once

#include <cstdint>

#include "dos/drives.h"

namespace luma::lister {

std::int64_t DriveSize(const dos::DriveInfo* drive);
std::int64_t DriveFree(const dos::DriveInfo* drive);

} // namespace luma::lister

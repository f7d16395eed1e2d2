// The options of one lister run, set by the command line and read by the
// scan, the listing, the paging and the drive report.
#pragma once

#include <cstdint>
#include <string>

#include "dos/host_view.h"

namespace luma::lister {

enum class SortKey { name, extension, size, dateTime };

struct RunOptions {
    std::string searchSpec; // the whole path and mask, e.g. C:\WORK\*.*
    dos::Location location; // the same, resolved once on the host
    SortKey sortKey = SortKey::name;
    bool noSort = false;
    int columns = 4; // 2, 3, 4 or 6
    // The long-name view: one entry a row, the fields of two columns
    // (columns is 2) and the host name.
    bool longNames = false;
    bool redirect = false;
    std::uint8_t screenRows = 25;
};

} // namespace luma::lister

// The sort that puts the entries in one of the listing's four orders, and
// the rearrangement that makes the order run down the columns.
#pragma once

#include <string_view>

#include "lister/entries.h"
#include "lister/run_options.h"

namespace luma::lister {

// The up to 3 characters after the first dot; empty without one.
std::string_view SortExtension(std::string_view name);

// Partition-exchange sort of positions 0 .. entryCount-1. It is not stable: the
// order of equal entries is the one its exact steps give. False, the table
// unchanged, when there is no memory for the sort's keys.
bool SortEntries(EntryTable& table, SortKey key, bool directoriesFirst);

// The long-name view's name and extension orders: the host names compared
// without regard to the case of their letters, the extension being what
// follows a name's last dot; with directoriesFirst, directories first and
// by name, as SortEntries has them. Entries of equal names go by 8.3 name
// in name order; in extension order entries of equal keys keep the order
// they had (SortEntries' order, run before). Any other key leaves the table
// as it is. False, the table unchanged, when there is no memory for the
// sort's keys.
bool SortByHostNames(EntryTable& table, SortKey key, bool directoriesFirst);
// What follows the last dot of a host name; empty without one.
std::string_view HostNameExtension(std::string_view hostName);

// The run's order (none with /N): SortEntries, and in the long-name view
// SortByHostNames, so that entries of equal host names keep the order every
// other layout gives them. False when memory runs out.
bool SortListing(EntryTable& table, const RunOptions& options, bool directoriesFirst);

// Permutes the table so that, read line by line in `columns` columns, the
// previous order runs down column 1, then column 2, and so on. False, the
// table unchanged, when there is no memory for the copy it works from.
bool ArrangeDownColumns(EntryTable& table, int columns);

} // namespace luma::lister

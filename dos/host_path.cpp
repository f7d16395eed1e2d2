/*
 * Matches a DOS name to an entry in one scan.
 */
#include "dos/host_path.h"

namespace luma::dos {

const HostEntry* MatchComponent(const std::vector<HostEntry>& entries, std::string_view component) {
    const HostEntry* byHostName = nullptr;
    for (const HostEntry& e : entries) {
        // Returning at once lets an 8.3 name beat a host name matched earlier.
        if (e.shortName == component) return &e;
        if (!e.foldedName.empty() && e.foldedName == component &&
            (byHostName == nullptr || e.hostName < byHostName->hostName)) {
            byHostName = &e;
        }
    }
    return byHostName;
}

} // namespace luma::dos

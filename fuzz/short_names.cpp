// 8.3 names for a directory of host names: every name a valid 8.3 name, no
// two alike, the names the plain assignment (short_name_reference.h) gives,
// each host name given the same short name whatever order the directory
// lists them in, and the names of one initial assigned alone getting what the
// whole directory gives them.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dos/cp437.h"
#include "dos/short_name.h"
#include "fuzz/property.h"
#include "fuzz/short_name_reference.h"

namespace {

using luma::dos::ShortNameRequest;
using luma::fuzz::Require;
using luma::fuzz::Show;

// The short names of hostNames, in their order.
std::vector<std::string> Assign(const std::vector<std::string>& hostNames,
                                const std::set<std::string>& programs) {
    std::vector<ShortNameRequest> requests;
    requests.reserve(hostNames.size());
    for (const std::string& name : hostNames) requests.push_back({name, programs.count(name) != 0});
    return luma::dos::AssignShortNames(requests);
}

std::string Describe(const std::vector<std::string>& hostNames,
                     const std::vector<std::string>& shortNames) {
    std::map<std::string, std::string> sorted;
    for (std::size_t i = 0; i < hostNames.size(); ++i) sorted[hostNames[i]] = shortNames[i];
    std::string text;
    for (const auto& [host, dos] : sorted) text += Show(host) + " -> " + Show(dos) + "\n";
    return text;
}

} // namespace

// The host names of one directory, separated by "/" (which no host name
// holds); a name that begins with \x01 is a program (a file with an execute bit).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> hostNames;
    std::unordered_set<std::string_view> given;
    std::set<std::string> programs;
    for (std::string_view piece : luma::fuzz::Pieces(data, size, '/')) {
        const bool program = !piece.empty() && piece.front() == '\x01';
        if (program) piece.remove_prefix(1);
        if (piece.empty() || piece == "." || piece == ".." ||
            piece.find('\0') != std::string_view::npos || !given.insert(piece).second)
            continue;
        hostNames.emplace_back(piece);
        if (program) programs.emplace(piece);
        if (hostNames.size() == 3000) break;
    }
    const std::vector<std::string> assignment = Assign(hostNames, programs);
    const auto describe = [&] { return Describe(hostNames, assignment); };

    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        const std::string& dos = assignment[i];
        Require(luma::dos::IsValidShortName(dos), "short-name-valid",
                [&] { return Show(hostNames[i]) + " got " + Show(dos) + "\n" + describe(); });
        Require(seen.insert(dos).second, "short-name-unique",
                [&] { return Show(dos) + " given twice\n" + describe(); });
    }

    std::vector<ShortNameRequest> requests;
    requests.reserve(hostNames.size());
    for (const std::string& name : hostNames) requests.push_back({name, programs.count(name) != 0});
    const std::vector<std::string> reference = luma::fuzz::ReferenceShortNames(requests);
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        Require(assignment[i] == reference[i], "short-names-as-the-plain-way", [&] {
            return Show(hostNames[i]) + " got " + Show(assignment[i]) + ", the plain way " +
                   Show(reference[i]) + "\n" + describe();
        });
    }

    // The same directory listed in other orders.
    std::vector<std::size_t> order(hostNames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;
    if (!order.empty())
        std::rotate(order.begin(), order.begin() + size % order.size(), order.end());
    std::vector<std::string> reordered;
    reordered.reserve(order.size());
    for (const std::size_t i : order) reordered.push_back(hostNames[i]);
    const std::vector<std::string> again = Assign(reordered, programs);
    for (std::size_t k = 0; k < order.size(); ++k) {
        Require(again[k] == assignment[order[k]], "short-names-independent-of-order", [&] {
            return "in the given order:\n" + describe() + "in another order:\n" +
                   Describe(reordered, again);
        });
    }

    // The names of one initial, assigned without the others.
    std::map<char, std::vector<std::size_t>> byInitial;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        const char initial = luma::dos::ShortNameInitial(
            luma::dos::Utf8ToCp437Upper(hostNames[i], luma::dos::InvalidBytes::lossy).text);
        Require(assignment[i].front() == initial, "short-name-initial", [&] {
            return Show(hostNames[i]) + " has initial " + Show(std::string(1, initial)) + "\n" +
                   describe();
        });
        byInitial[initial].push_back(i);
    }
    for (const auto& group : byInitial) {
        const std::vector<std::size_t>& members = group.second;
        std::vector<std::string> names;
        names.reserve(members.size());
        for (const std::size_t i : members) names.push_back(hostNames[i]);
        const std::vector<std::string> alone = Assign(names, programs);
        for (std::size_t k = 0; k < members.size(); ++k) {
            Require(alone[k] == assignment[members[k]], "short-names-of-one-initial", [&] {
                return Show(names[k]) + " alone " + Show(alone[k]) + ", in the whole directory " +
                       Show(assignment[members[k]]) + "\n" + describe();
            });
        }
    }
    return 0;
}

// 8.3 names for a directory of host names: every name a valid 8.3 name, no
// two alike, the names the plain assignment (short_name_reference.h) gives,
// each host name given the same short name whatever order the directory
// lists them in, and the names of one initial assigned alone getting what the
// whole directory gives them.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/short_name.h"
#include "fuzz/property.h"
#include "fuzz/short_name_reference.h"

namespace {

using luma::dos::ShortNameRequest;
using luma::fuzz::Require;
using luma::fuzz::Show;

using Assignment = std::map<std::string, std::string>; // host name -> short name

Assignment Assign(const std::vector<std::string>& hostNames,
                  const std::set<std::string>& programs) {
    std::vector<ShortNameRequest> requests;
    for (const std::string& name : hostNames) requests.push_back({name, programs.count(name) != 0});
    const std::vector<std::string> shortNames = luma::dos::AssignShortNames(requests);
    Assignment assignment;
    for (std::size_t i = 0; i < hostNames.size(); ++i) assignment[hostNames[i]] = shortNames[i];
    return assignment;
}

std::string Describe(const Assignment& assignment) {
    std::string text;
    for (const auto& [host, dos] : assignment) text += Show(host) + " -> " + Show(dos) + "\n";
    return text;
}

} // namespace

// The host names of one directory, separated by "/" (which no host name
// holds); a name that begins with \x01 is a program (a file with an execute bit).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> hostNames;
    std::set<std::string> programs;
    for (std::string_view piece : luma::fuzz::Pieces(data, size, '/')) {
        const bool program = !piece.empty() && piece.front() == '\x01';
        if (program) piece.remove_prefix(1);
        std::string name(piece);
        if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
            continue;
        if (std::find(hostNames.begin(), hostNames.end(), name) != hostNames.end()) continue;
        hostNames.push_back(name);
        if (program) programs.insert(name);
        if (hostNames.size() == 3000) break;
    }
    const Assignment assignment = Assign(hostNames, programs);

    std::set<std::string> seen;
    for (const auto& entry : assignment) {
        const std::string& host = entry.first;
        const std::string& dos = entry.second;
        Require(luma::dos::IsValidShortName(dos), "short-name-valid",
                [&] { return Show(host) + " got " + Show(dos) + "\n" + Describe(assignment); });
        Require(seen.insert(dos).second, "short-name-unique",
                [&] { return Show(dos) + " given twice\n" + Describe(assignment); });
    }

    std::vector<ShortNameRequest> requests;
    for (const std::string& name : hostNames) requests.push_back({name, programs.count(name) != 0});
    const std::vector<std::string> reference = luma::fuzz::ReferenceShortNames(requests);
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        Require(assignment.at(hostNames[i]) == reference[i], "short-names-as-the-plain-way", [&] {
            return Show(hostNames[i]) + " got " + Show(assignment.at(hostNames[i])) +
                   ", the plain way " + Show(reference[i]) + "\n" + Describe(assignment);
        });
    }

    // The same directory listed in other orders.
    std::vector<std::string> reordered = hostNames;
    std::reverse(reordered.begin(), reordered.end());
    if (!reordered.empty()) {
        std::rotate(reordered.begin(), reordered.begin() + size % reordered.size(),
                    reordered.end());
    }
    const Assignment again = Assign(reordered, programs);
    Require(again == assignment, "short-names-independent-of-order", [&] {
        return "in the given order:\n" + Describe(assignment) + "in another order:\n" +
               Describe(again);
    });

    // The names of one initial, assigned without the others.
    std::map<char, std::vector<std::string>> byInitial;
    for (const std::string& name : hostNames) {
        const char initial = luma::dos::ShortNameInitial(
            luma::dos::Utf8ToCp437Upper(name, luma::dos::InvalidBytes::lossy).text);
        Require(assignment.at(name).front() == initial, "short-name-initial", [&] {
            return Show(name) + " has initial " + Show(std::string(1, initial)) + "\n" +
                   Describe(assignment);
        });
        byInitial[initial].push_back(name);
    }
    for (const auto& [initial, names] : byInitial) {
        const Assignment alone = Assign(names, programs);
        for (const auto& entry : alone) {
            const std::string& host = entry.first;
            const std::string& dos = entry.second;
            Require(assignment.at(host) == dos, "short-names-of-one-initial", [&] {
                return Show(host) + " alone " + Show(dos) + ", in the whole directory " +
                       Show(assignment.at(host)) + "\n" + Describe(assignment);
            });
        }
    }
    return 0;
}

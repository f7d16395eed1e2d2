#include "setup/lister_name.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

#include "common/system.h"
#include "dos/search.h"
#include "dos/self.h"

namespace luma::setup {

namespace {

constexpr std::uint8_t MATCH_ALL_ENTRIES = 0x3F;
// The host name of the lister that LUMALST.EXE stands for.
constexpr std::string_view LISTER_HOST_NAME = "lumalst";

bool IsRegularFile(const std::string& path) {
    const sys::Result<struct stat> status = sys::Stat(path.c_str());
    return status.Ok() && S_ISREG(status.value.st_mode);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

// The folder the setup program itself was started from.
std::string OwnFolder() {
    const sys::Result<std::string> real = sys::RealPath(dos::OwnExecutablePath().c_str());
    if (!real.Ok()) return {};
    return real.value.substr(0, real.value.rfind('/'));
}

} // namespace

std::string ListerNameFromArgument(std::string_view argument) {
    return std::string(argument);
}

std::optional<std::string> FindBesideOrOnPath(std::string_view name, std::string_view ownFolder,
                                              std::string_view searchPath) {
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos) return std::nullopt;
    std::vector<std::string> names = {std::string(name)};
    if (SameIgnoringCase(name, DEFAULT_LISTER_NAME)) names.emplace_back(LISTER_HOST_NAME);
    std::vector<std::string> folders;
    if (!ownFolder.empty()) folders.emplace_back(ownFolder);
    for (std::size_t start = 0; start <= searchPath.size();) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos) end = searchPath.size();
        // An empty entry of PATH is the working directory, searched already.
        if (end > start) folders.emplace_back(searchPath.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& folder : folders)
        for (const std::string& n : names)
            if (IsRegularFile(folder + "/" + n)) return folder + "/" + n;
    return std::nullopt;
}

std::optional<std::string> FindListerFile(const dos::HostView& view, std::string_view name) {
    if (auto here = FindHere(view, name)) return here;
    const char* path = std::getenv("PATH");
    return FindBesideOrOnPath(name, OwnFolder(), path ? path : "");
}

std::optional<std::string> FindHere(const dos::HostView& view, std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') {
        // A link names itself, wherever it leads.
        if (!sys::FStatAt(AT_FDCWD, std::string(name).c_str(), AT_SYMLINK_NOFOLLOW).Ok())
            return std::nullopt;
        return std::string(name);
    }
    const dos::Location where = view.Resolve(name);
    dos::DirectorySearch search(view);
    if (search.FindFirst(where, MATCH_ALL_ENTRIES, dos::EntryDetail::NoDates()) != DosError::none) {
        // The search sees 8.3 names only; the host name ("lumalst") names
        // the same entry in the DOS view.
        return view.HostPathOf(where);
    }
    // Open what the search found, so that a name with wildcards opens its
    // first match rather than nothing.
    return dos::JoinHostPath(*where.hostDirectory, search.Found().hostName);
}

} // namespace luma::setup

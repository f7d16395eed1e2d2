#include "dos/name_lookup.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "common/cp437.h"
#include "common/system.h"
#include "dos/cp437.h"
#include "dos/entry_status.h"
#include "dos/host_directory.h"
#include "dos/host_path.h"
#include "dos/short_name.h"

namespace luma::dos {

namespace {

// The longest host name (NAME_MAX) in bytes.
constexpr std::size_t NAME_BYTES = 255;

// What the names of a directory alone tell of the entries that a DOS name
// (upper-case code page 437, no "~") could stand for: nothing is statted or
// assigned. Such a name can only be an entry's valid 8.3 name or its host
// name without regard to case, and so belong to an entry whose host name
// folds to it without loss, or, when it ends in ".EXE", to a program whose
// host name folds to it without (whether an entry is a program only its
// status says).
struct NameScan {
    sys::Status read;     // of the directory
    int matches = 0;      // host names that fold to the name
    std::string match;    // the first of them
    bool program = false; // a host name folds to the name without ".EXE"
};

// The name without ".EXE", which a program of that name claims; empty when
// the name does not end in it (or is nothing else).
std::string_view ProgramStem(std::string_view name) {
    constexpr std::string_view EXE = ".EXE";
    return name.ends_with(EXE) ? name.substr(0, name.size() - EXE.size()) : std::string_view{};
}

// A name of plain ASCII is answered by looking up each of its case forms
// instead of reading the directory where that costs less: only those forms
// fold to it (a character outside ASCII folds to a byte above 0x7F, or to
// none). In a fresh process a lookup costs about what four names of a read
// do, and a read of even one block 15 to 25 us: a few forms are always
// looked up, more of them (up to eight letters) only in a directory that
// holds enough names.
constexpr std::size_t FORMS_ALWAYS_LOOKED_UP = 4;
constexpr std::size_t FORMS_AT_MOST = 256;
constexpr std::size_t NAMES_PER_LOOKUP = 4;
constexpr std::size_t ONE_BLOCK = 4096;

// How many case forms `name` has (with those of the name without ".EXE",
// which a program may have), or 0 for a name that is not upper-case ASCII.
std::size_t CaseFormCount(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > NAME_BYTES) return 0;
    std::size_t forms = 1;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0 || byte >= 0x80 || (byte >= 'a' && byte <= 'z')) return 0;
        if (byte >= 'A' && byte <= 'Z' && (forms *= 2) > FORMS_AT_MOST) return 0;
    }
    if (!ProgramStem(name).empty()) forms += forms / 8; // the stem lacks E, X and E
    return forms;
}

bool LookupsCostLess(int dirFd, std::size_t forms) {
    if (forms == 0) return false;
    if (forms <= FORMS_ALWAYS_LOOKED_UP) return true;
    const sys::Result<struct stat> own = sys::FStat(dirFd);
    if (!own.Ok()) return false;
    // A directory of more than one block holds about a name for every
    // DIRECTORY_BYTES_PER_ENTRY of its size; and one with links beyond its
    // two holds a subdirectory for each, where the file system counts them
    // (a lower bound of its names, also within one block).
    const auto size = static_cast<std::size_t>(own.value.st_size);
    const std::size_t bySize = size > ONE_BLOCK ? size / DIRECTORY_BYTES_PER_ENTRY : 0;
    const std::size_t bySubdirectories = own.value.st_nlink > 2 ? own.value.st_nlink - 2 : 0;
    return std::max(bySize, bySubdirectories) >= NAMES_PER_LOOKUP * forms;
}

// Calls `each` with every case form of an upper-case ASCII name (each
// letter in either case, every other byte as it is) while it returns true.
template <typename Each> void ForEachCaseForm(std::string_view name, Each each) {
    std::string form(name);
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z') letters.push_back(i);
    for (std::size_t lower = 0; lower < (std::size_t{1} << letters.size()); ++lower) {
        for (std::size_t k = 0; k < letters.size(); ++k) {
            const char upper = name[letters[k]];
            form[letters[k]] = (lower >> k & 1) != 0 ? static_cast<char>(upper - 'A' + 'a') : upper;
        }
        if (!each(form)) return;
    }
}

// What ScanNames tells, from lookups of the case forms in the open
// directory; nullopt where a lookup fails for another reason than a missing
// entry (the directory is then read after all).
std::optional<NameScan> LookUpCaseForms(int dirFd, std::string_view name) {
    NameScan scan;
    bool failed = false;
    const auto present = [&](const std::string& form) {
        const sys::Result<struct stat> found =
            sys::FStatAt(dirFd, form.c_str(), AT_SYMLINK_NOFOLLOW);
        if (!found.Ok() && found.error != ENOENT && found.error != ENOTDIR) failed = true;
        return found.Ok();
    };
    ForEachCaseForm(name, [&](const std::string& form) {
        if (present(form) && scan.matches++ == 0) scan.match = form;
        return !failed;
    });
    if (const std::string_view stem = ProgramStem(name); !failed && !stem.empty()) {
        ForEachCaseForm(stem, [&](const std::string& form) {
            scan.program = present(form);
            return !scan.program && !failed;
        });
    }
    if (failed) return std::nullopt;
    return scan;
}

NameScan ScanNames(const std::string& dir, std::string_view name) {
    // Opened for reading even for lookups: a directory that cannot be read
    // gives the same error either way.
    const sys::Result<sys::FileDescriptor> opened = sys::Open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (!opened.Ok()) return NameScan{opened.AsStatus()};
    const int dirFd = opened.value.Get();
    if (LookupsCostLess(dirFd, CaseFormCount(name))) {
        if (std::optional<NameScan> looked = LookUpCaseForms(dirFd, name))
            return std::move(*looked);
    }
    NameScan scan;
    const std::string_view withoutExe = ProgramStem(name);
    // A UTF-8 character is one to four bytes and folds to one; an ASCII
    // byte folds to its capital alone. The name without ".EXE" is the
    // shortest that counts.
    const std::size_t shortest = withoutExe.empty() ? name.size() : withoutExe.size();
    scan.read = ForEachHostName(dirFd, [&](std::string_view other, bool) {
        if (other.size() < shortest || other.size() > 4 * name.size() || other.size() > NAME_BYTES)
            return;
        if (const auto first = static_cast<unsigned char>(other[0]);
            first < 0x80 && !name.empty() && static_cast<char>(Cp437Upper(first)) != name[0])
            return;
        char folded[NAME_BYTES];
        const Cp437Written written = Utf8ToCp437Upper(other, InvalidBytes::lossy, folded);
        if (!written.lossless) return; // such a name claims no 8.3 name and matches none
        const std::string_view text(folded, written.size);
        if (text == name && scan.matches++ == 0) scan.match = other;
        if (!withoutExe.empty() && text == withoutExe) scan.program = true;
    });
    return scan;
}

// The entries of `dir` that could hold the 8.3 name, or an alias, that
// `cp437` (a DOS component or a folded host name) begins like, each with
// the 8.3 name the whole directory gives it: only the names of its initial
// are assigned and examined, unless the directory is too large for that.
HostDirectory EntriesLike(const std::string& dir, std::string_view cp437) {
    HostDirectory like = ReadHostDirectory(dir, EntryDetail::NamesLike(ShortNameInitial(cp437)));
    if (like.namesMet < NAMES_FOR_ONE_INITIAL) return like;
    return ReadHostDirectory(dir, EntryDetail::NamesOnly());
}

} // namespace

std::optional<EntryShortName> ShortNameOfEntry(const std::string& parent, const std::string& name) {
    const sys::Result<sys::FileDescriptor> opened =
        sys::Open(parent.c_str(), O_RDONLY | O_DIRECTORY);
    if (!opened.Ok()) return std::nullopt;
    const int dirFd = opened.value.Get();
    const char initial = ShortNameInitial(Utf8ToCp437Upper(name, InvalidBytes::lossy).text);
    // The names that could change this one, each host name (with its NUL,
    // for a status read) followed by its folded form in one buffer; views
    // into it are made once it is whole.
    struct Kept {
        std::size_t at = 0, hostSize = 0, foldedSize = 0;
        bool lossless = true;
        bool unsettled = false; // might be a program: only its status tells
    };
    std::string names;
    std::vector<Kept> kept;
    std::size_t namesMet = 0;
    std::optional<std::size_t> own;
    const sys::Status read = ForEachHostName(dirFd, [&](std::string_view other, bool mayBeProgram) {
        ++namesMet;
        if (other.size() > NAME_BYTES) return; // no host name is longer
        char folded[NAME_BYTES];
        const Cp437Written written = Utf8ToCp437Upper(other, InvalidBytes::lossy, folded);
        const std::string_view text(folded, written.size);
        if (ShortNameInitial(text) != initial) return;
        // Aliases are handed out in byte order of the host names: one after
        // this name's changes it only by a valid name it keeps.
        if (other > std::string_view(name) && !(written.lossless && IsValidShortName(text))) return;
        if (other == name) own = kept.size();
        kept.push_back({names.size(), other.size(), written.size, written.lossless,
                        mayBeProgram && !HasOwnExtension(other)});
        names.append(other).append(1, '\0').append(text);
    });
    if (!read.Ok() || !own || namesMet >= NAMES_FOR_ONE_INITIAL) return std::nullopt;
    const auto hostName = [&](const Kept& k) { return names.data() + k.at; };
    std::vector<ShortNameSource> sources;
    sources.reserve(kept.size());
    bool anyUnsettled = false;
    for (const Kept& k : kept) {
        const std::string_view folded(hostName(k) + k.hostSize + 1, k.foldedSize);
        sources.push_back({{hostName(k), k.hostSize}, folded, k.lossless, false});
        anyUnsettled = anyUnsettled || k.unsettled;
    }
    std::vector<ShortName> asNone(sources.size());
    AssignShortNames(sources, asNone);
    if (!anyUnsettled) return EntryShortName{std::string(asNone[*own].View()), 0};
    // Every short name carries its extension, and a program without one of
    // its own takes ".EXE": the names of one extension compete only with
    // each other, so what is unsettled only moves an entry between the names
    // without an extension and those with ".EXE". More entries among a
    // name's competitors never give it a lower alias number, nor keep a
    // valid name a twin took: where the name is the same with none of the
    // unsettled entries a program and with all of them, every mix gives it.
    for (std::size_t i = 0; i < kept.size(); ++i) sources[i].program = kept[i].unsettled;
    std::vector<ShortName> asAll(sources.size());
    AssignShortNames(sources, asAll);
    if (asAll[*own] == asNone[*own]) return EntryShortName{std::string(asNone[*own].View()), 0};
    // Otherwise the unsettled ones among these are statted, as a whole read
    // of the directory would: a regular file with an execute bit is a
    // program, and an entry gone since the pass is left out.
    std::size_t statted = 0, there = 0;
    std::optional<std::size_t> ownThere;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ShortNameSource source = sources[i];
        source.program = false;
        if (kept[i].unsettled) {
            ++statted;
            const sys::Result<FollowedStatus> found = StatFollowing(dirFd, hostName(kept[i]));
            if (!found.Ok() && (found.error == ENOENT || found.error == ENOTDIR)) continue;
            source.program =
                found.Ok() && !found.value.brokenLink && IsProgram(found.value.status.st_mode);
        }
        if (i == *own) ownThere = there;
        sources[there++] = source;
    }
    if (!ownThere) return std::nullopt; // gone itself
    sources.resize(there);
    std::vector<ShortName> assigned(sources.size());
    AssignShortNames(sources, assigned);
    return EntryShortName{std::string(assigned[*ownThere].View()), statted};
}

std::optional<std::string> EntryNamed(const std::string& dir, std::string_view component) {
    if (component.find('~') == std::string_view::npos) {
        NameScan scan = ScanNames(dir, component);
        if (!scan.read.Ok()) return std::nullopt;
        if (!scan.program && scan.matches <= 1) {
            if (scan.matches == 0) return std::nullopt;
            return std::move(scan.match);
        }
    }
    // An entry that matches has the component's initial: by its 8.3 name,
    // or by its host name folded, which gives that initial.
    const HostDirectory listing = EntriesLike(dir, component);
    const HostEntry* entry = MatchComponent(listing.entries, component);
    if (entry == nullptr) return std::nullopt;
    return std::string(entry->hostName);
}

ComponentName ShortNameIn(const std::string& parent, const std::string& name, ComponentKind kind) {
    Cp437Text own = Utf8ToCp437Upper(name, InvalidBytes::lossy);
    // An entry the path names is asked whether it is a program (one status
    // read) before its valid name is taken as its own.
    const auto program = [&] {
        const sys::Result<struct stat> status = sys::Stat(JoinHostPath(parent, name).c_str());
        return status.Ok() && IsProgram(status.value.st_mode);
    };
    const bool neverProgram =
        kind == ComponentKind::directory || HasOwnExtension(name) || !program();
    if (own.lossless && IsValidShortName(own.text) && neverProgram) {
        // Its valid name is its own unless another entry folds to it too
        // (a twin, or a missing name's other case) or a program claims it.
        const NameScan scan = ScanNames(parent, own.text);
        const bool alone = scan.matches == 0 || (scan.matches == 1 && scan.match == name);
        if (!scan.read.Ok() || (alone && !scan.program)) return {std::move(own.text), scan.read};
    }
    // Most names come from the names of their initial alone; the statuses
    // are read only where a program among them could change this one.
    if (std::optional<EntryShortName> named = ShortNameOfEntry(parent, name))
        return {std::move(named->shortName), {}};
    const HostDirectory dir = EntriesLike(parent, own.text);
    for (const HostEntry& e : dir.entries) {
        if (e.hostName == name) return {std::string(e.shortName.View()), {}};
    }
    // A name the directory does not hold gets the 8.3 name it would be
    // given now, beside entries that keep theirs: the first of its names
    // that none of them has, so that its DOS path never leads to another
    // entry.
    const std::vector<ShortNameRequest> copies(dir.entries.size() + 1, {name, false});
    for (std::string& candidate : AssignShortNames(copies)) {
        const bool taken =
            std::any_of(dir.entries.begin(), dir.entries.end(),
                        [&](const HostEntry& e) { return e.shortName == candidate; });
        if (!taken) return {std::move(candidate), dir.failure};
    }
    return {AssignShortNames({{name, false}}).front(), dir.failure};
}

} // namespace luma::dos

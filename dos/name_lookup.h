// How a DOS name is looked up among a host directory's names: the rules
// that answer from the names alone (the case forms of a short ASCII name,
// the twins that could claim a name) and, where they cannot, a read that
// assigns the 8.3 names of one initial.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/system.h"

namespace luma::dos {

// The host name of the entry of `dir` that a DOS component names (by its 8.3
// name or its host name without regard to case); nullopt when none does.
// Without a "~" in the component, the names alone answer unless two entries
// could claim it; otherwise the directory's names are assigned.
std::optional<std::string> EntryNamed(const std::string& dir, std::string_view component);

// One component of a host path by its 8.3 name, and how the read of its
// parent went.
struct ComponentName {
    std::string shortName;
    // Failed: the parent could not be read, and the name is as it would
    // stand alone (no DOS name finds an entry there).
    sys::Status parentRead;
};

// The 8.3 name of an entry, and how many entries were statted for it.
struct EntryShortName {
    std::string shortName;
    std::size_t statted = 0;
};

// The 8.3 name of the entry `name` of `parent` (exactly the name a whole read
// of the directory gives it) from one read of its names: only the entries
// that might be programs (a regular file, a link or an unknown type without
// an extension of its own) and could change the name, by their ".EXE" or by
// the names they then no longer take, are statted, and none where the name
// is the same whether they are programs or not. nullopt where the parent
// cannot be read or holds no such entry.
std::optional<EntryShortName> ShortNameOfEntry(const std::string& parent, const std::string& name);

// What a component of a host path may be: a directory on the way, or the
// entry the path names, which may be a program (its 8.3 name then ends in
// ".EXE" where it has no extension of its own).
enum class ComponentKind { directory, anyEntry };

// The 8.3 name of one component of a host path, from one read of its
// parent. A name that is a valid 8.3 name keeps it without the parent's
// names being assigned, unless another entry could claim it first (one whose
// name folds to it too, or a program's) or, for any entry, it might be a
// program itself.
ComponentName ShortNameIn(const std::string& parent, const std::string& name,
                          ComponentKind kind = ComponentKind::directory);

} // namespace luma::dos

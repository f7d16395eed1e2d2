// A host name as the long-name view shows it: safe to write to a terminal
// or a pipe, and fitted to the cells a row has left.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace luma::lister {

// Where the shown name goes: text (a pipe, a file), where characters of no
// width stay as they are, or screen cells, where each character needs a
// cell of its own and those are escaped too.
enum class NameTarget { text, cells };

// The name with valid UTF-8 as it is, and escaped as "\xNN" for each of its
// bytes: a byte that is no UTF-8, a control character (below 0x20, 0x7F,
// C1), a character that changes the terminal's state (direction marks,
// embeddings and isolates, line and paragraph separators) and, for cells,
// a character of no width. A backslash is "\\". Into `out`, replacing what
// it held (its room reused: nothing is allocated once it is large enough).
void EscapeHostName(std::string_view name, NameTarget target, std::string& out);

// Whether a name shows as it is: printable ASCII without a backslash.
bool ShowsAsItIs(std::string_view name);

// How much of a shown name fits in `cells` columns (a wide character takes
// two): the whole name when it fits, else the longest start that leaves the
// last column for the "…" that marks the cut.
struct FittedName {
    std::size_t bytes; // of the shown name's start
    bool cut;          // "…" follows in the last column
};
FittedName FitToCells(std::string_view shown, int cells);

// The columns a shown name takes (valid UTF-8: see EscapeHostName).
int ShownCells(std::string_view shown);

} // namespace luma::lister

#include "lister/sort.h"

#include <algorithm>

namespace luma::lister {

namespace {

// Byte-wise, unsigned; a prefix is less than the longer text.
bool TextLess(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

bool NameLess(const EntryRecord& a, const EntryRecord& b) {
    return TextLess(a.Name(), b.Name());
}

// Shared frame of the four orders: with directoriesFirst a directory beats a
// file, two directories go by `directories`, two files by `key` then name;
// without it the key alone decides.
template <typename KeyLess, typename DirectoryLess>
bool Ordered(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst, KeyLess keyLess,
             DirectoryLess directoryLess) {
    if (!directoriesFirst) return keyLess(a, b);
    const bool dirA = a.IsDirectory();
    const bool dirB = b.IsDirectory();
    if (dirA != dirB) return dirA;
    if (dirA) return directoryLess(a, b);
    if (keyLess(a, b)) return true;
    if (keyLess(b, a)) return false;
    return NameLess(a, b);
}

bool ExtensionLess(const EntryRecord& a, const EntryRecord& b) {
    return TextLess(SortExtension(a.Name()), SortExtension(b.Name()));
}
bool SizeLess(const EntryRecord& a, const EntryRecord& b) {
    return a.size < b.size;
}
bool DateLess(const EntryRecord& a, const EntryRecord& b) {
    return static_cast<std::int32_t>(a.dateTime) < static_cast<std::int32_t>(b.dateTime);
}

template <typename Less>
void PartitionExchange(EntryTable& table, std::ptrdiff_t left, std::ptrdiff_t right, Less& less) {
    auto& e = table.entries;
    std::ptrdiff_t i = left;
    std::ptrdiff_t j = right;
    const EntryRecord* pivot = e[static_cast<std::size_t>((left + right) / 2)];
    do {
        while (i < right && less(*e[static_cast<std::size_t>(i)], *pivot)) ++i;
        while (j > left && less(*pivot, *e[static_cast<std::size_t>(j)])) --j;
        if (i <= j) {
            std::swap(e[static_cast<std::size_t>(i)], e[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (left < j) PartitionExchange(table, left, j, less);
    if (i < right) PartitionExchange(table, i, right, less);
}

} // namespace

std::string_view SortExtension(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    return name.substr(dot + 1, 3);
}

bool NameOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered(a, b, directoriesFirst, NameLess, NameLess);
}

bool ExtensionOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered(a, b, directoriesFirst, ExtensionLess, NameLess);
}

bool SizeOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered(a, b, directoriesFirst, SizeLess, NameLess);
}

bool DateOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered(a, b, directoriesFirst, DateLess, DateLess);
}

bool EntryLess(SortKey key, const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    switch (key) {
    case SortKey::extension: return ExtensionOrder(a, b, directoriesFirst);
    case SortKey::size: return SizeOrder(a, b, directoriesFirst);
    case SortKey::dateTime: return DateOrder(a, b, directoriesFirst);
    case SortKey::name: break;
    }
    return NameOrder(a, b, directoriesFirst);
}

void SortEntries(EntryTable& table, SortKey key, bool directoriesFirst) {
    if (table.count == 0) return;
    const auto right = static_cast<std::ptrdiff_t>(table.count) - 1;
    // The order is chosen once, not at every comparison.
    auto sortBy = [&](auto order) {
        auto less = [order, directoriesFirst](const EntryRecord& a, const EntryRecord& b) {
            return order(a, b, directoriesFirst);
        };
        PartitionExchange(table, 0, right, less);
    };
    switch (key) {
    case SortKey::extension: sortBy(ExtensionOrder); break;
    case SortKey::size: sortBy(SizeOrder); break;
    case SortKey::dateTime: sortBy(DateOrder); break;
    case SortKey::name: sortBy(NameOrder); break;
    }
}

void ArrangeDownColumns(EntryTable& table, int columns) {
    if (columns <= 0) return;
    const std::size_t n = table.count;
    const auto c = static_cast<std::size_t>(columns);
    const std::array<const EntryRecord*, MAX_ENTRIES> copy = table.entries;
    const std::size_t rows = n / c;
    const std::size_t extra = n % c;
    std::size_t next = 0;
    for (std::size_t k = 0; k < c; ++k) {
        const std::size_t height = rows + (k < extra ? 1 : 0);
        for (std::size_t r = 0; r < height; ++r) table.entries[k + r * c] = copy[next++];
    }
}

} // namespace luma::lister

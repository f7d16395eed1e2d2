#include "lister/sort.h"

#include <algorithm>
#include <cstring>

namespace luma::lister {

namespace {

// Byte-wise, unsigned; a prefix comes before the longer text.
int TextCompare(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    if (common != 0) {
        if (const int c = std::memcmp(a.data(), b.data(), common); c != 0) return c;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int NameCompare(const EntryRecord& a, const EntryRecord& b) {
    return TextCompare(a.Name(), b.Name());
}
int ExtensionCompare(const EntryRecord& a, const EntryRecord& b) {
    return TextCompare(SortExtension(a.Name()), SortExtension(b.Name()));
}
int SizeCompare(const EntryRecord& a, const EntryRecord& b) {
    return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
}
int DateCompare(const EntryRecord& a, const EntryRecord& b) {
    const auto da = static_cast<std::int32_t>(a.dateTime);
    const auto db = static_cast<std::int32_t>(b.dateTime);
    return da < db ? -1 : da > db ? 1 : 0;
}

// Shared frame of the four orders: with directoriesFirst a directory beats a
// file, two directories go by `directoryKey`, two files by `key` then name;
// without it the key alone decides.
template <typename Key, typename DirectoryKey>
bool Ordered(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst, Key key,
             DirectoryKey directoryKey) {
    if (!directoriesFirst) return key(a, b) < 0;
    const bool dirA = a.IsDirectory();
    const bool dirB = b.IsDirectory();
    if (dirA != dirB) return dirA;
    if (dirA) return directoryKey(a, b) < 0;
    if (const int c = key(a, b); c != 0) return c < 0;
    return NameCompare(a, b) < 0;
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
    return Ordered(a, b, directoriesFirst, NameCompare, NameCompare);
}

bool ExtensionOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered(a, b, directoriesFirst, ExtensionCompare, NameCompare);
}

bool SizeOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered(a, b, directoriesFirst, SizeCompare, NameCompare);
}

bool DateOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered(a, b, directoriesFirst, DateCompare, DateCompare);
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
    case SortKey::extension:
        sortBy([](const EntryRecord& a, const EntryRecord& b, bool d) {
            return ExtensionOrder(a, b, d);
        });
        break;
    case SortKey::size:
        sortBy(
            [](const EntryRecord& a, const EntryRecord& b, bool d) { return SizeOrder(a, b, d); });
        break;
    case SortKey::dateTime:
        sortBy(
            [](const EntryRecord& a, const EntryRecord& b, bool d) { return DateOrder(a, b, d); });
        break;
    case SortKey::name:
        sortBy(
            [](const EntryRecord& a, const EntryRecord& b, bool d) { return NameOrder(a, b, d); });
        break;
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

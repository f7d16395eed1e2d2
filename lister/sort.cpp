#include "lister/sort.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace luma::lister {

namespace {

// An entry as the sort sees it: fixed-size keys that compare as plain
// numbers, so that a comparison is a few instructions. Byte texts compare
// byte-wise, unsigned, a prefix before the longer text: the bytes, padded
// with zeros, stand big-endian in front of the length.
struct SortItem {
    std::uint64_t key;   // extension, size or date, as an unsigned number
    std::uint64_t name0; // name bytes 0-7
    std::uint64_t name1; // name bytes 8-11, zeros, then the length
    const EntryRecord* record;
    bool directory;
};

std::uint64_t BigEndian(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | bytes[i];
    return value;
}

std::uint64_t ExtensionKey(std::string_view extension) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 3; ++i)
        key = key << 8 | (i < extension.size() ? static_cast<unsigned char>(extension[i]) : 0u);
    return key << 8 | extension.size();
}

SortItem MakeItem(const EntryRecord& entry, SortKey order) {
    static_assert(ENTRY_NAME_MAX <= 12, "the name key holds 12 bytes");
    const std::string_view name = entry.Name();
    unsigned char bytes[16] = {};
    std::memcpy(bytes, name.data(), name.size());
    bytes[15] = static_cast<unsigned char>(name.size());
    SortItem item{0, BigEndian(bytes), BigEndian(bytes + 8), &entry, entry.IsDirectory()};
    switch (order) {
    case SortKey::name: break;
    case SortKey::extension: item.key = ExtensionKey(SortExtension(name)); break;
    case SortKey::size:
        item.key = static_cast<std::uint64_t>(entry.size) ^ (std::uint64_t{1} << 63);
        break;
    case SortKey::dateTime: item.key = entry.dateTime ^ std::uint32_t{0x80000000}; break;
    }
    return item;
}

bool NameLess(const SortItem& a, const SortItem& b) {
    return a.name0 != b.name0 ? a.name0 < b.name0 : a.name1 < b.name1;
}

// The four orders. With directoriesFirst a directory beats a file, two
// directories go by name (by date alone in date order), two files by the
// order's key, then by name; without it the order's key alone decides.
template <SortKey Order, bool DirectoriesFirst> bool Less(const SortItem& a, const SortItem& b) {
    if constexpr (DirectoriesFirst) {
        if (a.directory != b.directory) return a.directory;
        if constexpr (Order == SortKey::dateTime) {
            if (a.directory) return a.key < b.key;
        } else if constexpr (Order != SortKey::name) {
            if (a.directory) return NameLess(a, b);
        }
    }
    if constexpr (Order == SortKey::name) {
        return NameLess(a, b);
    } else if constexpr (!DirectoriesFirst) {
        return a.key < b.key;
    } else {
        if (a.key != b.key) return a.key < b.key;
        return NameLess(a, b);
    }
}

template <SortKey Order>
bool Ordered(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    const SortItem x = MakeItem(a, Order);
    const SortItem y = MakeItem(b, Order);
    return directoriesFirst ? Less<Order, true>(x, y) : Less<Order, false>(x, y);
}

// The pivot is the item (the record), not its position.
template <SortKey Order, bool DirectoriesFirst>
void PartitionExchange(SortItem* e, std::ptrdiff_t left, std::ptrdiff_t right) {
    std::ptrdiff_t i = left;
    std::ptrdiff_t j = right;
    const SortItem pivot = e[(left + right) / 2];
    do {
        while (i < right && Less<Order, DirectoriesFirst>(e[i], pivot)) ++i;
        while (j > left && Less<Order, DirectoriesFirst>(pivot, e[j])) --j;
        if (i <= j) {
            std::swap(e[i], e[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (left < j) PartitionExchange<Order, DirectoriesFirst>(e, left, j);
    if (i < right) PartitionExchange<Order, DirectoriesFirst>(e, i, right);
}

template <SortKey Order> void SortBy(EntryTable& table, bool directoriesFirst) {
    const std::size_t n = table.count;
    const std::unique_ptr<SortItem[]> items(new SortItem[n]);
    for (std::size_t k = 0; k < n; ++k) items[k] = MakeItem(table[k], Order);
    const auto right = static_cast<std::ptrdiff_t>(n) - 1;
    if (directoriesFirst)
        PartitionExchange<Order, true>(items.get(), 0, right);
    else
        PartitionExchange<Order, false>(items.get(), 0, right);
    for (std::size_t k = 0; k < n; ++k) table.entries[k] = items[k].record;
}

} // namespace

std::string_view SortExtension(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    return name.substr(dot + 1, 3);
}

bool NameOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered<SortKey::name>(a, b, directoriesFirst);
}

bool ExtensionOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered<SortKey::extension>(a, b, directoriesFirst);
}

bool SizeOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered<SortKey::size>(a, b, directoriesFirst);
}

bool DateOrder(const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    return Ordered<SortKey::dateTime>(a, b, directoriesFirst);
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
    // The order is chosen once, not at every comparison.
    switch (key) {
    case SortKey::extension: SortBy<SortKey::extension>(table, directoriesFirst); break;
    case SortKey::size: SortBy<SortKey::size>(table, directoriesFirst); break;
    case SortKey::dateTime: SortBy<SortKey::dateTime>(table, directoriesFirst); break;
    case SortKey::name: SortBy<SortKey::name>(table, directoriesFirst); break;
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

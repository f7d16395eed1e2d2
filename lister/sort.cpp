#include "lister/sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "common/small_copy.h"

namespace luma::lister {

namespace {

// An entry as the sort sees it: the order's key as a few whole numbers,
// compared word by word, so that a comparison costs a few instructions.
// Byte texts compare byte-wise, unsigned, a prefix before the longer text:
// the bytes, padded with zeros, stand big-endian in front of the length.
template <std::size_t N> struct SortItem {
    std::array<std::uint64_t, N> key;
    const EntryRecord* record;
};

template <std::size_t N> bool Less(const SortItem<N>& a, const SortItem<N>& b) {
    for (std::size_t k = 0; k + 1 < N; ++k)
        if (a.key[k] != b.key[k]) return a.key[k] < b.key[k];
    return a.key[N - 1] < b.key[N - 1];
}

std::uint64_t BigEndian(const unsigned char* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, 8);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
}

// The name (at most 12 bytes) in two words: bytes 0-7, then bytes 8-11,
// zeros and the length.
struct NameWords {
    std::uint64_t high;
    std::uint64_t low;
};
NameWords NameKey(std::string_view name) {
    static_assert(ENTRY_NAME_MAX <= 12, "the name key holds 12 bytes");
    // A record's name is never longer (EntryArena cuts it); saying so keeps
    // the copy to its short moves.
    const std::size_t length = std::min(name.size(), ENTRY_NAME_MAX);
    unsigned char bytes[16] = {};
    CopySmall(bytes, name.data(), length);
    bytes[15] = static_cast<unsigned char>(length);
    return {BigEndian(bytes), BigEndian(bytes + 8)};
}

std::uint64_t ExtensionKey(std::string_view extension) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 3; ++i)
        key = key << 8 | (i < extension.size() ? static_cast<unsigned char>(extension[i]) : 0u);
    return key << 8 | extension.size();
}
// Signed numbers in the order of unsigned ones.
std::uint64_t SizeKey(std::int64_t size) {
    return static_cast<std::uint64_t>(size) ^ (std::uint64_t{1} << 63);
}
// Packed dates compare unsigned: from 2044 on the year sets the top bit.
std::uint64_t DateKey(std::uint32_t dateTime) {
    return dateTime;
}

// The four orders. With directoriesFirst a directory beats a file, two
// directories go by name (by date alone in date order), two files by the
// order's key, then by name; without it the order's key alone decides.
// Directories-first puts a flag (0 for a directory) in front of the key, and
// leaves out what two directories do not compare.
template <SortKey Order, bool DirectoriesFirst> auto MakeItem(const EntryRecord& e) {
    const NameWords name = NameKey(e.Name());
    const std::uint64_t file = e.IsDirectory() ? 0 : 1;
    if constexpr (Order == SortKey::name && !DirectoriesFirst) {
        return SortItem<2>{{name.high, name.low}, &e};
    } else if constexpr (Order == SortKey::name) {
        // The flag takes the first byte; the name's bytes 0-11 follow, then
        // two zero bytes and the length (names are at most 12 bytes).
        const std::uint64_t high = file << 56 | name.high >> 8;
        const std::uint64_t low =
            name.high << 56 | ((name.low >> 8) & 0x00FFFFFFFF000000) | (name.low & 0xFF);
        return SortItem<2>{{high, low}, &e};
    } else if constexpr (!DirectoriesFirst) {
        if constexpr (Order == SortKey::extension)
            return SortItem<1>{{ExtensionKey(SortExtension(e.Name()))}, &e};
        else if constexpr (Order == SortKey::size)
            return SortItem<1>{{SizeKey(e.size)}, &e};
        else
            return SortItem<1>{{DateKey(e.dateTime)}, &e};
    } else if constexpr (Order == SortKey::extension) {
        const std::uint64_t first =
            file == 0 ? 0 : file << 32 | ExtensionKey(SortExtension(e.Name()));
        return SortItem<3>{{first, name.high, name.low}, &e};
    } else if constexpr (Order == SortKey::size) {
        return SortItem<4>{{file, file == 0 ? 0 : SizeKey(e.size), name.high, name.low}, &e};
    } else {
        const std::uint64_t first = file << 32 | DateKey(e.dateTime);
        if (file == 0) return SortItem<3>{{first, 0, 0}, &e};
        return SortItem<3>{{first, name.high, name.low}, &e};
    }
}

template <SortKey Order, bool DirectoriesFirst>
using ItemFor = decltype(MakeItem<Order, DirectoriesFirst>(std::declval<const EntryRecord&>()));

// The pivot is the item (the record), not its position.
template <typename Item>
void PartitionExchange(Item* e, std::ptrdiff_t left, std::ptrdiff_t right) {
    std::ptrdiff_t i = left;
    std::ptrdiff_t j = right;
    const Item pivot = e[(left + right) / 2];
    do {
        while (i < right && Less(e[i], pivot)) ++i;
        while (j > left && Less(pivot, e[j])) --j;
        if (i <= j) {
            std::swap(e[i], e[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (left < j) PartitionExchange(e, left, j);
    if (i < right) PartitionExchange(e, i, right);
}

template <std::size_t N> bool SameKey(const SortItem<N>& a, const SortItem<N>& b) {
    return a.key == b.key;
}

// Sorts the items with the library's sort; false when two of them turn
// out to have the same key (the items are then in some order, not
// necessarily the partition-exchange sort's).
template <std::size_t N> bool SortDistinct(SortItem<N>* e, std::size_t n) {
    std::sort(e, e + n, [](const SortItem<N>& a, const SortItem<N>& b) { return Less(a, b); });
    for (std::size_t i = 1; i < n; ++i)
        if (SameKey(e[i - 1], e[i])) return false;
    return true;
}

// Whether every key of the order holds the whole name, so that two entries
// (whose names differ) never compare equal.
template <SortKey Order, bool DirectoriesFirst> constexpr bool KeysHoldTheName() {
    return Order == SortKey::name || (DirectoriesFirst && Order != SortKey::dateTime);
}

// Room for n items of a trivial type; nullptr when memory runs out.
template <typename T> struct FreeBuffer {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> std::unique_ptr<T[], FreeBuffer<T>> AllocateBuffer(std::size_t n) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (n > PTRDIFF_MAX / sizeof(T)) return nullptr;
    return std::unique_ptr<T[], FreeBuffer<T>>(
        static_cast<T*>(std::malloc(std::max<std::size_t>(n, 1) * sizeof(T))));
}

template <SortKey Order, bool DirectoriesFirst> bool SortBy(EntryTable& table) {
    using Item = ItemFor<Order, DirectoriesFirst>;
    const std::size_t n = table.entryCount;
    const auto items = AllocateBuffer<Item>(n);
    if (items == nullptr) return false;
    const auto makeItems = [&] {
        for (std::size_t k = 0; k < n; ++k) items[k] = MakeItem<Order, DirectoriesFirst>(table[k]);
    };
    makeItems();
    // With no two keys equal the sorted order is the one any sort gives, so
    // the library's sort (a third faster on 100,000 names) stands in for the
    // partition-exchange sort; should two keys be equal after all (two
    // records of one name), the partition-exchange sort decides, as it
    // always does where keys repeat.
    bool sorted = false;
    if constexpr (KeysHoldTheName<Order, DirectoriesFirst>()) {
        sorted = SortDistinct(items.get(), n);
        if (!sorted) makeItems();
    }
    if (!sorted) PartitionExchange(items.get(), 0, static_cast<std::ptrdiff_t>(n) - 1);
    for (std::size_t k = 0; k < n; ++k) table.entries[k] = items[k].record;
    return true;
}

template <SortKey Order> bool SortBy(EntryTable& table, bool directoriesFirst) {
    return directoriesFirst ? SortBy<Order, true>(table) : SortBy<Order, false>(table);
}

// The lower case of a letter of Latin-1, Latin Extended-A, Greek or
// Cyrillic (all of them two bytes in UTF-8, as their lower case is); any
// other character as it is.
char32_t FoldedLetter(char32_t c) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    // Pairs of capital and small: even and odd, then odd and even.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c + (c & 1);
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

constexpr std::uint64_t BYTE_ONES = 0x0101010101010101;

bool AllAscii(std::uint64_t word) {
    return (word & 0x80 * BYTE_ONES) == 0;
}

// Eight ASCII bytes in lower case in one step: 0x80 marks each capital,
// whose 0x20 bit is then set.
std::uint64_t FoldedAscii(std::uint64_t word) {
    const std::uint64_t capitals = (word + (0x80 - 'A') * BYTE_ONES) &
                                   ~(word + (0x80 - 'Z' - 1) * BYTE_ONES) & 0x80 * BYTE_ONES;
    return word | capitals >> 2;
}

// The first `length` bytes of a text with its letters in lower case (ASCII
// and the two-byte letters of FoldedLetter), into out: as many bytes, each
// folded character as long as it was, every other byte as it is.
void FoldInto(std::string_view text, std::size_t length, unsigned char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < length; ++i) {
        if (i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            if (AllAscii(word)) {
                word = FoldedAscii(word);
                std::memcpy(out + i, &word, 8);
                i += 7;
                continue;
            }
        }
        const unsigned char b = in[i];
        if (b >= 'A' && b <= 'Z') {
            out[i] = static_cast<unsigned char>(b - 'A' + 'a');
        } else if (b >= 0xC3 && b <= 0xD3 && i + 1 < text.size() && (in[i + 1] & 0xC0) == 0x80) {
            const char32_t folded = FoldedLetter(char32_t{b & 0x1Fu} << 6 | (in[i + 1] & 0x3Fu));
            out[i] = static_cast<unsigned char>(0xC0 | (folded >> 6));
            if (i + 1 < length) out[i + 1] = static_cast<unsigned char>(0x80 | (folded & 0x3F));
            ++i;
        } else {
            out[i] = b;
        }
    }
}

// The first eight bytes of a text as one number that compares as the bytes
// do (zeros after a shorter text).
std::uint64_t PrefixKey(std::string_view text) {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), 8));
    return BigEndian(bytes);
}

// Byte-wise, unsigned, a prefix before the longer text.
int CompareBytes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (const int bytes = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n); bytes != 0) return bytes;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// An entry as the host-name orders see it where its first eight bytes do
// not decide, in a few words: the directory flag, its host name folded
// (FoldInto, made once for the sort of its run) and the
// first text's start (the name's, or in extension order a file's
// extension's), its place in the table before.
struct HostNameItem {
    std::uint64_t prefix; // eight bytes of the first text, where the sort has got to
    const EntryRecord* record;
    const char* folded;
    std::uint32_t position;
    std::uint8_t length; // of the host name
    std::uint8_t file;   // 1 for a file that goes after the directories
    bool byExtension;    // the first text is the extension, then the name
    std::uint8_t extensionStart;
};

std::string_view FoldedName(const HostNameItem& item) {
    return {item.folded, item.length};
}
std::string_view FirstText(const HostNameItem& item) {
    return FoldedName(item).substr(item.byExtension ? item.extensionStart : 0);
}

// Entries whose first texts are the same: in extension order with
// directories first the name; in name order the 8.3 name (the order of the
// other layouts); last the place before, so that the sort keeps the order
// of equal entries.
bool HostNameTieLess(const HostNameItem& a, const HostNameItem& b, SortKey key,
                     bool directoriesFirst) {
    if (const int first = CompareBytes(FirstText(a), FirstText(b)); first != 0) return first < 0;
    if (key == SortKey::extension && directoriesFirst && a.byExtension && b.byExtension) {
        if (const int name = CompareBytes(FoldedName(a), FoldedName(b)); name != 0) return name < 0;
    }
    if (key == SortKey::name) {
        const NameWords x = NameKey(a.record->Name());
        const NameWords y = NameKey(b.record->Name());
        if (x.high != y.high) return x.high < y.high;
        if (x.low != y.low) return x.low < y.low;
    }
    return a.position < b.position;
}

// How many bytes from `from` on every item's first text has in common with
// the first item's, eight a step.
std::size_t CommonStart(const HostNameItem* first, const HostNameItem* last, std::size_t from) {
    const std::string_view model = FirstText(*first);
    std::size_t common = model.size() - std::min(from, model.size());
    for (const HostNameItem* item = first + 1; item != last && common > 0; ++item) {
        const std::string_view text = FirstText(*item);
        const std::size_t n = std::min(common, text.size() - std::min(from, text.size()));
        std::size_t same = 0;
        while (same + 8 <= n) {
            std::uint64_t x;
            std::uint64_t y;
            std::memcpy(&x, model.data() + from + same, 8);
            std::memcpy(&y, text.data() + from + same, 8);
            if (x != y) break;
            same += 8;
        }
        while (same < n && model[from + same] == text[from + same]) ++same;
        common = same;
    }
    return common;
}

// Sorts items that share their flag and the first `depth` bytes of their
// first text by the eight bytes after those; each run that shares these
// too is then sorted by the eight after the bytes its texts all share:
// names of one pattern, alike for dozens of bytes, are not compared from
// their start again and again. Items whose first texts are the same go by
// the ties' order.
void SortHostNamesFrom(HostNameItem* first, HostNameItem* last, std::size_t depth, SortKey key,
                       bool directoriesFirst) {
    for (HostNameItem* item = first; item != last; ++item) {
        const std::string_view text = FirstText(*item);
        item->prefix = PrefixKey(text.substr(std::min(depth, text.size())));
    }
    std::sort(first, last, [](const HostNameItem& a, const HostNameItem& b) {
        return a.file != b.file ? a.file < b.file : a.prefix < b.prefix;
    });
    constexpr std::size_t STEP = sizeof(HostNameItem::prefix);
    for (HostNameItem* run = first; run != last;) {
        HostNameItem* end = run + 1;
        bool goesOn = FirstText(*run).size() > depth + STEP;
        for (; end != last && end->file == run->file && end->prefix == run->prefix; ++end)
            goesOn = goesOn || FirstText(*end).size() > depth + STEP;
        if (end - run > 1) {
            // Bytes alike up to here, zeros after a text's end: either some
            // text goes on beyond these eight bytes, or all are the same.
            if (goesOn) {
                const std::size_t from = depth + STEP;
                SortHostNamesFrom(run, end, from + CommonStart(run, end, from), key,
                                  directoriesFirst);
            } else {
                std::sort(run, end, [=](const HostNameItem& a, const HostNameItem& b) {
                    return HostNameTieLess(a, b, key, directoriesFirst);
                });
            }
        }
        run = end;
    }
}

// Whether an entry's host name is compared by its extension first: every
// file in extension order, and every directory there too unless directories
// go first (they go by name then).
bool ByExtension(SortKey key, bool directoriesFirst, bool directory) {
    return key == SortKey::extension && !(directoriesFirst && directory);
}

// The text an entry is sorted by first: its host name, or its extension.
std::string_view FirstTextOf(std::string_view hostName, bool byExtension) {
    return byExtension ? HostNameExtension(hostName) : hostName;
}

// The first eight bytes of a text folded as FoldInto folds it (a character
// that straddles the eighth byte folded as a whole), as one number that
// compares as those bytes do, zeros after a shorter text.
std::uint64_t FoldedPrefix(std::string_view text) {
    unsigned char bytes[8] = {};
    const std::size_t n = std::min<std::size_t>(text.size(), 8);
    CopySmall(bytes, text.data(), n);
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    if (AllAscii(word)) {
        word = FoldedAscii(word);
        std::memcpy(bytes, &word, 8);
    } else {
        FoldInto(text, n, bytes);
    }
    return BigEndian(bytes);
}

// An entry as the host-name sort first sees it: its first text's folded
// prefix, and its place in the table before.
struct PrefixItem {
    std::uint64_t prefix;
    std::uint32_t position;
};

HostNameItem MakeHostNameItem(const EntryRecord& e, std::uint32_t position, const char* folded,
                              SortKey key, bool directoriesFirst) {
    const std::string_view host = e.HostName();
    const bool byExtension = ByExtension(key, directoriesFirst, e.IsDirectory());
    return {
        0,
        &e,
        folded,
        position,
        static_cast<std::uint8_t>(host.size()),
        static_cast<std::uint8_t>(directoriesFirst && !e.IsDirectory() ? 1 : 0),
        byExtension,
        static_cast<std::uint8_t>(byExtension ? host.size() - HostNameExtension(host).size() : 0)};
}

// Puts each run of equal prefixes in order by the rest of its texts and
// then the ties' order, its names folded whole for that: items sorted by
// their prefixes in two parts, the directories before `directories` and the
// files from there on. The room for that (for every item and all `hostBytes`
// bytes of host names at most) is taken when the first run turns up. False
// when there is no memory for that; the items are then in some order.
bool OrderAlikePrefixes(PrefixItem* items, std::size_t directories, std::size_t n,
                        const EntryRecord* const* records, std::size_t hostBytes, SortKey key,
                        bool directoriesFirst) {
    std::unique_ptr<HostNameItem[], FreeBuffer<HostNameItem>> alike;
    std::unique_ptr<unsigned char[], FreeBuffer<unsigned char>> folded;
    for (std::size_t start = 0; start < n;) {
        const std::size_t partEnd = start < directories ? directories : n;
        const std::uint64_t prefix = items[start].prefix;
        std::size_t end = start + 1;
        while (end < partEnd && items[end].prefix == prefix) ++end;
        if (end - start > 1) {
            if (alike == nullptr) {
                alike = AllocateBuffer<HostNameItem>(n);
                folded = AllocateBuffer<unsigned char>(hostBytes);
                if (alike == nullptr || folded == nullptr) return false;
            }
            std::size_t at = 0;
            for (std::size_t k = start; k < end; ++k) {
                const EntryRecord& e = *records[items[k].position];
                const std::string_view host = e.HostName();
                unsigned char* out = folded.get() + at;
                FoldInto(host, host.size(), out);
                at += host.size();
                alike[k - start] =
                    MakeHostNameItem(e, items[k].position, reinterpret_cast<const char*>(out), key,
                                     directoriesFirst);
            }
            // The prefixes, the first eight bytes, are alike already, and
            // names of one pattern share more.
            constexpr std::size_t PREFIX = sizeof(PrefixItem::prefix);
            HostNameItem* first = alike.get();
            HostNameItem* last = first + (end - start);
            SortHostNamesFrom(first, last, PREFIX + CommonStart(first, last, PREFIX), key,
                              directoriesFirst);
            for (std::size_t k = start; k < end; ++k) items[k].position = alike[k - start].position;
        }
        start = end;
    }
    return true;
}

} // namespace

std::string_view HostNameExtension(std::string_view hostName) {
    const std::size_t dot = hostName.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : hostName.substr(dot + 1);
}

bool SortByHostNames(EntryTable& table, SortKey key, bool directoriesFirst) {
    if (key != SortKey::name && key != SortKey::extension) return true;
    const std::size_t n = table.entryCount;
    const auto items = AllocateBuffer<PrefixItem>(n);
    const auto before = AllocateBuffer<const EntryRecord*>(n);
    if (items == nullptr || before == nullptr) return false;
    std::copy_n(table.entries.Data(), n, before.get());
    // Directories before files, each in the order they had, so that each
    // part is sorted by its prefixes alone.
    std::size_t directories = 0;
    std::size_t hostBytes = 0;
    for (std::size_t k = 0; k < n; ++k) {
        directories += directoriesFirst && before[k]->IsDirectory() ? 1 : 0;
        hostBytes += before[k]->HostName().size();
    }
    std::size_t nextDirectory = 0;
    std::size_t nextFile = directories;
    for (std::size_t k = 0; k < n; ++k) {
        const EntryRecord& e = *before[k];
        const bool directory = directoriesFirst && e.IsDirectory();
        items[directory ? nextDirectory++ : nextFile++] = {
            FoldedPrefix(FirstTextOf(e.HostName(), ByExtension(key, directoriesFirst, directory))),
            static_cast<std::uint32_t>(k)};
    }
    const auto byPrefix = [](const PrefixItem& a, const PrefixItem& b) {
        return a.prefix < b.prefix;
    };
    std::sort(items.get(), items.get() + directories, byPrefix);
    std::sort(items.get() + directories, items.get() + n, byPrefix);
    if (!OrderAlikePrefixes(items.get(), directories, n, before.get(), hostBytes, key,
                            directoriesFirst))
        return false;
    for (std::size_t k = 0; k < n; ++k) table.entries[k] = before[items[k].position];
    return true;
}

std::string_view SortExtension(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    return name.substr(dot + 1, 3);
}

bool SortListing(EntryTable& table, const RunOptions& options, bool directoriesFirst) {
    if (options.noSort) return true;
    // The host-name order by name breaks its ties by 8.3 name itself; any
    // other order of the long-name view keeps the ties of the plain one.
    if (options.longNames && options.sortKey == SortKey::name)
        return SortByHostNames(table, options.sortKey, directoriesFirst);
    return SortEntries(table, options.sortKey, directoriesFirst) &&
           (!options.longNames || SortByHostNames(table, options.sortKey, directoriesFirst));
}

bool SortEntries(EntryTable& table, SortKey key, bool directoriesFirst) {
    if (table.entryCount == 0) return true;
    // The order is chosen once, not at every comparison.
    switch (key) {
    case SortKey::extension: return SortBy<SortKey::extension>(table, directoriesFirst);
    case SortKey::size: return SortBy<SortKey::size>(table, directoriesFirst);
    case SortKey::dateTime: return SortBy<SortKey::dateTime>(table, directoriesFirst);
    case SortKey::name: break;
    }
    return SortBy<SortKey::name>(table, directoriesFirst);
}

bool ArrangeDownColumns(EntryTable& table, int columns) {
    if (columns <= 0) return true;
    const std::size_t n = table.entryCount;
    const auto c = static_cast<std::size_t>(columns);
    const auto copy = AllocateBuffer<const EntryRecord*>(n);
    if (copy == nullptr) return false;
    std::copy_n(table.entries.Data(), n, copy.get());
    const std::size_t rows = n / c;
    const std::size_t extra = n % c;
    std::size_t next = 0;
    for (std::size_t k = 0; k < c; ++k) {
        const std::size_t height = rows + (k < extra ? 1 : 0);
        for (std::size_t r = 0; r < height; ++r) table.entries[k + r * c] = copy[next++];
    }
    return true;
}

} // namespace luma::lister

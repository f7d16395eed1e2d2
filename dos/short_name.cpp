#include "dos/short_name.h"

#include <algorithm>
#include <array>

#include "dos/cp437.h"

namespace luma::dos {

namespace {

constexpr std::string_view PUNCTUATION = "!#$%&'()-@^_`{}~";
constexpr std::size_t ALIAS_BASE = 6;
constexpr std::size_t BASE_WIDTH = 8;
constexpr std::size_t EXTENSION_WIDTH = 3;

constexpr std::array<bool, 256> SHORT_NAME_CHARS = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
        t[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c >= 0x80 || PUNCTUATION.find(static_cast<char>(c)) != std::string_view::npos;
    }
    return t;
}();

// Open addressing over the indices of names kept by the caller: a slot holds
// 1 + the index, 0 when free, and (for fewer than 2^24 names) the top eight
// bits of the name's hash above it, so that a lookup compares with the name
// itself (somewhere else in memory) almost only where it is the same name.
// Sized at creation for every name it will hold and never more than half
// full, so it does not grow.
class NameTable {
  public:
    explicit NameTable(std::size_t count)
        : indexBits_(count < TAGGED_LIMIT ? TAGGED_LIMIT - 1 : 0xFFFFFFFF) {
        std::size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
    }
    // A slot as a lookup found it.
    class Slot {
      public:
        Slot(std::uint32_t& value, std::uint32_t tag, std::uint32_t indexBits)
            : value_(value), tag_(tag), indexBits_(indexBits) {}
        bool Free() const { return value_ == 0; }
        // The index of the name held.
        std::size_t Holder() const { return (value_ & indexBits_) - 1; }
        // The slot holds the name at index from now on.
        void Hold(std::size_t index) { value_ = tag_ | static_cast<std::uint32_t>(index + 1); }

      private:
        std::uint32_t& value_;
        std::uint32_t tag_;
        std::uint32_t indexBits_;
    };
    // The slot of key: the one holding an equal name, else the free one
    // where it belongs.
    Slot Find(const ShortName& key, const ShortName* names) {
        const std::uint64_t hash = key.Hash();
        const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32) & ~indexBits_;
        std::size_t i = hash & mask_;
        for (;; i = (i + 1) & mask_) {
            const std::uint32_t held = slots_[i];
            if (held == 0 || ((held & ~indexBits_) == tag && names[(held & indexBits_) - 1] == key))
                break;
        }
        return {slots_[i], tag, indexBits_};
    }

    // Starts fetching the slot where key's search begins.
    void Prefetch(const ShortName& key) const { __builtin_prefetch(&slots_[key.Hash() & mask_]); }

  private:
    static constexpr std::uint32_t TAGGED_LIMIT = 1u << 24;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
    std::uint32_t indexBits_;
};

// What an alias is made of: base and extension, each cleaned.
struct AliasParts {
    char base[ALIAS_BASE];
    std::size_t baseSize = 0;
    char extension[EXTENSION_WIDTH];
    std::size_t extensionSize = 0;
};

char Clean(char c) {
    return SHORT_NAME_CHARS[static_cast<unsigned char>(c)] ? c : LOSSY_CHAR;
}

// Spaces dropped, then leading dots; the extension is the text after the
// last dot, every other dot dropped.
AliasParts AliasPartsOf(std::string_view cp437, bool program) {
    std::size_t start = 0;
    while (start < cp437.size() && (cp437[start] == ' ' || cp437[start] == '.')) ++start;
    std::size_t lastDot = cp437.rfind('.');
    if (lastDot != std::string_view::npos && lastDot < start) lastDot = std::string_view::npos;
    const std::size_t baseEnd = lastDot == std::string_view::npos ? cp437.size() : lastDot;
    AliasParts parts;
    for (std::size_t i = start; i < baseEnd && parts.baseSize < ALIAS_BASE; ++i) {
        char c = cp437[i];
        if (c == '.' || c == ' ') continue;
        parts.base[parts.baseSize++] = Clean(c);
    }
    if (parts.baseSize == 0) parts.base[parts.baseSize++] = LOSSY_CHAR; // only dots and spaces
    if (lastDot != std::string_view::npos) {
        for (std::size_t i = lastDot + 1; i < cp437.size() && parts.extensionSize < EXTENSION_WIDTH;
             ++i) {
            if (cp437[i] != ' ') parts.extension[parts.extensionSize++] = Clean(cp437[i]);
        }
    }
    if (parts.extensionSize == 0 && program) {
        parts.extension[0] = 'E', parts.extension[1] = 'X', parts.extension[2] = 'E';
        parts.extensionSize = 3;
    }
    return parts;
}

// The key that numbers aliases: base "." extension.
ShortName AliasKey(const AliasParts& parts) {
    char text[ALIAS_BASE + 1 + EXTENSION_WIDTH];
    std::size_t size = 0;
    for (std::size_t i = 0; i < parts.baseSize; ++i) text[size++] = parts.base[i];
    text[size++] = '.';
    for (std::size_t i = 0; i < parts.extensionSize; ++i) text[size++] = parts.extension[i];
    return ShortName({text, size});
}

// base cut so that base, "~" and the number fit in 8 characters.
ShortName Alias(const AliasParts& parts, unsigned number) {
    char digits[12];
    std::size_t digitCount = 0;
    do {
        digits[digitCount++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    const std::size_t tail = 1 + digitCount;
    const std::size_t keep = tail >= BASE_WIDTH ? 0 : std::min(parts.baseSize, BASE_WIDTH - tail);
    char text[32];
    std::size_t size = 0;
    for (std::size_t i = 0; i < keep; ++i) text[size++] = parts.base[i];
    text[size++] = '~';
    while (digitCount > 0) text[size++] = digits[--digitCount];
    if (parts.extensionSize > 0) {
        text[size++] = '.';
        for (std::size_t i = 0; i < parts.extensionSize; ++i) text[size++] = parts.extension[i];
    }
    return ShortName({text, size});
}

// The name a valid short name is shown by: itself, a program without an
// extension with ".EXE".
ShortName ValidName(std::string_view cp437, bool program) {
    ShortName name(cp437);
    if (program && cp437.find('.') == std::string_view::npos) {
        char text[BASE_WIDTH + 4];
        std::memcpy(text, cp437.data(), cp437.size());
        std::memcpy(text + cp437.size(), ".EXE", 4);
        name.Assign({text, cp437.size() + 4});
    }
    return name;
}

// Eight bytes of text from `at` on as one big-endian number, zeros past its end.
std::uint64_t WordAt(std::string_view text, std::size_t at) {
    unsigned char bytes[8] = {};
    if (at < text.size()) {
        const std::size_t n = std::min<std::size_t>(8, text.size() - at);
        std::memcpy(bytes, text.data() + at, n);
    }
    std::uint64_t word = 0;
    for (unsigned char b : bytes) word = word << 8 | b;
    return word;
}

struct ByHostName {
    std::uint64_t word; // the host name's bytes at the depth sorted on
    std::uint32_t index;
};

// Sorts items whose host names agree in their first `depth` bytes into byte
// order of the names (a name before every longer one it begins), equal names
// by index. Names sharing a long start (SOME LONG NAME 000123.TXT) are
// compared eight bytes at a time, each byte of that start read once per
// eight, instead of all of it again at every comparison.
void SortFrom(std::span<ByHostName> items, std::span<const ShortNameSource> sources,
              std::size_t depth) {
    for (ByHostName& item : items) item.word = WordAt(sources[item.index].hostName, depth);
    std::sort(items.begin(), items.end(), [](const ByHostName& a, const ByHostName& b) {
        return a.word != b.word ? a.word < b.word : a.index < b.index;
    });
    const std::size_t next = depth + 8;
    for (std::size_t first = 0; first < items.size();) {
        std::size_t last = first + 1;
        while (last < items.size() && items[last].word == items[first].word) ++last;
        if (last - first > 1) {
            // The names that end here are equal up to their length (zero bytes
            // of a longer name aside): shorter first, and all before the names
            // that go on, which they begin.
            const auto run = items.subspan(first, last - first);
            const auto goesOn = std::stable_partition(run.begin(), run.end(), [&](auto& item) {
                return sources[item.index].hostName.size() <= next;
            });
            std::stable_sort(run.begin(), goesOn, [&](const ByHostName& a, const ByHostName& b) {
                return sources[a.index].hostName.size() < sources[b.index].hostName.size();
            });
            SortFrom({goesOn, run.end()}, sources, next);
        }
        first = last;
    }
}

// indices into byte order of their host names, equal names by index.
void SortByHostName(std::vector<std::uint32_t>& indices, std::span<const ShortNameSource> sources) {
    std::vector<ByHostName> items(indices.size());
    for (std::size_t k = 0; k < indices.size(); ++k) items[k].index = indices[k];
    SortFrom(items, sources, 0);
    for (std::size_t k = 0; k < indices.size(); ++k) indices[k] = items[k].index;
}

} // namespace

std::uint64_t ShortName::Hash() const {
    std::uint64_t low;
    std::uint32_t high;
    std::memcpy(&low, text_, sizeof low);
    std::memcpy(&high, text_ + sizeof low, sizeof high);
    // Names differ in few bits (F0007919.EXE, F0015838.COM): mixed fully,
    // so that the table's low bits spread them.
    std::uint64_t h =
        low ^ ((static_cast<std::uint64_t>(high) << 8 | size_) * 0x9E3779B97F4A7C15ULL);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
}

char ShortNameInitial(std::string_view cp437) {
    // The alias base's first character, without making the rest of it:
    // the first past the leading blanks and dots (a dot among those ends
    // no base).
    const std::size_t start = cp437.find_first_not_of(" .");
    return start == std::string_view::npos ? LOSSY_CHAR : Clean(cp437[start]);
}

bool IsValidShortName(std::string_view cp437) {
    const std::size_t size = cp437.size();
    if (size == 0 || size > ShortName::CAPACITY) return false;
    std::size_t dot = size;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(cp437[i]);
        if (SHORT_NAME_CHARS[c]) continue;
        if (c != '.' || dot != size) return false;
        dot = i;
    }
    if (dot == size) return size <= BASE_WIDTH;
    const std::size_t extension = size - dot - 1;
    return dot >= 1 && dot <= BASE_WIDTH && extension >= 1 && extension <= EXTENSION_WIDTH;
}

bool HasOwnExtension(std::string_view hostName) {
    bool begun = false; // past the leading dots and spaces
    bool dot = false;
    bool after = false; // something after the last dot
    for (char c : hostName) {
        if (c == ' ') continue;
        if (c == '.') {
            if (begun) dot = true, after = false;
            continue;
        }
        begun = true;
        if (dot) after = true;
    }
    return dot && after;
}

void AssignShortNames(std::span<const ShortNameSource> sources, std::span<ShortName> names) {
    const std::size_t count = sources.size();
    NameTable taken(count);
    std::vector<std::uint32_t> unnamed;

    // Valid names first: of names that claim the same short name, the first
    // in byte order keeps it. Every valid name is made first, so that the
    // table's slot of a name a few entries ahead can be fetched from memory
    // while this one is looked up.
    for (std::size_t i = 0; i < count; ++i) {
        const ShortNameSource& s = sources[i];
        if (s.lossless && IsValidShortName(s.cp437)) {
            names[i] = ValidName(s.cp437, s.program);
        } else {
            names[i] = ShortName();
            unnamed.push_back(static_cast<std::uint32_t>(i));
        }
    }
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count && !names[i + AHEAD].Empty()) taken.Prefetch(names[i + AHEAD]);
        if (names[i].Empty()) continue;
        const ShortName name = names[i];
        NameTable::Slot slot = taken.Find(name, names.data());
        if (slot.Free()) {
            slot.Hold(i);
        } else if (const std::size_t holder = slot.Holder();
                   sources[i].hostName < sources[holder].hostName) {
            names[holder] = ShortName();
            unnamed.push_back(static_cast<std::uint32_t>(holder));
            slot.Hold(i);
        } else {
            names[i] = ShortName();
            unnamed.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (unnamed.empty()) return;

    // Aliases in byte order. The next number worth trying is kept for each
    // base and extension, so that a run of names sharing them is not probed
    // from 1 each time.
    SortByHostName(unnamed, sources);
    NameTable keyTable(unnamed.size());
    std::vector<ShortName> keys;
    std::vector<unsigned> nextNumber;
    keys.reserve(unnamed.size());
    nextNumber.reserve(unnamed.size());
    for (std::uint32_t i : unnamed) {
        AliasParts parts = AliasPartsOf(sources[i].cp437, sources[i].program);
        ShortName key = AliasKey(parts);
        NameTable::Slot keySlot = keyTable.Find(key, keys.data());
        if (keySlot.Free()) {
            keys.push_back(key);
            nextNumber.push_back(1);
            keySlot.Hold(keys.size() - 1);
        }
        unsigned& number = nextNumber[keySlot.Holder()];
        for (;; ++number) {
            ShortName alias = Alias(parts, number);
            NameTable::Slot slot = taken.Find(alias, names.data());
            if (slot.Free()) {
                names[i] = alias;
                slot.Hold(i);
                ++number;
                break;
            }
        }
    }
}

std::vector<std::string> AssignShortNames(const std::vector<ShortNameRequest>& entries) {
    std::vector<Cp437Text> converted;
    std::vector<ShortNameSource> sources;
    converted.reserve(entries.size());
    sources.reserve(entries.size());
    for (const ShortNameRequest& e : entries) {
        converted.push_back(Utf8ToCp437Upper(e.hostName, InvalidBytes::lossy));
        sources.push_back(
            {e.hostName, converted.back().text, converted.back().lossless, e.program});
    }
    std::vector<ShortName> names(entries.size());
    AssignShortNames(sources, names);
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const ShortName& n : names) result.emplace_back(n.View());
    return result;
}

} // namespace luma::dos

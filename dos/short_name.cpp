#include "dos/short_name.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <utility>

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
    // Room for count names; most: how many it may come to hold (Grow), which
    // decides whether the slots carry tags.
    explicit NameTable(std::size_t count, std::size_t most = 0)
        : indexBits_(std::max(count, most) < TAGGED_LIMIT ? TAGGED_LIMIT - 1 : 0xFFFFFFFF) {
        Reserve(count);
    }
    // Whether one more name than count would fill it beyond half.
    bool Full(std::size_t count) const { return 2 * (count + 1) > slots_.size(); }
    // Twice the room, the count names held so far placed anew (each
    // different from the others).
    void Grow(const ShortName* names, std::size_t count) {
        Reserve(slots_.size());
        for (std::size_t i = 0; i < count; ++i) Find(names[i], names).Hold(i);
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
    void Reserve(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
    }

    static constexpr std::uint32_t TAGGED_LIMIT = 1u << 24;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
    std::uint32_t indexBits_;
};

// What an alias is made of: base and extension, each cleaned.
struct AliasParts {
    char base[ALIAS_BASE] = {}; // unused bytes zero, so that parts compare whole
    std::uint8_t baseSize = 0;
    char extension[EXTENSION_WIDTH] = {};
    std::uint8_t extensionSize = 0;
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

bool SameParts(const AliasParts& a, const AliasParts& b) {
    return a.baseSize == b.baseSize && a.extensionSize == b.extensionSize &&
           std::memcmp(a.base, b.base, sizeof a.base) == 0 &&
           std::memcmp(a.extension, b.extension, sizeof a.extension) == 0;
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

// How many characters of the base an alias keeps beside "~" and a number of
// `digits` digits: so many that they fit in 8.
std::size_t AliasKeep(const AliasParts& parts, std::size_t digits) {
    const std::size_t tail = 1 + digits;
    return tail >= BASE_WIDTH ? 0 : std::min<std::size_t>(parts.baseSize, BASE_WIDTH - tail);
}

// base cut so that base, "~" and the number fit in 8 characters.
ShortName Alias(const AliasParts& parts, unsigned number) {
    char digits[12];
    std::size_t digitCount = 0;
    do {
        digits[digitCount++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    const std::size_t keep = AliasKeep(parts, digitCount);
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

unsigned DigitCount(unsigned number) {
    unsigned digits = 1;
    while (number >= 10) number /= 10, ++digits;
    return digits;
}

// The least number of digitCount digits (10 for 2).
std::uint64_t LeastOfDigits(unsigned digitCount) {
    std::uint64_t least = 1;
    for (unsigned d = 1; d < digitCount; ++d) least *= 10;
    return least;
}

// Aliases of different bases can be one name: LONGNAME.TXT and LONGNAMX.TXT
// both make LONGN~10.TXT. An alias's group is the alias with its number left
// out ("LONGN~.TXT"); two aliases are the same name exactly where their
// groups and their numbers are the same, since the number is the run of
// digits after the last "~" before the first dot.
ShortName AliasGroup(const AliasParts& parts, unsigned digitCount) {
    const ShortName first = Alias(parts, static_cast<unsigned>(LeastOfDigits(digitCount)));
    const std::string_view text = first.View();
    const std::size_t digitsAt = AliasKeep(parts, digitCount) + 1;
    char group[ShortName::CAPACITY];
    std::memcpy(group, text.data(), digitsAt);
    const std::size_t rest = text.size() - digitsAt - digitCount;
    std::memcpy(group + digitsAt, text.data() + digitsAt + digitCount, rest);
    return ShortName({group, digitsAt + rest});
}

// A valid name that reads as an alias (its base ends in "~" and a number
// written as aliases write them: no leading zero): its group and number.
bool ReadAsAlias(const ShortName& name, ShortName& group, unsigned& number) {
    const std::string_view text = name.View();
    const std::string_view base = text.substr(0, text.find('.'));
    const std::size_t tilde = base.rfind('~');
    if (tilde == std::string_view::npos) return false;
    const std::string_view digits = base.substr(tilde + 1);
    if (digits.empty() || digits.front() == '0') return false;
    number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    char text_[ShortName::CAPACITY];
    std::memcpy(text_, text.data(), tilde + 1);
    const std::size_t rest = text.size() - base.size();
    std::memcpy(text_ + tilde + 1, text.data() + base.size(), rest);
    group.Assign({text_, tilde + 1 + rest});
    return true;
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

bool HoldsTilde(std::string_view text) {
    bool tilde = false;
    for (char c : text) tilde |= c == '~';
    return tilde;
}

// Eight bytes of text from `at` on as one big-endian number, zeros past its end.
std::uint64_t WordAt(std::string_view text, std::size_t at) {
    if constexpr (std::endian::native == std::endian::little) {
        if (at + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, sizeof word);
            return __builtin_bswap64(word);
        }
    }
    unsigned char bytes[8] = {};
    if (at < text.size()) {
        const std::size_t n = std::min<std::size_t>(8, text.size() - at);
        std::memcpy(bytes, text.data() + at, n);
    }
    std::uint64_t word = 0;
    for (unsigned char b : bytes) word = word << 8 | b;
    return word;
}

// 12 bytes, not 16: a directory of 100,000 long names sorts two arrays of them.
struct ByHostName {
    std::uint32_t wordHigh, wordLow; // the host name's bytes at the depth sorted on
    std::uint32_t position;          // among the entries given aliases, in directory order
    std::uint64_t Word() const { return std::uint64_t{wordHigh} << 32 | wordLow; }
    void SetWord(std::uint64_t word) {
        wordHigh = static_cast<std::uint32_t>(word >> 32);
        wordLow = static_cast<std::uint32_t>(word);
    }
};

// The host names of the entries given aliases, by position.
struct UnnamedHostNames {
    std::span<const ShortNameSource> sources;
    std::span<const std::uint32_t> unnamed; // indices into sources
    std::string_view operator[](std::uint32_t position) const {
        return sources[unnamed[position]].hostName;
    }
};

// Radix passes over the bytes of the words that differ (a run of names of
// one stem differs in few). Its own function: its 8 KiB of counters are on
// the stack only where they are used, not below every small sort's calls
// (fresh stack pages are a page fault each).
void RadixSortWords(std::span<ByHostName> items, std::span<ByHostName> scratch) {
    const std::size_t count = items.size();
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const ByHostName& item : items) {
        const std::uint64_t word = item.Word();
        for (unsigned b = 0; b < 8; ++b) ++counts[b][word >> (8 * b) & 0xFF];
    }
    ByHostName* from = items.data();
    ByHostName* to = scratch.data();
    for (unsigned b = 0; b < 8; ++b) {
        std::array<std::uint32_t, 256>& bucket = counts[b];
        if (bucket[items[0].Word() >> (8 * b) & 0xFF] == count) continue; // one value: no move
        std::uint32_t start = 0;
        for (std::uint32_t& n : bucket) start += std::exchange(n, start);
        for (std::size_t k = 0; k < count; ++k)
            to[bucket[from[k].Word() >> (8 * b) & 0xFF]++] = from[k];
        std::swap(from, to);
    }
    if (from != items.data()) std::copy(from, from + count, items.data());
}

// items (in position order) into order of their words, equal words in
// position order: by radix, smaller sets by comparison.
void SortWords(std::span<ByHostName> items, std::span<ByHostName> scratch) {
    constexpr std::size_t RADIX_FROM = 256;
    if (items.size() >= RADIX_FROM) return RadixSortWords(items, scratch);
    std::sort(items.begin(), items.end(), [](const ByHostName& a, const ByHostName& b) {
        return a.Word() != b.Word() ? a.Word() < b.Word() : a.position < b.position;
    });
}

// Sorts items (in position order) whose host names agree in their first
// `depth` bytes into byte order of the names (a name before every longer one
// it begins), equal names by position. Names sharing a long start (SOME LONG
// NAME 000123.TXT) are compared eight bytes at a time, each byte of that
// start read once per eight, instead of all of it again at every comparison;
// a run of equal words stays in position order, so its next bytes are read
// in directory order.
void SortFrom(std::span<ByHostName> items, std::span<ByHostName> scratch,
              const UnnamedHostNames& names, std::size_t depth) {
    for (ByHostName& item : items) item.SetWord(WordAt(names[item.position], depth));
    SortWords(items, scratch);
    const std::size_t next = depth + 8;
    for (std::size_t first = 0; first < items.size();) {
        std::size_t last = first + 1;
        while (last < items.size() && items[last].Word() == items[first].Word()) ++last;
        if (last - first > 1) {
            // The names that end here are equal up to their length (zero bytes
            // of a longer name aside): shorter first, and all before the names
            // that go on, which they begin.
            const auto run = items.subspan(first, last - first);
            const auto runScratch = scratch.subspan(first, last - first);
            const auto ends = [&](const ByHostName& item) {
                return names[item.position].size() <= next;
            };
            std::size_t ending = 0;
            for (const ByHostName& item : run) ending += ends(item) ? 1 : 0;
            if (ending > 0) {
                std::size_t e = 0, g = ending;
                for (const ByHostName& item : run) runScratch[ends(item) ? e++ : g++] = item;
                std::copy(runScratch.begin(), runScratch.end(), run.begin());
                std::stable_sort(run.begin(), run.begin() + ending,
                                 [&](const ByHostName& a, const ByHostName& b) {
                                     return names[a.position].size() < names[b.position].size();
                                 });
            }
            SortFrom(run.subspan(ending), runScratch.subspan(ending), names, next);
        }
        first = last;
    }
}

// The aliases of one base and extension: the next number worth trying (all
// below it are taken), and the group of its numbers of the current count of
// digits.
struct AliasStem {
    AliasParts parts;
    unsigned next = 1;
    unsigned digitCount = 0; // that group is of; 0: none yet
    std::uint32_t group = 0;
};

// The groups of aliases met so far, each once.
class AliasGroups {
  public:
    explicit AliasGroups(std::size_t most) : table_(64, most) {}
    std::uint32_t Of(const ShortName& group) {
        if (table_.Full(groups_.size())) table_.Grow(groups_.data(), groups_.size());
        NameTable::Slot slot = table_.Find(group, groups_.data());
        if (slot.Free()) {
            groups_.push_back(group);
            slot.Hold(groups_.size() - 1);
        }
        return static_cast<std::uint32_t>(slot.Holder());
    }

  private:
    NameTable table_;
    std::vector<ShortName> groups_;
};

// The numbers taken in each group, 64 to a word: a directory of one stem
// takes a few thousand words, which stay in the processor's cache.
class TakenNumbers {
  public:
    explicit TakenNumbers(std::size_t expected) { Reserve(expected / 64); }
    // The bits of the numbers from number & ~63 on, to read and to set.
    std::uint64_t& Word(std::uint32_t group, unsigned number) {
        const std::uint64_t key = KeyOf(group, number);
        std::size_t i = Find(key);
        if (slots_[i].key == 0) {
            if (2 * (used_ + 1) > slots_.size()) {
                Reserve(slots_.size());
                i = Find(key);
            }
            slots_[i].key = key;
            ++used_;
        }
        return slots_[i].bits;
    }

  private:
    struct Slot {
        std::uint64_t key = 0; // 0: free
        std::uint64_t bits = 0;
    };
    static std::uint64_t KeyOf(std::uint32_t group, unsigned number) {
        return (std::uint64_t{group} << 26 | number >> 6) + 1;
    }
    std::size_t Find(std::uint64_t key) const {
        std::size_t i = (key * 0x9E3779B97F4A7C15ULL) >> shift_;
        while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & (slots_.size() - 1);
        return i;
    }
    // Room for at least `count` words, those held so far placed anew.
    void Reserve(std::size_t count) {
        std::size_t capacity = 64;
        unsigned bits = 6;
        while (capacity < 2 * count) capacity *= 2, ++bits;
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        shift_ = 64 - bits;
        for (const Slot& slot : old) {
            if (slot.key != 0) slots_[Find(slot.key)] = slot;
        }
    }

    std::vector<Slot> slots_;
    unsigned shift_ = 58;
    std::size_t used_ = 0;
};

// The first number from the stem's next one on whose alias is free, taken.
unsigned TakeFreeNumber(AliasStem& stem, AliasGroups& groups, TakenNumbers& taken) {
    std::uint64_t number = stem.next;
    for (;;) {
        const unsigned digitCount = DigitCount(static_cast<unsigned>(number));
        if (digitCount != stem.digitCount) {
            stem.group = groups.Of(AliasGroup(stem.parts, digitCount));
            stem.digitCount = digitCount;
        }
        const unsigned n = static_cast<unsigned>(number);
        std::uint64_t& word = taken.Word(stem.group, n);
        const std::uint64_t free = ~word & (~std::uint64_t{0} << (n & 63));
        if (free == 0) {
            number = (number | 63) + 1;
            continue;
        }
        const unsigned candidate = (n & ~63u) | static_cast<unsigned>(std::countr_zero(free));
        if (DigitCount(candidate) != digitCount) {
            number = LeastOfDigits(digitCount + 1); // the rest of this many digits are taken
            continue;
        }
        word |= std::uint64_t{1} << (candidate & 63);
        stem.next = candidate + 1;
        return candidate;
    }
}

// The aliases of the entries at `unnamed` (indices in ascending order), in
// byte order of their host names. `tilded`: the entries with valid names
// that hold a "~", which aliases must not take.
void AssignAliases(std::span<const ShortNameSource> sources, std::span<ShortName> names,
                   std::span<const std::uint32_t> unnamed, std::span<const std::uint32_t> tilded) {
    const std::size_t count = unnamed.size();
    // Each entry's stem, found in directory order (its name read where it lies).
    NameTable stemTable(std::min<std::size_t>(count, 1024), count);
    std::vector<ShortName> stemKeys;
    std::vector<AliasStem> stems;
    const std::unique_ptr<std::uint32_t[]> stemOf(new std::uint32_t[count]);
    for (std::size_t p = 0; p < count; ++p) {
        const ShortNameSource& s = sources[unnamed[p]];
        const AliasParts parts = AliasPartsOf(s.cp437, s.program);
        // Names of one stem often come one after another.
        if (p > 0 && SameParts(parts, stems[stemOf[p - 1]].parts)) {
            stemOf[p] = stemOf[p - 1];
            continue;
        }
        const ShortName key = AliasKey(parts);
        if (stemTable.Full(stemKeys.size())) stemTable.Grow(stemKeys.data(), stemKeys.size());
        NameTable::Slot slot = stemTable.Find(key, stemKeys.data());
        if (slot.Free()) {
            stemKeys.push_back(key);
            stems.push_back({parts});
            slot.Hold(stemKeys.size() - 1);
        }
        stemOf[p] = static_cast<std::uint32_t>(slot.Holder());
    }

    AliasGroups groups(count + tilded.size() + 10 * stems.size());
    TakenNumbers taken(count + tilded.size());
    for (std::uint32_t i : tilded) {
        ShortName group;
        unsigned number = 0;
        if (ReadAsAlias(ValidName(sources[i].cp437, sources[i].program), group, number))
            taken.Word(groups.Of(group), number) |= std::uint64_t{1} << (number & 63);
    }

    // Numbers in byte order of the host names, then the aliases in
    // directory order. Every element of these arrays is written before it is
    // read, so none is cleared first, and the sort's second array is let go
    // before the numbers take their room.
    std::unique_ptr<ByHostName[]> order(new ByHostName[count]);
    {
        const std::unique_ptr<ByHostName[]> scratch(new ByHostName[count]);
        for (std::size_t p = 0; p < count; ++p) order[p].position = static_cast<std::uint32_t>(p);
        SortFrom({order.get(), count}, {scratch.get(), count}, {sources, unnamed}, 0);
    }
    const std::unique_ptr<std::uint32_t[]> numbers(new std::uint32_t[count]);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t p = order[k].position;
        numbers[p] = TakeFreeNumber(stems[stemOf[p]], groups, taken);
    }
    order.reset();
    for (std::size_t p = 0; p < count; ++p)
        names[unnamed[p]] = Alias(stems[stemOf[p]].parts, numbers[p]);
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
    std::size_t validCount = 0;
    std::vector<std::uint32_t> tilded;  // valid names an alias could equal
    std::vector<std::uint32_t> unnamed; // the entries given aliases, in ascending order

    // Valid names first: of names that claim the same short name, the first
    // in byte order keeps it. Every valid name is made first, so that the
    // table's slot of a name a few entries ahead can be fetched from memory
    // while this one is looked up.
    for (std::size_t i = 0; i < count; ++i) {
        const ShortNameSource& s = sources[i];
        if (s.lossless && IsValidShortName(s.cp437)) {
            names[i] = ValidName(s.cp437, s.program);
            ++validCount;
            if (HoldsTilde(s.cp437)) tilded.push_back(static_cast<std::uint32_t>(i));
        } else {
            names[i] = ShortName();
            unnamed.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // Valid names that lost their name to a twin.
    std::vector<std::uint32_t> lost;
    if (validCount > 0) {
        NameTable taken(validCount);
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
                lost.push_back(static_cast<std::uint32_t>(holder));
                slot.Hold(i);
            } else {
                names[i] = ShortName();
                lost.push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    if (!lost.empty()) {
        std::sort(lost.begin(), lost.end());
        std::vector<std::uint32_t> all(unnamed.size() + lost.size());
        std::merge(unnamed.begin(), unnamed.end(), lost.begin(), lost.end(), all.begin());
        unnamed.swap(all);
    }
    if (!unnamed.empty()) AssignAliases(sources, names, unnamed, tilded);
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

#include "dos/short_name.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include "common/system.h"
#include "dos/cp437.h"
#include "dos/entry_status.h"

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
// 1 + the index, 0 when free. Sized at creation for the names it is meant
// to hold; should it fill beyond half all the same, it grows.
class NameTable {
  public:
    explicit NameTable(std::size_t count) { Size(count); }
    // The slot of key (hashed as hash): the one holding an equal name, else
    // the free one where it belongs.
    std::uint32_t& Find(const ShortName& key, std::uint64_t hash, const ShortName* names) {
        std::size_t i = hash & mask_;
        while (slots_[i] != 0 && !(names[slots_[i] - 1] == key)) i = (i + 1) & mask_;
        return slots_[i];
    }
    std::uint32_t& Find(const ShortName& key, const ShortName* names) {
        return Find(key, key.Hash(), names);
    }
    // A free slot that Find gave now holds names[index]; slots found before
    // may move.
    void Fill(std::uint32_t& slot, std::size_t index, const ShortName* names) {
        slot = static_cast<std::uint32_t>(index + 1);
        if (2 * ++filled_ > slots_.size()) Grow(names);
    }
    // Starts fetching the slot where the search of a name hashed as hash begins.
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }

  private:
    void Size(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
    }
    void Grow(const ShortName* names) {
        std::vector<std::uint32_t> held;
        held.reserve(filled_);
        for (const std::uint32_t slot : slots_)
            if (slot != 0) held.push_back(slot);
        Size(slots_.size());
        for (const std::uint32_t slot : held) {
            std::size_t i = names[slot - 1].Hash() & mask_;
            while (slots_[i] != 0) i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }

    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
    std::size_t filled_ = 0;
};

// The short names taken in a directory, in 1, 2 or 4 tables by the top
// bits of their hashes, so that threads can claim names in one table each.
class TakenNames {
  public:
    TakenNames(std::size_t count, std::size_t parts)
        : shift_(parts == 1   ? 64
                 : parts == 2 ? 63
                              : 62) {
        tables_.reserve(parts);
        for (std::size_t p = 0; p < parts; ++p) tables_.emplace_back(count / parts + 16);
    }
    std::size_t Part(std::uint64_t hash) const { return shift_ == 64 ? 0 : hash >> shift_; }
    NameTable& For(std::uint64_t hash) { return tables_[Part(hash)]; }

  private:
    std::vector<NameTable> tables_;
    unsigned shift_;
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

bool IsShortNameChar(unsigned char c) {
    return SHORT_NAME_CHARS[c];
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

namespace {

// Below this many entries the names are claimed on one thread.
constexpr std::size_t ENTRIES_BEFORE_HELPERS = 16384;
constexpr std::size_t MOST_CLAIMERS = 4;
constexpr std::size_t CLAIMER_STACK = 256 * 1024;

// The valid names of a directory made and claimed by up to four threads:
// first each makes the names of a range of the entries, then, once every
// range is made, each claims the names of one table of TakenNames. Which
// entry keeps a name depends on byte order alone, never on which thread
// saw which entry first, so the result is the one thread's. Work is claimed
// by whichever thread comes first: a helper that gets no turn in time
// leaves its share to the others, and the caller waits only for work being
// done.
struct Claims {
    Claims(std::span<const ShortNameSource> s, std::span<ShortName> n, std::size_t threads)
        : sources(s), names(n), hashes(s.size()), taken(s.size(), threads), parts(threads),
          unnamed(2 * threads) {}
    std::span<const ShortNameSource> sources;
    std::span<ShortName> names;
    std::vector<std::uint64_t> hashes; // of the valid names, written while they are made
    TakenNames taken;
    std::size_t parts;
    std::vector<std::vector<std::uint32_t>> unnamed; // of each piece of work
    std::atomic<std::size_t> next{0};                // pieces claimed
    std::atomic<std::size_t> made{0};                // ranges made
    std::atomic<std::size_t> done{0};                // pieces done
};

void MakeRange(Claims& c, std::size_t range) {
    const std::size_t count = c.sources.size();
    const std::size_t first = count * range / c.parts;
    const std::size_t last = count * (range + 1) / c.parts;
    std::vector<std::uint32_t>& unnamed = c.unnamed[range];
    for (std::size_t i = first; i < last; ++i) {
        const ShortNameSource& s = c.sources[i];
        if (s.lossless && IsValidShortName(s.cp437)) {
            c.names[i] = ValidName(s.cp437, s.program);
            c.hashes[i] = c.names[i].Hash();
        } else {
            c.names[i] = ShortName();
            c.hashes[i] = 0; // its table's claimer skips it
            unnamed.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

// Of names that claim the same short name, the first in byte order keeps it.
void ClaimPart(Claims& c, std::size_t part) {
    const std::size_t count = c.sources.size();
    std::vector<std::uint32_t>& unnamed = c.unnamed[c.parts + part];
    ShortName* names = c.names.data();
    // The slot of the name a few entries ahead is fetched meanwhile.
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count && c.taken.Part(c.hashes[i + AHEAD]) == part)
            c.taken.For(c.hashes[i + AHEAD]).Prefetch(c.hashes[i + AHEAD]);
        const std::uint64_t hash = c.hashes[i];
        if (c.taken.Part(hash) != part || names[i].empty()) continue;
        NameTable& table = c.taken.For(hash);
        std::uint32_t& slot = table.Find(names[i], hash, names);
        if (slot == 0) {
            table.Fill(slot, i, names);
        } else if (c.sources[i].hostName < c.sources[slot - 1].hostName) {
            names[slot - 1] = ShortName();
            unnamed.push_back(slot - 1);
            slot = static_cast<std::uint32_t>(i + 1);
        } else {
            names[i] = ShortName();
            unnamed.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

// Does pieces of work until none is left: the ranges to make, then the
// tables to claim in, each of these only once every range is made.
void ClaimWork(Claims& c) {
    for (;;) {
        const std::size_t piece = c.next.fetch_add(1);
        if (piece >= 2 * c.parts) return;
        if (piece < c.parts) {
            MakeRange(c, piece);
            if (c.made.fetch_add(1) + 1 == c.parts) c.made.notify_all();
        } else {
            for (std::size_t made = c.made.load(); made != c.parts; made = c.made.load())
                c.made.wait(made);
            ClaimPart(c, piece - c.parts);
        }
        if (c.done.fetch_add(1) + 1 == 2 * c.parts) c.done.notify_all();
    }
}

void* ClaimerMain(void* own) {
    const std::unique_ptr<std::shared_ptr<Claims>> shared(
        static_cast<std::shared_ptr<Claims>*>(own));
    ClaimWork(**shared);
    return nullptr;
}

} // namespace

void AssignShortNames(std::span<const ShortNameSource> sources, std::span<ShortName> names) {
    const std::size_t count = sources.size();
    std::size_t threads = 1;
    if (count >= ENTRIES_BEFORE_HELPERS) {
        const auto processors = static_cast<std::size_t>(ProcessorsAvailable());
        threads = processors >= 4 ? MOST_CLAIMERS : processors >= 2 ? 2 : 1;
    }
    const auto claims = std::make_shared<Claims>(sources, names, threads);
    for (std::size_t t = 1; t < threads; ++t) {
        auto own = std::make_unique<std::shared_ptr<Claims>>(claims);
        if (!sys::StartDetachedThread(ClaimerMain, own.get(), CLAIMER_STACK)) break;
        own.release(); // the helper's now
    }
    ClaimWork(*claims);
    for (std::size_t done = claims->done.load(); done != 2 * threads; done = claims->done.load())
        claims->done.wait(done);
    TakenNames& taken = claims->taken;
    std::vector<std::uint32_t> unnamed;
    for (const std::vector<std::uint32_t>& piece : claims->unnamed)
        unnamed.insert(unnamed.end(), piece.begin(), piece.end());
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
        std::uint32_t& keySlot = keyTable.Find(key, keys.data());
        std::size_t keyIndex = keySlot - 1;
        if (keySlot == 0) {
            keys.push_back(key);
            nextNumber.push_back(1);
            keyIndex = keys.size() - 1;
            keyTable.Fill(keySlot, keyIndex, keys.data());
        }
        unsigned& number = nextNumber[keyIndex];
        for (;; ++number) {
            ShortName alias = Alias(parts, number);
            const std::uint64_t hash = alias.Hash();
            NameTable& table = taken.For(hash);
            std::uint32_t& slot = table.Find(alias, hash, names.data());
            if (slot == 0) {
                names[i] = alias;
                table.Fill(slot, i, names.data());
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
        converted.push_back(Utf8ToCp437Upper(e.hostName, InvalidBytes::Lossy));
        sources.push_back(
            {e.hostName, converted.back().text, converted.back().lossless, e.program});
    }
    std::vector<ShortName> names(entries.size());
    AssignShortNames(sources, names);
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const ShortName& n : names) result.emplace_back(n.view());
    return result;
}

} // namespace luma::dos

/*
 * Checks the sorting and column layout of directory entries, and the arena and table that hold
 * them. Entries that compare equal change places during a sort, so the tests pin the exact final
 * order, ties included, and not just that the result is ordered. Expected orders come from
 * hand-written cases, from ReferenceSort on plain integer keys, and from PlainSort, which runs the
 * same partition steps on record pointers with the comparisons of PlainLess. Both sides of such a
 * check must start from the same input order, because that order decides where ties end up.
 */
#include "lister/sort.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "entry_fixture.h"

using namespace luma::lister;
using namespace luma::lister::testing;
using luma::lister::SortKey;

namespace {

// Built by appending: gcc 12 warns falsely on operator+ chains of strings.
std::string Numbered(const char* prefix, std::size_t n, const char* suffix = "") {
    std::string text(prefix);
    text += std::to_string(n);
    text += suffix;
    return text;
}

constexpr std::uint8_t DIR = ATTR_DIRECTORY;
// Without the trailing underscore the name would clash with the FILE type of the C standard
// library.
constexpr std::uint8_t FILE_ = ATTR_ARCHIVE;

} // namespace

// The pointers are read back only after the last record is made, so a record that moved or was
// overwritten while the arena grew would show up here.
TEST(EntryArena, RecordsHoldTheirFieldsAndNames) {
    EntryArena arena;
    std::vector<const EntryRecord*> records;
    // Far more records than one block holds, and more than the old fixed
    // limit of 64 blocks did.
    constexpr int COUNT = 200000;
    for (int i = 0; i < COUNT; ++i) {
        std::string name = Numbered("N", static_cast<std::size_t>(i), ".TXT");
        // All the fields derive from i, so mixed-up neighbours are noticed. The mask keeps the
        // attribute within one byte, and i * 3 ends at 599,997, well inside an int.
        records.push_back(
            arena.Create(static_cast<std::uint8_t>(i & 0x37), 1000u + i, i * 3, name));
        ASSERT_NE(records.back(), nullptr);
    }
    for (int i = 0; i < COUNT; ++i) {
        ASSERT_EQ(records[i]->Name(), Numbered("N", static_cast<std::size_t>(i), ".TXT"));
        ASSERT_EQ(records[i]->attribute, i & 0x37);
        ASSERT_EQ(records[i]->dateTime, 1000u + i);
        ASSERT_EQ(records[i]->size, i * 3);
    }
    // A name of 15 characters is stored as its first 12: the excess is cut off and the record is
    // still made.
    EXPECT_EQ(arena.Create(0, 0, 0, "ABCDEFGH.IJKLMN")->Name(), "ABCDEFGH.IJK");
}

TEST(EntryTable, GrowsAndKeepsItsReferences) {
    EntryArena arena;
    EntryTable table;
    // Each size equals the record's index, so the loop below can tell a lost or misplaced pointer
    // after the table has grown.
    for (int i = 0; i < 50000; ++i) ASSERT_TRUE(table.Add(arena.Create(0, 0, i, "X")));
    ASSERT_EQ(table.entryCount, 50000u);
    for (std::size_t i = 0; i < table.entryCount; ++i)
        ASSERT_EQ(table[i].size, static_cast<std::int64_t>(i));
    // A size that cannot be had is refused, and what was held stays.
    EXPECT_FALSE(table.entries.Reserve(SIZE_MAX / sizeof(const EntryRecord*) + 1));
    // The count refused above is the smallest whose size in bytes overflows size_t: with 8-byte
    // pointers the product wraps to 0, so an unchecked request would seem to succeed.
    EXPECT_EQ(table[49999].size, 49999);
}

namespace {

// Whether a sorts before b: of two entries the sort exchanges them unless
// the first is less than the second, so that equal ones change places.
bool StaysFirst(const EntryRecord& a, const EntryRecord& b, SortKey key, bool directoriesFirst) {
    // The middle of positions 0 and 1 rounds down to 0, so the pivot is a. The upward scan stops
    // on a at once; the downward scan passes b only when a is less, and a is then exchanged with
    // itself. Otherwise a and b change places, even when they are equal.
    EntryTable pair;
    EXPECT_TRUE(pair.Add(&a) && pair.Add(&b));
    EXPECT_TRUE(SortEntries(pair, key, directoriesFirst));
    // Comparing addresses and not contents tells the two apart even when all their fields are the
    // same.
    return pair.entries[0] == &a;
}
bool SortedFirst(SortKey key, const EntrySpec& a, const EntrySpec& b, bool directoriesFirst) {
    const EntryFixture f({a, b});
    return StaysFirst(f.table[0], f.table[1], key, directoriesFirst);
}

} // namespace

TEST(Orders, EdgeCases) {
    struct Case {
        const char* what;
        SortKey key;
        bool directoriesFirst;
        EntrySpec a, b;
        bool aLess, bLess;
    } cases[] = {
        {"dir ZZZ before file with dirs first",
         SortKey::name,
         true,
         {"ZZZ", DIR},
         {"AAA.TXT"},
         true,
         false},
        {"file AAA.TXT before ZZZ without",
         SortKey::name,
         false,
         {"ZZZ", DIR},
         {"AAA.TXT"},
         false,
         true},
        {"dot before dot-dot", SortKey::name, false, {".", DIR}, {"..", DIR}, true, false},
        {"! before dot", SortKey::name, true, {"!X", DIR}, {".", DIR}, true, false},
        {"- before dot", SortKey::name, false, {"-A.TXT"}, {".", DIR}, true, false},
        {"$ before dot", SortKey::name, false, {"$"}, {".."}, true, false},
        {"A.TXT before AB.TXT", SortKey::name, false, {"A.TXT"}, {"AB.TXT"}, true, false},
        {"byte codes unsigned", SortKey::name, false, {"Z"}, {"\x80"}, true, false},
        {"prefix shorter", SortKey::name, false, {"AB"}, {"ABC"}, true, false},
        {"equal names not less", SortKey::name, false, {"AB"}, {"AB"}, false, false},
        {"dot-dot after no-extension", SortKey::extension, false, {"README"}, {".."}, true, false},
        {"dot-dot before A.BAT", SortKey::extension, false, {".."}, {"A.BAT"}, true, false},
        {"dot among no-extension", SortKey::extension, false, {"."}, {"README"}, false, false},
        {"extension only without dirs first",
         SortKey::extension,
         false,
         {"B.TXT"},
         {"A.TXT"},
         false,
         false},
        {"extension then name", SortKey::extension, true, {"B.TXT"}, {"A.TXT"}, false, true},
        {"extension: 3 characters after first dot",
         SortKey::extension,
         false,
         {"A.B.C"},
         {"Z.B"},
         false,
         true},
        {"two dirs by name in extension order",
         SortKey::extension,
         true,
         {"B.A", DIR},
         {"A.Z", DIR},
         false,
         true},
        {"size only", SortKey::size, false, {"B", FILE_, 5}, {"A", FILE_, 5}, false, false},
        {"size then name", SortKey::size, true, {"B", FILE_, 5}, {"A", FILE_, 5}, false, true},
        {"size wins over name", SortKey::size, true, {"B", FILE_, 4}, {"A", FILE_, 5}, true, false},
        {"sizes beyond 32 bits",
         SortKey::size,
         false,
         {"A", FILE_, 5000000000LL},
         {"B", FILE_, 4000000000LL},
         false,
         true},
        {"two dirs by name in size order",
         SortKey::size,
         true,
         {"B", DIR, 1},
         {"A", DIR, 9},
         false,
         true},
        {"dir before file in size order",
         SortKey::size,
         true,
         {"B", DIR, 9},
         {"A", FILE_, 1},
         true,
         false},
        {"two dirs by date only in date order",
         SortKey::dateTime,
         true,
         {"B", DIR, 0, Packed(1995, 7, 4, 10, 0)},
         {"A", DIR, 0, Packed(1995, 7, 4, 10, 0)},
         false,
         false},
        {"dirs by date in date order",
         SortKey::dateTime,
         true,
         {"A", DIR, 0, Packed(1995, 7, 4, 10, 1)},
         {"B", DIR, 0, Packed(1995, 7, 4, 10, 0)},
         false,
         true},
        {"equal dates then name",
         SortKey::dateTime,
         true,
         {"B", FILE_, 0, Packed(1995, 7, 4, 10, 0)},
         {"A", FILE_, 0, Packed(1995, 7, 4, 10, 0)},
         false,
         true},
        {"equal dates only",
         SortKey::dateTime,
         false,
         {"B", FILE_, 0, Packed(1995, 7, 4, 10, 0)},
         {"A", FILE_, 0, Packed(1995, 7, 4, 10, 0)},
         false,
         false},
        {"date chronological",
         SortKey::dateTime,
         false,
         {"A", FILE_, 0, Packed(2001, 1, 1, 0, 0)},
         {"B", FILE_, 0, Packed(1999, 12, 31, 23, 59)},
         false,
         true},
        // Years from 2044 set the top bit of the packed date: still later.
        {"date 2044 after 2043",
         SortKey::dateTime,
         false,
         {"A", FILE_, 0, Packed(2044, 1, 1, 0, 0)},
         {"B", FILE_, 0, Packed(2043, 12, 31, 23, 59)},
         false,
         true},
        {"date 2107 after 1980",
         SortKey::dateTime,
         true,
         {"A", FILE_, 0, Packed(2107, 12, 31, 23, 58)},
         {"B", FILE_, 0, Packed(1980, 1, 1, 0, 0)},
         false,
         true},
        {"directories by date 2044 after 2043",
         SortKey::dateTime,
         true,
         {"A", DIR, 0, Packed(2044, 1, 1, 0, 0)},
         {"B", DIR, 0, Packed(2043, 12, 31, 23, 59)},
         false,
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SortedFirst(c.key, c.a, c.b, c.directoriesFirst), c.aLess) << c.what;
        // The swapped run is needed because one run cannot tell "b is less" from "equal": both put
        // b first.
        EXPECT_EQ(SortedFirst(c.key, c.b, c.a, c.directoriesFirst), c.bLess) << c.what;
    }
}

TEST(SortEntries, NameOrderWithDirectoriesFirst) {
    EntryFixture f(
        {{"B.TXT"}, {"ZZZ", DIR}, {"..", DIR}, {"A.TXT"}, {".", DIR}, {"AB.TXT"}, {"SUB", DIR}});
    SortEntries(f.table, SortKey::name, true);
    EXPECT_EQ(f.Names(),
              (std::vector<std::string>{".", "..", "SUB", "ZZZ", "A.TXT", "AB.TXT", "B.TXT"}));
    // This sorts the table as the first sort left it. The dot entries still lead without the
    // directory rule, since the code of '.' is below that of the letters.
    SortEntries(f.table, SortKey::name, false);
    EXPECT_EQ(f.Names(),
              (std::vector<std::string>{".", "..", "A.TXT", "AB.TXT", "B.TXT", "SUB", "ZZZ"}));
}

// An empty table has no middle record to serve as pivot, and a single entry has nothing to be
// exchanged with; both must come back unchanged.
TEST(SortEntries, EmptyAndSingle) {
    EntryFixture none({});
    SortEntries(none.table, SortKey::name, true);
    EXPECT_EQ(none.table.entryCount, 0u);
    EntryFixture one({{"A"}});
    SortEntries(one.table, SortKey::size, false);
    EXPECT_EQ(one.Names(), std::vector<std::string>{"A"});
}

namespace {

// A straightforward rendering of the partition-exchange steps over plain keys,
// iterative with an explicit stack of ranges, to check the order of equal keys.
std::vector<int> ReferenceSort(std::vector<std::pair<int, int>> items) {
    // items: (key, id); only the key is compared.
    std::vector<std::pair<int, int>> ranges;
    // Ranges include both ends, hence the - 1. Empty input pushes nothing, so the pivot is never
    // read from an empty vector.
    if (!items.empty()) ranges.push_back({0, static_cast<int>(items.size()) - 1});
    while (!ranges.empty()) {
        // The binding is a copy, so l and r stay valid after the pop.
        auto [l, r] = ranges.back();
        ranges.pop_back();
        int i = l, j = r;
        // The key is copied out, so exchanges that move the pivot item cannot change what the
        // scans compare with.
        const int pivotKey = items[(l + r) / 2].first;
        while (i <= j) {
            while (items[i].first < pivotKey) i++;
            while (pivotKey < items[j].first) j--;
            // Items equal to the pivot stop both scans and are exchanged as well, which is what
            // reorders ties. When i equals j the item is exchanged with itself, but both indexes
            // must still move on or the loop would not end.
            if (i <= j) {
                std::swap(items[i], items[j]);
                i++;
                j--;
            }
        }
        // Here j is below i, so the two ranges do not overlap and the order in which they are
        // handled does not affect the result.
        if (i < r) ranges.push_back({i, r});
        if (l < j) ranges.push_back({l, j});
    }
    std::vector<int> ids;
    for (auto& item : items) ids.push_back(item.second);
    return ids;
}

} // namespace

// Files F0, F1, ... carrying the keys as sizes or as dates, sorted by that key
// alone (directories first off), against the reference.
static void ExpectReferenceOrder(const std::vector<int>& keys, SortKey key) {
    std::vector<std::string> names;
    // All names are made before any entry takes a c_str() pointer: growing the vector later would
    // move the strings and could leave those pointers dangling.
    for (std::size_t id = 0; id < keys.size(); ++id) names.push_back(Numbered("F", id));
    std::vector<EntrySpec> entries;
    std::vector<std::pair<int, int>> items;
    for (std::size_t id = 0; id < keys.size(); ++id) {
        const bool bySize = key == SortKey::size;
        // Only the field under test carries the key and the other is 0. Keys must not be negative,
        // since as dates they are cast to unsigned.
        entries.push_back({names[id].c_str(), FILE_, bySize ? keys[id] : 0,
                           bySize ? 0u : static_cast<std::uint32_t>(keys[id])});
        items.push_back({keys[id], static_cast<int>(id)});
    }
    EntryFixture f(entries);
    SortEntries(f.table, key, false);
    std::vector<std::string> expected;
    for (int id : ReferenceSort(items)) expected.push_back(names[static_cast<std::size_t>(id)]);
    EXPECT_EQ(f.Names(), expected);
}

// Five equal keys show the effect. The first pass turns 0 1 2 3 4 into 4 3 2 1 0; the ranges 0 to
// 1 and 3 to 4 are then exchanged once more, giving F3, F4, F2, F0, F1.
TEST(SortEntries, EqualKeysFollowThePartitionSteps) {
    const std::vector<std::vector<int>> inputs = {
        {1, 1, 1, 1, 1},
        {2, 1, 2, 1, 2, 1},
        {3, 3, 1, 1, 2, 2, 3, 1},
        {5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5},
        {7, 3, 7, 3, 1, 9, 3, 7, 1, 9, 3, 3, 7},
    };
    for (const auto& keys : inputs) ExpectReferenceOrder(keys, SortKey::size);
    // A larger pseudo-random input with many ties.
    std::vector<int> keys;
    // The fixed seed makes every run use the same keys, so a failure can be repeated.
    unsigned seed = 12345;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. Seven possible values over 400 items make ties plentiful.
        keys.push_back(static_cast<int>((seed >> 16) % 7));
    }
    ExpectReferenceOrder(keys, SortKey::dateTime);
}

TEST(SortEntries, PivotIsTheRecordNotThePosition) {
    // Worked by hand: the pivot is B (size 1); the first exchange moves D into
    // B's position, and a pivot re-read from there would give D, A, C, B.
    EntryFixture f({{"A", FILE_, 0}, {"B", FILE_, 1}, {"C", FILE_, 0}, {"D", FILE_, 0}});
    // B and D are exchanged, giving A, D, C, B. The scan from the left then passes C, because 0 is
    // below B's 1, and stops at B. What remains is A, D, C, all of size 0, and exchanging its ends
    // gives C, D, A.
    SortEntries(f.table, SortKey::size, false);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"C", "D", "A", "B"}));
    EntryFixture g(
        {{"A", FILE_, 2}, {"B", FILE_, 3}, {"C", FILE_, 1}, {"D", FILE_, 3}, {"E", FILE_, 2}});
    // The first pivot is C, which changes places with A: C, B, A, D, E. In the remaining four the
    // pivot is A, and exchanging B with E gives E, A, D, B. The last pair, D and B, ties on 3 and
    // is exchanged.
    SortEntries(g.table, SortKey::size, false);
    EXPECT_EQ(g.Names(), (std::vector<std::string>{"C", "E", "A", "B", "D"}));
}

namespace {

// The orders written the long way, on the texts themselves.
int Compare(std::string_view a, std::string_view b) {
    const int c = a.compare(b); // char_traits<char> compares as unsigned char
    // compare() promises only a sign, so the result is brought to -1, 0 or 1 like the other key
    // comparisons.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
bool PlainLess(SortKey key, const EntryRecord& a, const EntryRecord& b, bool directoriesFirst) {
    // A three-way result lets the code below tell a tie from "greater", which a plain less-than
    // could not.
    auto keyCompare = [key](const EntryRecord& x, const EntryRecord& y) {
        switch (key) {
        case SortKey::extension: return Compare(SortExtension(x.Name()), SortExtension(y.Name()));
        case SortKey::size: return x.size < y.size ? -1 : x.size > y.size ? 1 : 0;
        case SortKey::dateTime:
            return x.dateTime < y.dateTime ? -1 : x.dateTime > y.dateTime ? 1 : 0;
        case SortKey::name: break;
        }
        return Compare(x.Name(), y.Name());
    };
    if (!directoriesFirst) return keyCompare(a, b) < 0;
    // When just one of the two is a directory, it goes first whatever the key says.
    if (a.IsDirectory() != b.IsDirectory()) return a.IsDirectory();
    if (a.IsDirectory()) {
        // The date order leaves directories with equal dates tied. In the other orders their sizes
        // and extensions are ignored and only the names count.
        if (key == SortKey::dateTime) return keyCompare(a, b) < 0;
        return Compare(a.Name(), b.Name()) < 0;
    }
    // Files with equal keys fall back to the name, so only files of the same name can still tie.
    if (const int c = keyCompare(a, b); c != 0) return c < 0;
    return Compare(a.Name(), b.Name()) < 0;
}

// The partition-exchange steps over record pointers with that order.
void PlainSort(std::vector<const EntryRecord*>& e, std::ptrdiff_t left, std::ptrdiff_t right,
               SortKey key, bool directoriesFirst) {
    // The indexes are signed because j can end one below left, which is -1 when left is 0.
    std::ptrdiff_t i = left;
    std::ptrdiff_t j = right;
    // This holds the record and not its position, so exchanges do not change the pivot. It is read
    // before any range check, so the range must hold at least one record; the callers pass
    // non-empty tables and the recursion below tests its bounds first.
    const EntryRecord* pivot = e[static_cast<std::size_t>((left + right) / 2)];
    do {
        // The bounds keep both scans inside the range whatever the comparison answers.
        while (i < right &&
               PlainLess(key, *e[static_cast<std::size_t>(i)], *pivot, directoriesFirst))
            ++i;
        while (j > left &&
               PlainLess(key, *pivot, *e[static_cast<std::size_t>(j)], directoriesFirst))
            --j;
        if (i <= j) {
            std::swap(e[static_cast<std::size_t>(i)], e[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    // By now nothing up to j is greater than the pivot and nothing from i on is less. A record
    // left between them is already in its place.
    if (left < j) PlainSort(e, left, j, key, directoriesFirst);
    if (i < right) PlainSort(e, i, right, key, directoriesFirst);
}

// Every order of table, with and without directories first, is the one
// the partition-exchange steps give with the long-way comparisons.
void ExpectPlainOrders(const EntryTable& table, int round) {
    const std::size_t count = table.entryCount;
    for (SortKey key : {SortKey::name, SortKey::extension, SortKey::size, SortKey::dateTime}) {
        for (bool directoriesFirst : {false, true}) {
            EntryTable sorted;
            // Each combination starts from a fresh copy in the table's own order. Sorting the
            // previous result again would start the ties from a different arrangement than the
            // expected side.
            for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(sorted.Add(table.entries[i]));
            ASSERT_TRUE(SortEntries(sorted, key, directoriesFirst));
            std::vector<const EntryRecord*> expected(table.entries.Data(),
                                                     table.entries.Data() + count);
            // The right end is inclusive, so count must be at least 1.
            PlainSort(expected, 0, static_cast<std::ptrdiff_t>(count) - 1, key, directoriesFirst);
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(sorted.entries[i], expected[i])
                    << round << " key " << static_cast<int>(key) << " " << directoriesFirst
                    << " at " << i;
        }
    }
}

} // namespace

// Names that share prefixes, differ only in length or in bytes from 0x80 up
// (and even hold a zero byte), with few distinct sizes, dates and
// extensions, so that ties are everywhere: every order, with and without
// directories first, gives exactly the order of the long-way comparisons.
TEST(SortEntries, KeyedOrdersEqualTheTextComparisons) {
    // The explicit length 2 keeps the zero byte in the string; converting the bare literal would
    // stop before it.
    const std::string pieces[] = {
        "A",  "AB",   "ABC",  ".", "..",    "B.TXT",    "B.TX",         "B.T",
        "B.", "\x80", "\xFF", "Z", "A.B.C", "ABCDEFGH", "ABCDEFGH.EXE", std::string("A\0", 2),
        "_",  "~1",   "AA.A"};
    // 4,000,000,000 does not fit a signed 32-bit number, so a narrowed comparison would take it
    // for negative and put it before 0. The repeated 5 makes ties more frequent.
    const std::int64_t sizes[] = {0, 5, -3, 4000000000LL, 5};
    // 0x7FFFFFFF and 0x80000000 lie on either side of the top bit: compared as signed numbers they
    // would come out the wrong way round.
    const std::uint32_t dates[] = {0, 0x80000000u, 0x7FFFFFFFu, 0x12345678u, 0xFFFFFFFFu};
    unsigned seed = 777;
    // The seed is captured by reference, so each call advances one shared sequence; a draw is
    // between 0 and 65535.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    // The tables hold pointers into the arena, so it is declared outside the loop and outlives
    // each of them.
    EntryArena arena;
    for (int round = 0; round < 12; ++round) {
        EntryTable table;
        // Between 1 and 300 entries: never 0, which PlainSort could not take.
        const std::size_t count = 1 + next() % 300;
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = pieces[next() % std::size(pieces)];
            // Two pieces together can be longer than a record stores. Both sides of the later
            // comparison read the stored name, so a cut cannot make them disagree.
            if (next() % 3 == 0) name += pieces[next() % std::size(pieces)];
            const std::uint8_t attribute = next() % 4 == 0 ? ATTR_DIRECTORY : ATTR_ARCHIVE;
            table.Add(arena.Create(attribute, dates[next() % std::size(dates)],
                                   sizes[next() % std::size(sizes)], name));
        }
        ExpectPlainOrders(table, round);
        // With only two entries the outcome hangs on a single comparison, so a failure here points
        // to the comparison and not to the partition steps.
        for (SortKey key : {SortKey::name, SortKey::extension, SortKey::size, SortKey::dateTime}) {
            for (bool directoriesFirst : {false, true}) {
                // Each pair on its own agrees too.
                for (std::size_t i = 0; i + 1 < count; ++i)
                    ASSERT_EQ(StaysFirst(table[i], table[i + 1], key, directoriesFirst),
                              PlainLess(key, table[i], table[i + 1], directoriesFirst))
                        << table[i].Name() << " " << table[i + 1].Name();
            }
        }
    }
}

// 20,000 distinct names (prefixes of one another, bytes from 0x80 up, dots
// anywhere), few sizes and dates, in every order: the same order as the
// long-way comparisons; then with a few names twice, where the ties decide.
TEST(SortEntries, TwentyThousandNamesInTheOrderOfTheLongWay) {
    const char alphabet[] = "AB.Z09_~\x80\xE1\xFF";
    // The 1 taken off is the terminating zero of the literal, which leaves 11 characters to draw
    // from.
    const std::size_t letters = sizeof alphabet - 1;
    const std::int64_t sizes[] = {0, 1, 4000000000LL, 77};
    const std::uint32_t dates[] = {0, 0x80000000u, 0x12345678u};
    unsigned seed = 4242;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    std::vector<std::string> names;
    // The set only detects repeats; the vector keeps the names in the order drawn, so the input to
    // the sort is not already in order.
    std::set<std::string> seen;
    while (names.size() < 20000) {
        std::string name;
        const std::size_t length = 1 + next() % ENTRY_NAME_MAX;
        for (std::size_t k = 0; k < length; ++k) name += alphabet[next() % letters];
        // A repeated name is dropped and another drawn, so the loop ends with exactly 20,000
        // distinct names.
        if (seen.insert(name).second) names.push_back(name);
    }
    for (const bool twice : {false, true}) {
        // The second pass repeats 20 names spread over the list; the last index, 19 * 997 =
        // 18,943, is still within the 20,000. Until then no two entries share a name, so the name
        // order has no ties.
        if (twice)
            for (std::size_t k = 0; k < 20; ++k) names.push_back(names[k * 997]);
        EntryArena arena;
        EntryTable table;
        for (const std::string& name : names)
            table.Add(arena.Create(next() % 5 == 0 ? ATTR_DIRECTORY : ATTR_ARCHIVE,
                                   dates[next() % std::size(dates)],
                                   sizes[next() % std::size(sizes)], name));
        ExpectPlainOrders(table, twice);
    }
}

TEST(ArrangeDownColumns, Cases) {
    auto arrange = [](int n, int columns) {
        std::vector<std::string> names;
        // Each entry gets a one-letter name, so the order after arranging reads as a string. All
        // names are in place before the pointers to them are taken.
        for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('a' + i)));
        std::vector<EntrySpec> entries;
        for (auto& name : names) entries.push_back({name.c_str()});
        EntryFixture f(entries);
        ArrangeDownColumns(f.table, columns);
        std::string order;
        for (auto& name : f.Names()) order += name;
        return order;
    };
    // The columns hold abc, de and fg: what does not divide evenly goes to the first columns. Read
    // row by row that is adf, beg, c.
    EXPECT_EQ(arrange(7, 3), "adfbegc");
    // 10 in 4: columns abc, def, gh, ij.
    EXPECT_EQ(arrange(10, 4), "adgibehjcf");
    // With no more entries than columns there is a single row, and the order stays as it was.
    EXPECT_EQ(arrange(3, 4), "abc");
    EXPECT_EQ(arrange(6, 6), "abcdef");
    // Five in four columns make ab, c, d and e, so only the first column reaches the second row.
    EXPECT_EQ(arrange(5, 4), "acdeb");
    EXPECT_EQ(arrange(0, 4), "");
    EXPECT_EQ(arrange(4, 2), "acbd");
}

TEST(ArrangeDownColumns, TwoThousandInTwoColumnsPlacesEachOnce) {
    EntryArena arena;
    EntryTable table;
    // The names are all the same, so the size, equal to the starting position, identifies each
    // record.
    for (int i = 0; i < 2000; ++i) table.Add(arena.Create(0, 0, i, "X"));
    ArrangeDownColumns(table, 2);
    ASSERT_EQ(table.entryCount, 2000u);
    // Even slots are the left column and odd slots the right: row 3 has record 3 in slot 6 and
    // record 1003 in slot 7. The loop covers all 2000 slots with distinct expected sizes, so a
    // record lost or placed twice would fail.
    for (std::size_t row = 0; row < 1000; ++row) {
        EXPECT_EQ(table[row * 2].size, static_cast<std::int64_t>(row));
        EXPECT_EQ(table[row * 2 + 1].size, static_cast<std::int64_t>(1000 + row));
    }
}

// The long-name view's rows, order and redirect file, on the console's
// cells.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/utf8.h"
#include "console/console.h"
#include "dos/drives.h"
#include "dos/host_view.h"
#include "entry_fixture.h"
#include "lister/listing.h"
#include "lister/paging.h"
#include "lister/sort.h"
#include "screen_check.h"
#include "temp_dir.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::lister;
using namespace luma::lister::testing;

namespace {

// The colours of the fixture settings.
constexpr std::uint8_t N = 0x09, H2 = 0x0E, B = 0x01, DIR = 0x10, HID = 0x08, SYS = 0x05,
                       LEN = 0x04, DATE = 0x0A, TIME = 0x0D, ATTR = 0x0C, DEF = 0x07, EXE = 0x0A;

const std::uint32_t WHEN = Packed(1995, 7, 4, 13, 5);
// The shipped settings' colour of .TXT files.
const std::uint8_t TXT = ShippedSettings().ExtensionColor("TXT");

std::int64_t FreeBytes(const dos::Location&) {
    return 123456789;
}

// The cells UTF-8 text takes on the screen: code page 437's characters as
// its bytes, any other in a cell of its own, a wide one and its right half.
std::vector<console::Cell> TextCells(const std::string& text, std::uint8_t attr) {
    std::vector<console::Cell> cells;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded decoded = DecodeUtf8(bytes + i, text.size() - i);
        EXPECT_EQ(decoded.status, Utf8Status::valid) << text;
        const std::optional<std::uint8_t> byte = Cp437FromCodePoint(decoded.codePoint);
        if (byte && *byte >= 0x20) {
            cells.push_back({*byte, attr});
        } else {
            cells.push_back(console::Cell::Unicode(decoded.codePoint, attr));
            if (CellWidth(decoded.codePoint) == 2) cells.push_back({0, attr, console::RIGHT_HALF});
        }
        i += decoded.length;
    }
    return cells;
}

// The cells of the fields and the name, in order.
struct Row {
    std::vector<console::Cell> cells;
    Row& Text(const std::string& cp437, std::uint8_t attr) {
        const auto more = Cp437Cells(cp437, attr);
        cells.insert(cells.end(), more.begin(), more.end());
        return *this;
    }
    Row& Name(const std::string& utf8, std::uint8_t attr) {
        const auto more = TextCells(utf8, attr);
        cells.insert(cells.end(), more.begin(), more.end());
        return *this;
    }
};

// The two-column fields of an entry dated WHEN, and the blank before its
// name (in the attributes' colour).
Row Fields(const std::string& name83, std::uint8_t nameAttr, const std::string& size,
           std::uint8_t sizeAttr, const std::string& attributes) {
    Row row;
    row.Text(name83, nameAttr)
        .Text(size, sizeAttr)
        .Text(" 07-04-95", DATE)
        .Text(" 13:05", TIME)
        .Text(attributes + " ", ATTR);
    return row;
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

class LongNamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings = ShippedSettings();
        settings[systemColor] = SYS;
        settings[directoriesFirst] = 1;
        options.searchSpec = "C:\\FIX\\*.*";
        options.screenRows = 25;
        options.columns = 2;
        options.longNames = true;
        listing.volumeLabel = "MYDISK";
    }
    void Entries(std::vector<EntrySpec> specs) {
        for (EntrySpec& s : specs) s.dateTime = WHEN;
        AddEntries(listing.arena, listing.table, specs);
    }
    // A directory, a hidden and a system entry, a long name, one of invalid
    // UTF-8, one with ESC, a wide one and one longer than any row.
    void Fixture() {
        Entries({{".", ATTR_DIRECTORY, 0, 0, "."},
                 {"MYDOCU~1", ATTR_DIRECTORY, 0, 0, "My Documents"},
                 {"HIDDEN~1.TXT", ATTR_HIDDEN | ATTR_ARCHIVE, 10, 0, ".hidden notes.txt"},
                 {"IO.SYS", ATTR_SYSTEM | ATTR_READ_ONLY, 20, 0, "io.sys"},
                 {"CMAKEL~1.TXT", ATTR_ARCHIVE, 1234, 0, "CMakeLists.txt"},
                 {"BAD_NA~1", ATTR_ARCHIVE, 0, 0, "bad\xFFname"},
                 {"ESC__3~1.EXE", ATTR_ARCHIVE, 7, 0, "esc\x1B[31m.exe"},
                 {"______~1.TXT", ATTR_ARCHIVE, 5, 0, "日本語のファイル名.txt"},
                 {"AVERYL~1", ATTR_ARCHIVE, 1, 0, LONG_NAME.c_str()}});
    }
    // Lists the fixture on a headless screen `width` columns wide.
    void ListAt(int width) {
        out.StartHeadless(25, 1, false, width);
        run.pager = Pager{};
        ASSERT_EQ(Outcome::done, WriteListing(run, listing, FreeBytes));
    }
    // The rows of the fixture's entries, from the first entry's row on, the
    // long name as it shows in `nameCells` columns.
    void ExpectFixtureRows(int width, const std::string& longShown) {
        int row = 2;
        const auto expect = [&](Row r) { ExpectCells(out, row++, r.cells, B, width); };
        expect(Fields(".           ", DIR, " [DIR] ", DIR, " ____").Name(".", DIR));
        expect(Fields("MYDOCU~1    ", DIR, " [DIR] ", DIR, " ____").Name("My Documents", DIR));
        expect(Fields("HIDDEN~1 TXT", HID, "     10", LEN, " A_H_").Name(".hidden notes.txt", HID));
        expect(Fields("IO       SYS", SYS, "     20", LEN, " _R_S").Name("io.sys", SYS));
        expect(Fields("CMAKEL~1 TXT", TXT, "   1234", LEN, " A___").Name("CMakeLists.txt", TXT));
        expect(Fields("BAD_NA~1    ", DEF, "      0", LEN, " A___").Name("bad\\xFFname", DEF));
        expect(Fields("ESC__3~1 EXE", EXE, "      7", LEN, " A___").Name("esc\\x1B[31m.exe", EXE));
        expect(Fields("______~1 TXT", TXT, "      5", LEN, " A___")
                   .Name("日本語のファイル名.txt", TXT));
        expect(Fields("AVERYL~1    ", DEF, "      1", LEN, " A___").Name(longShown, DEF));
    }

    static inline const std::string LONG_NAME = Repeated("long name ", 10); // 100 characters

    console::Console out;
    ListerRun run{out};
    SettingsBlock& settings = run.settings;
    RunOptions& options = run.options;
    DirectoryListing listing;
};

} // namespace

TEST_F(LongNamesTest, RowsAtEightyColumnsCutTheLongNameWithAnEllipsis) {
    Fixture();
    ListAt(80);
    ExpectRow(out, 0, {{"Path = C:\\FIX\\*.*", N}, {Blanks(46), N}, {"Lumalister 3.00", H2}}, H2);
    ExpectRow(out, 1, {{std::string(80, '\xC4'), B}}, B);
    // 40 columns for the name: 39 of it and the ellipsis in column 80.
    ExpectFixtureRows(80, LONG_NAME.substr(0, 39) + "…");
    ExpectRow(out, 11, {{std::string(80, '\xC4'), B}}, B);
}

TEST_F(LongNamesTest, RowsAtAHundredAndTwentyColumnsTakeTheWholeWidth) {
    Fixture();
    ListAt(120);
    EXPECT_EQ(out.Columns(), 120);
    ExpectCells(out, 1, Cp437Cells(std::string(120, '\xC4'), B), B, 120);
    // 80 columns for the name: 79 of it and the ellipsis in column 120.
    ExpectFixtureRows(120, LONG_NAME.substr(0, 79) + "…");
    ExpectCells(out, 11, Cp437Cells(std::string(120, '\xC4'), B), B, 120);
    // A name that fits ends the row whole, with nothing after it.
    ExpectCells(
        out, 6,
        Fields("CMAKEL~1 TXT", TXT, "   1234", LEN, " A___").Name("CMakeLists.txt", TXT).cells, B,
        120);
}

TEST_F(LongNamesTest, AWideNameIsCutByTheCellsItTakes) {
    Entries({{"______~1.TXT", ATTR_ARCHIVE, 5, 0, Repeated("日本", 15).c_str()}}); // 60 columns
    ListAt(80);
    // Nineteen wide characters take 38 of the 40 columns; the twentieth
    // would leave no room for the ellipsis.
    ExpectCells(out, 2,
                Fields("______~1 TXT", TXT, "      5", LEN, " A___")
                    .Name(Repeated("日本", 9) + "日…", TXT)
                    .cells,
                B, 80);
}

// Below 60 columns each name goes on a row of its own, under its fields,
// and nothing wraps.
TEST_F(LongNamesTest, ANarrowScreenPutsTheNameUnderItsFields) {
    Entries({{"CMAKEL~1.TXT", ATTR_ARCHIVE, 1234, 0, "CMakeLists.txt"},
             {"AVERYL~1", ATTR_ARCHIVE, 1, 0, LONG_NAME.c_str()}});
    ListAt(50);
    ExpectRow(out, 1, {{std::string(50, '\xC4'), B}}, B, 50);
    Row fields = Fields("CMAKEL~1 TXT", TXT, "   1234", LEN, " A___");
    fields.cells.pop_back(); // no blank before a name on the next row
    ExpectCells(out, 2, fields.cells, B, 50);
    ExpectCells(out, 3, TextCells("CMakeLists.txt", TXT), B, 50);
    ExpectCells(out, 5, TextCells(LONG_NAME.substr(0, 49) + "…", DEF), B, 50);
    ExpectRow(out, 6, {{std::string(50, '\xC4'), B}}, B, 50);
    EXPECT_EQ(out.TakeWrappedRows(), 0);
}

// A kept page holds the rows at their whole width and their characters: put
// back, it is the screen that was shown.
TEST_F(LongNamesTest, AKeptPageIsRestoredCellForCell) {
    Fixture();
    ListAt(120);
    std::vector<console::Cell> shown(24 * 120);
    out.ReadRows(1, 24, shown);
    PageStore pages;
    ASSERT_TRUE(pages.Capture(out));
    EXPECT_EQ(pages.Slot(1).rowLength, 120);
    out.ClearScreen();
    pages.Restore(out, 1);
    std::vector<console::Cell> restored(24 * 120);
    out.ReadRows(1, 24, restored);
    EXPECT_TRUE(shown == restored);
    ExpectCells(out, 9,
                Fields("______~1 TXT", TXT, "      5", LEN, " A___")
                    .Name("日本語のファイル名.txt", TXT)
                    .cells,
                B, 120);
}

namespace {

// The small letter of a capital of ASCII, Latin-1, Latin Extended-A, Greek
// or Cyrillic; any other character as it is.
char32_t SmallLetter(char32_t c) {
    const bool latin1Capital = c >= 0xC0 && c <= 0xDE && c != 0xD7;
    const bool greekCapital = c >= 0x391 && c <= 0x3A9 && c != 0x3A2;
    if ((c >= 'A' && c <= 'Z') || latin1Capital || greekCapital || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c == 0x178) return 0xFF;
    // Latin Extended-A: capital and small side by side, the capital even
    // in the first and third block, odd in the second and fourth.
    const bool evenCapital = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenCapital && c % 2 == 0) || (oddCapital && c % 2 == 1)) return c + 1;
    return c;
}

// The host name with its capitals small (SmallLetter), character by
// character; bytes that are no UTF-8 as they are.
std::string Folded(std::string_view text) {
    std::string folded;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded decoded = DecodeUtf8(bytes + i, text.size() - i);
        if (decoded.status == Utf8Status::valid)
            AppendUtf8(folded, SmallLetter(decoded.codePoint));
        else
            folded.append(text.substr(i, decoded.length));
        i += decoded.length;
    }
    return folded;
}

// The reference order of the long-name view on `hosts` (directories where
// `directory` says so): the order every other layout gives (SortEntries),
// then a stable sort by directories first, then the host names folded, or
// the extensions (after the last dot) and then the names. Checks that
// SortListing gives it, in name and extension order, with and without
// directories first.
void ExpectTheReferenceOrder(const std::vector<std::string>& hosts,
                             const std::vector<bool>& directory, const std::string& what) {
    EntryFixture fixture({});
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string name = "N" + std::to_string(100 + i);
        AddEntries(
            fixture.arena, fixture.table,
            {{name.c_str(), directory[i] ? ATTR_DIRECTORY : ATTR_ARCHIVE, 0, 0, hosts[i].c_str()}});
    }
    for (const bool dirsFirst : {false, true}) {
        for (const SortKey key : {SortKey::name, SortKey::extension}) {
            // The order every other layout gives, from the same start.
            const EntryRecord** refs = fixture.table.entries.Data();
            const std::vector<const EntryRecord*> start(refs, refs + fixture.table.entryCount);
            ASSERT_TRUE(SortEntries(fixture.table, key, dirsFirst));
            std::vector<const EntryRecord*> reference(refs, refs + fixture.table.entryCount);
            std::copy(start.begin(), start.end(), refs);
            const auto keyOf = [&](const EntryRecord* e) {
                const bool dir = dirsFirst && e->IsDirectory();
                const std::string host = Folded(e->HostName());
                const std::size_t dot = host.rfind('.');
                const std::string extension = dot == std::string::npos ? "" : host.substr(dot + 1);
                if (key == SortKey::name || dir) return std::tuple(!dir, host, std::string());
                return std::tuple(!dir, extension, dirsFirst ? host : std::string());
            };
            // Entries of equal keys keep the order they had.
            std::stable_sort(
                reference.begin(), reference.end(),
                [&](const EntryRecord* a, const EntryRecord* b) { return keyOf(a) < keyOf(b); });
            RunOptions options;
            options.sortKey = key;
            options.longNames = true;
            ASSERT_TRUE(SortListing(fixture.table, options, dirsFirst));
            for (std::size_t i = 0; i < reference.size(); ++i)
                ASSERT_EQ(fixture.table[i].Name(), reference[i]->Name())
                    << what << " position " << i << " key " << int(key) << " directories first "
                    << dirsFirst << ": " << fixture.table[i].HostName() << " against "
                    << reference[i]->HostName();
        }
    }
}

// Host names of `pieces` parts each, in twenty rounds of forty entries (one
// in four a directory), against the reference order.
void ExpectThePlainSortOfTheHostNames(const std::vector<std::string>& parts, int pieces = 2,
                                      int rounds = 20) {
    std::mt19937 random(25);
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::string> hosts;
        std::vector<bool> directory;
        for (int i = 0; i < 40; ++i) {
            std::string host;
            for (int p = 0; p < pieces; ++p) host += parts[random() % parts.size()];
            hosts.push_back(host);
            directory.push_back(random() % 4 == 0);
        }
        ExpectTheReferenceOrder(hosts, directory, "round " + std::to_string(round));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

} // namespace

TEST(LongNamesOrder, NameAndExtensionOrdersFollowAPlainSortOfTheHostNames) {
    ExpectThePlainSortOfTheHostNames({"a", "B", "readme", "README", "Zeta", "zeta", "b.TXT",
                                      "a.txt", ".x", "日本", "x.tar.gz", "X.GZ", "ä", "é"});
}

// Names of one pattern, alike for dozens of bytes and ending on either side
// of every eighth byte, are ordered by all of their bytes.
TEST(LongNamesOrder, NamesAlikeForManyBytesFollowThePlainSortToo) {
    ExpectThePlainSortOfTheHostNames({"Some Long Mixed Case Name number 0",
                                      "some long mixed case name number 0", "Some Long Mixed Case",
                                      "some long mixed case nam", "1234567", "12345678",
                                      "123456789", "7.txt", "7.TXT", "ä.cpp"});
}

// Letters beyond ASCII fold too: Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals sort with their small letters.
TEST(LongNamesOrder, CapitalsBeyondAsciiSortWithTheirSmallLetters) {
    EntryFixture fixture({{"N1", ATTR_ARCHIVE, 0, 0, "Öl"},
                          {"N2", ATTR_ARCHIVE, 0, 0, "äpfel"},
                          {"N3", ATTR_ARCHIVE, 0, 0, "Ärger"},
                          {"N4", ATTR_ARCHIVE, 0, 0, "ärger"},
                          {"N5", ATTR_ARCHIVE, 0, 0, "Łódź"},
                          {"N6", ATTR_ARCHIVE, 0, 0, "łania"},
                          {"N7", ATTR_ARCHIVE, 0, 0, "Ωmega"},
                          {"N8", ATTR_ARCHIVE, 0, 0, "αlpha"},
                          {"N9", ATTR_ARCHIVE, 0, 0, "Жук"},
                          {"NA", ATTR_ARCHIVE, 0, 0, "жаба"},
                          {"NB", ATTR_ARCHIVE, 0, 0, "Ёж"},
                          {"NC", ATTR_ARCHIVE, 0, 0, "zebra"}});
    RunOptions options;
    options.longNames = true;
    ASSERT_TRUE(SortListing(fixture.table, options, false));
    // ä (E4) before ö (F6), Ärger and ärger equal and so by 8.3 name; ł
    // (142) of łania and Łódź after them; α before ω; ж (436) before ё (451).
    EXPECT_EQ(fixture.Names(), (std::vector<std::string>{"NC", "N2", "N3", "N4", "N1", "N6", "N5",
                                                         "N8", "N7", "NA", "N9", "NB"}));
}

// The first eight bytes of a name are compared as one number: names that
// differ only beyond them, two-byte letters whose capital and small forms
// differ in their first byte (Ÿ and ÿ, Р and р, Ρ and ρ, Ѐ and ѐ) straddling
// the eighth byte, bytes that are no UTF-8 (a lead without its second byte,
// a lone second byte, 0xFF), names equal but for case, and empty
// extensions ("a." and "a") all sort as the reference has them.
TEST(LongNamesOrder, NamesAroundTheEighthByteFollowTheReference) {
    ExpectThePlainSortOfTheHostNames(
        {"abcdefg", "ABCDEFG", "abcdefgh", "1234567", "Ÿ",    "ÿ", "Р", "р",    "Ρ",
         "ρ",       "Ѐ",       "ѐ",        "Ä",       "ä",    "İ", "ı", "\xC3", "\xD0",
         "\x80",    "\xFF",    ".",        ".TXT",    ".txt", "x", "X", ""},
        4, 60);
}

// Every pair of the table in both orders, and each with a third name
// between, against the reference.
TEST(LongNamesOrder, PrefixEdgeCasesInEachOrder) {
    const std::vector<std::string> names = {"abcdefgh1",
                                            "ABCDEFGH2",
                                            "abcdefgh",
                                            "abcdefg",
                                            "abcdefgÿ",
                                            "ABCDEFGŸ",
                                            "abcdefgр",
                                            "ABCDEFGР",
                                            "abcdefgρ",
                                            "ABCDEFGΡ",
                                            "abcdefgѐ",
                                            "ABCDEFGЀ",
                                            "abcdefg\xD0",
                                            "abcdefg\xD0x",
                                            "abcdefg\xFF",
                                            "abcdefg\x80",
                                            "a.",
                                            "a",
                                            "A.",
                                            "b.Ÿ",
                                            "b.ÿ",
                                            "c.TXTabcdefgh",
                                            "c.txtabcdefgi",
                                            "readme",
                                            "README"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < names.size(); ++j) {
            for (const std::size_t between : {i, (i + j + 1) % names.size()}) {
                ExpectTheReferenceOrder({names[i], names[between], names[j]},
                                        {false, j % 2 == 0, false},
                                        "names " + std::to_string(i) + ", " +
                                            std::to_string(between) + ", " + std::to_string(j));
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

TEST(LongNamesOrder, SizeAndDateOrdersAreLeftAsTheyAre) {
    EntryFixture fixture({{"B", ATTR_ARCHIVE, 2, 0, "a"}, {"A", ATTR_ARCHIVE, 1, 0, "b"}});
    ASSERT_TRUE(SortByHostNames(fixture.table, SortKey::size, true));
    EXPECT_EQ(fixture.Names(), (std::vector<std::string>{"B", "A"}));
    ASSERT_TRUE(SortByHostNames(fixture.table, SortKey::dateTime, false));
    EXPECT_EQ(fixture.Names(), (std::vector<std::string>{"B", "A"}));
    ASSERT_TRUE(SortByHostNames(fixture.table, SortKey::name, false));
    EXPECT_EQ(fixture.Names(), (std::vector<std::string>{"B", "A"}));
}

namespace {

class LongNamesRedirectTest : public LongNamesTest {
  protected:
    TempDirectory temp_;
    const std::filesystem::path& dir_ = temp_.Path();
    const dos::HostView view_{dos::HostDriveTable(), dir_.string()};
};

} // namespace

// LUMALST.OUT: code page 437 bytes with CR LF, the rules 80 wide, each
// name whole, escaped as on the screen, a character the code page lacks
// as "?".
TEST_F(LongNamesRedirectTest, TheFileHoldsEachNameWholeInCodePage437) {
    Entries({{"CAF_~1", ATTR_ARCHIVE, 3, 0, "café"},
             {"______~1.TXT", ATTR_ARCHIVE, 5, 0, "日本語.txt"},
             {"ESC__3~1", ATTR_ARCHIVE, 7, 0, "esc\x1B[31m\xFF"},
             {"AVERYL~1", ATTR_ARCHIVE, 1, 0, LONG_NAME.c_str()}});
    options.redirect = true;
    out.StartHeadless(25, 1, false, 120);
    ASSERT_EQ(OpenRedirectFile(view_, out), DosError::none);
    ASSERT_EQ(Outcome::done, WriteListing(run, listing, FreeBytes));
    ASSERT_TRUE(out.CloseFile());
    const std::string rule(80, '\xC4');
    const std::string expected = "Path = C:\\FIX\\*.*" + Blanks(46) + "Lumalister 3.00\r\n" + rule +
                                 "\r\n" +
                                 "CAF_~1            3 07-04-95 13:05 A___ caf\x82\r\n"
                                 "______~1 TXT      5 07-04-95 13:05 A___ ???.txt\r\n"
                                 "ESC__3~1          7 07-04-95 13:05 A___ esc\\x1B[31m\\xFF\r\n"
                                 "AVERYL~1          1 07-04-95 13:05 A___ " +
                                 LONG_NAME + "\r\n" + rule + "\r\n" +
                                 "\xFE 4 Files    \xFE 16 Bytes    \xFE 123,456,789 Bytes Free\r\n"
                                 "\xFE Label = MYDISK      \r\n";
    EXPECT_EQ(ReadWholeFile(dir_ / "LUMALST.OUT"), expected);
    ExpectBlankRowsFrom(out, 0);
}

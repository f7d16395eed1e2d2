// The single-threaded steps of a large listing, on the names bench/make_dirs.py
// gives its directories (100,000 entries unless an argument says otherwise),
// made in memory: 8.3 name assignment, the sort, and the formatting and
// buffered write of the listing into /dev/null. The 8.3 names are also
// timed on a directory where every name is long and of one stem
// (entry_000001.dat, every one aliased) and on one of valid 8.3 names.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/settings_block.h"
#include "console/console.h"
#include "dos/cp437.h"
#include "dos/short_name.h"
#include "lister/listing.h"
#include "lister/run.h"
#include "lister/sort.h"

using namespace luma;
using namespace luma::lister;

namespace {

// The host names of make_dirs.py's directory of `count` entries, in the
// order it creates them.
std::vector<std::string> HostNames(std::size_t count) {
    static const char* const extensions[] = {"TXT", "EXE", "COM", "BAT", "DOC", "C",   "H",  "CPP",
                                             "OBJ", "ZIP", "BAK", "DAT", "INI", "SYS", "PAS"};
    static const char* const longExtensions[] = {"markdown", "jpeg", "html", "txt", "cpp"};
    std::vector<std::string> names;
    // One entry in twenty is a directory, and they come after the files: a count of 100,000 gives
    // 95,000 files, then 5,000 directories. FillListing relies on this order.
    const std::size_t directories = count / 20;
    char text[64];
    for (std::size_t i = 0; i < count - directories; ++i) {
        // Every tenth file gets a name too long for 8.3: i = 19 gives "Some Long Name
        // 000019.jpeg". The others fit it: i = 1 gives "F0007919.EXE". As 7919 shares no factor
        // with 10,000,000, the numbers stay distinct for i below that.
        if (i % 10 == 9)
            std::snprintf(text, sizeof text, "Some Long Name %06zu.%s", i,
                          longExtensions[(i / 10) % 5]);
        else
            std::snprintf(text, sizeof text, "F%07zu.%s", (i * 7919) % 10000000,
                          extensions[i % 15]);
        names.emplace_back(text);
    }
    for (std::size_t j = 0; j < directories; ++j) {
        // Every third directory has a long name with a space: j = 2 gives "Sub Folder 00002",
        // while j = 0 gives "DIR00000", exactly eight characters.
        std::snprintf(text, sizeof text, j % 3 == 2 ? "Sub Folder %05zu" : "DIR%05zu", j);
        names.emplace_back(text);
    }
    return names;
}

// Which names a directory of the 8.3 name benchmark holds.
enum class NameSet {
    mixed,   // make_dirs.py's
    oneStem, // entry_000001.dat ... in hash order, as the host lists them
    valid,   // F000001.DAT ..., in hash order
};

std::vector<std::string> NumberedNames(const char* format, std::size_t count) {
    std::vector<std::string> names;
    char text[64];
    for (std::size_t i = 1; i <= count; ++i) {
        std::snprintf(text, sizeof text, format, i);
        names.emplace_back(text);
    }
    // A directory lists its names in the order of their hashes, not of their numbers.
    std::shuffle(names.begin(), names.end(), std::mt19937(count));
    return names;
}

std::vector<std::string> HostNames(NameSet set, std::size_t count) {
    switch (set) {
    case NameSet::oneStem: return NumberedNames("entry_%06zu.dat", count);
    case NameSet::valid: return NumberedNames("F%06zu.DAT", count);
    case NameSet::mixed: break;
    }
    return HostNames(count);
}

// The names lie one after another in directory order, host name and then its
// folded form, as the directory reader keeps them.
struct Directory {
    std::string text;
    std::vector<dos::ShortNameSource> sources;
};

std::unique_ptr<Directory> MakeDirectory(std::size_t count, NameSet set = NameSet::mixed) {
    auto d = std::make_unique<Directory>();
    const std::vector<std::string> hostNames = HostNames(set, count);
    std::vector<dos::Cp437Text> folded;
    std::size_t bytes = 0;
    for (const std::string& name : hostNames) {
        folded.push_back(dos::Utf8ToCp437Upper(name, dos::InvalidBytes::lossy));
        bytes += name.size() + folded.back().text.size();
    }
    d->text.reserve(bytes); // never moved, so the views stay
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = d->text.size();
        d->text += hostNames[i];
        d->text += folded[i].text;
        const std::string_view all(d->text);
        const std::string_view folding =
            all.substr(at + hostNames[i].size(), folded[i].text.size());
        d->sources.push_back({all.substr(at, hostNames[i].size()), folding, folded[i].lossless,
                              folding.ends_with(".EXE")});
    }
    return d;
}

// range(1): the NameSet.
void AssignShortNames(benchmark::State& state) {
    const auto d = MakeDirectory(static_cast<std::size_t>(state.range(0)),
                                 static_cast<NameSet>(state.range(1)));
    std::vector<dos::ShortName> names(d->sources.size());
    for (auto _ : state) {
        dos::AssignShortNames(d->sources, names);
        benchmark::DoNotOptimize(names.data());
    }
}

// The records of the directory, in directory order.
void FillListing(DirectoryListing& listing, std::size_t count) {
    const auto d = MakeDirectory(count);
    std::vector<dos::ShortName> names(count);
    dos::AssignShortNames(d->sources, names);
    const std::size_t files = count - count / 20;
    for (std::size_t i = 0; i < count; ++i) {
        const bool file = i < files;
        listing.table.Add(listing.arena.Create(
            file ? ATTR_ARCHIVE : ATTR_DIRECTORY, static_cast<std::uint32_t>(i * 2654435761u),
            file ? static_cast<std::int64_t>(i * 977 % 5000000) : 0, names[i].View()));
    }
}

void SortByName(benchmark::State& state) {
    DirectoryListing listing;
    FillListing(listing, static_cast<std::size_t>(state.range(0)));
    const std::vector<const EntryRecord*> scanned(
        listing.table.entries.Data(), listing.table.entries.Data() + listing.table.entryCount);
    for (auto _ : state) {
        std::copy(scanned.begin(), scanned.end(), listing.table.entries.Data());
        SortEntries(listing.table, static_cast<SortKey>(state.range(1)), true);
        benchmark::DoNotOptimize(listing.table.entries.Data());
    }
}

std::int64_t NoDiskFree(const luma::dos::Location&) {
    return 0;
}

// range(1): 0 plain text (standard output not a terminal), 1 a terminal.
void WriteFourColumns(benchmark::State& state) {
    DirectoryListing listing;
    FillListing(listing, static_cast<std::size_t>(state.range(0)));
    SortEntries(listing.table, SortKey::name, true);
    ArrangeDownColumns(listing.table, 4);
    const int null = ::open("/dev/null", O_WRONLY);
    console::Console out;
    if (state.range(1) == 0)
        out.TheScreen().StartPlain(null);
    else
        out.TheScreen().StartOnTerminal(null, 25, 80, out.Keys());
    ListerRun run(out);
    run.settings = ShippedSettings();
    run.settings[DefaultsByte::pauseEachScreen] = 1;
    run.settings[DefaultsByte::clearScreen] = 1;
    run.options.searchSpec = "C:\\BENCH\\*.*";
    run.options.columns = 4;
    run.options.screenRows = 25;
    for (auto _ : state) {
        run.pager = Pager{};
        if (WriteListing(run, listing, NoDiskFree) == Outcome::writeFailed) {
            state.SkipWithError("the listing could not be written");
            return;
        }
        out.Flush();
    }
    ::close(null);
}

} // namespace

BENCHMARK(AssignShortNames)
    ->ArgsProduct({{2500, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SortByName)->ArgsProduct({{100000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(WriteFourColumns)->ArgsProduct({{100000}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

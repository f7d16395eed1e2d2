// Scan, sort and arrangement of the lister on directories of 100, 1,000 and
// 2,500 entries (made by bench/make_dirs.py into the build's bench-data, or
// $LUMA_BENCH_DATA when set).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dos/host_view.h"
#include "lister/command_line.h"
#include "lister/scan.h"
#include "lister/sort.h"

using namespace luma::lister;

namespace {

// Gives the directory that holds d100, d1000 and d2500, running the Python script first when the
// marker file is missing. An empty path means the script failed, which the caller turns into a
// skipped benchmark.
std::filesystem::path DataDirectory() {
    const char* given = std::getenv("LUMA_BENCH_DATA");
    std::filesystem::path data = given != nullptr ? given : LUMA_BENCH_DATA;
    // Only the marker of the 2,500-entry directory is looked at; while it exists, nothing is made
    // again.
    if (!std::filesystem::exists(data / ".d2500.complete")) {
        const std::string command = "python3 '" LUMA_BENCH_SOURCE "/make_dirs.py' '" +
                                    data.string() + "' 100 1000 2500 >/dev/null";
        if (std::system(command.c_str()) != 0) return {};
    }
    return data;
}

// Makes the data directory current; false (the benchmark skipped) without it.
bool EnterDataDirectory(benchmark::State& state) {
    const std::filesystem::path data = DataDirectory();
    if (data.empty()) {
        state.SkipWithError("no benchmark directories");
        return false;
    }
    // The benchmarks build their search locations from bare names such as d2500, so this must come
    // before them.
    std::filesystem::current_path(data);
    return true;
}

// "dN": appended, since gcc 12 warns falsely on operator+ of strings.
std::string Directory(std::int64_t entries) {
    std::string name = "d";
    name += std::to_string(entries);
    return name;
}

void ScanSortArrange(benchmark::State& state) {
    if (!EnterDataDirectory(state)) return;
    const luma::dos::HostView view = luma::dos::HostView::FromHost();
    const luma::dos::Location searchSpec = BuildSearchLocation(view, Directory(state.range(0)));
    std::size_t entries = 0;
    for (auto _ : state) {
        // A fresh listing for each pass keeps entries of the last one from piling up; making and
        // destroying it is part of the time measured.
        auto listing = std::make_unique<DirectoryListing>();
        if (ScanDirectory(view, searchSpec, true, *listing) != ScanResult::ok) {
            state.SkipWithError("the scan ran out of memory");
            return;
        }
        SortEntries(listing->table, SortKey::name, true);
        ArrangeDownColumns(listing->table, 4);
        entries = listing->table.entryCount;
        benchmark::DoNotOptimize(listing->table.entries.Data());
    }
    // Reported beside the time, so that a reader can check how many entries the last pass really
    // held.
    state.counters["entries"] = static_cast<double>(entries);
}

// Scans once, outside the timed loop, so that only sorting and arranging are measured, with the
// copy that resets the order.
void SortOnly(benchmark::State& state) {
    if (!EnterDataDirectory(state)) return;
    auto listing = std::make_unique<DirectoryListing>();
    const luma::dos::HostView view = luma::dos::HostView::FromHost();
    if (ScanDirectory(view, BuildSearchLocation(view, Directory(state.range(0))), true, *listing) !=
        ScanResult::ok) {
        state.SkipWithError("the scan ran out of memory");
        return;
    }
    EntryTable& table = listing->table;
    // Pointers in scan order; the records themselves stay in the listing, which must outlive this
    // copy.
    const std::vector<const EntryRecord*> scanned(table.entries.Data(),
                                                  table.entries.Data() + table.entryCount);
    for (auto _ : state) {
        // Without this, every pass after the first would start from an order already sorted and
        // arranged.
        std::copy(scanned.begin(), scanned.end(), table.entries.Data());
        SortEntries(listing->table, static_cast<SortKey>(state.range(1)), true);
        ArrangeDownColumns(listing->table, 4);
        benchmark::DoNotOptimize(listing->table.entries.Data());
    }
}

} // namespace

BENCHMARK(ScanSortArrange)->Arg(100)->Arg(1000)->Arg(2500)->Unit(benchmark::kMicrosecond);
// One size with four sort keys makes four runs; the second number is cast to SortKey, so it must
// follow that enum's values.
BENCHMARK(SortOnly)->ArgsProduct({{2500}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// The settings block: any 197 bytes, taken into the setup program's options
// record and packed back, keep every byte the record does not own; and the
// lister lists a fixture directory under them without fault.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/settings_block.h"
#include "console/console.h"
#include "dos/host_view.h"
#include "fuzz/fixture.h"
#include "fuzz/property.h"
#include "lister/command_line.h"
#include "lister/listing.h"
#include "lister/run.h"
#include "lister/scan.h"
#include "lister/sort.h"
#include "setup/options_record.h"

using enum luma::DefaultsByte;

namespace {

using luma::SettingsBlock;
using luma::fuzz::Require;

constexpr std::size_t DEFAULTS_AT = luma::EXTENSIONS_SIZE + luma::EXTENSION_COLORS_SIZE;

// The bytes of the defaults part that the options record holds.
bool OwnedByRecord(std::size_t byte) {
    if (byte < DEFAULTS_AT) return false;
    const std::size_t field = byte - DEFAULTS_AT;
    return (field >= luma::setup::FIRST_FLAG_BYTE &&
            field < luma::setup::FIRST_FLAG_BYTE + luma::setup::FLAG_BYTE_COUNT) ||
           field == luma::ByteOf(luma::DefaultsByte::listOrder) ||
           field == luma::ByteOf(luma::DefaultsByte::defaultSort) ||
           field == luma::ByteOf(luma::DefaultsByte::defaultColumns) ||
           field == luma::ByteOf(luma::DefaultsByte::reviewTimeout) ||
           field == luma::ByteOf(luma::DefaultsByte::attributeFiller) ||
           field == luma::ByteOf(luma::DefaultsByte::attributeFiller) + 1u;
}

void Touch(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (size > 0 && ::ftruncate(fd, size) != 0) {
        // A file system that cannot hold it sparse: the fixture goes without.
    }
    ::close(fd);
}

struct FixtureEntry {
    const char* hostName;
    const char* shortName; // as the listing shows it; nullptr for hidden entries
};
constexpr FixtureEntry FIXTURE[] = {
    {"README.TXT", "README"}, {"PROG.EXE", "PROG"}, {"notes.doc", "NOTES"},
    {"café.txt", "CAF\x90"},  {".hidden", nullptr}, {"a long name.text", "ALONGN~1"},
    {"big1.dat", "BIG1"},     {"big2.dat", "BIG2"},
};

// A directory of a few entries of each kind (two of them sparse files whose
// sizes add up past 2^63 where the file system allows), made the working
// directory. tmpfs holds such files; other file systems give them size 0.
void MakeFixture() {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string& directory = luma::fuzz::MakeFixtureDirectory(base, "lf");
    Touch(directory + "/README.TXT", 1234);
    Touch(directory + "/PROG.EXE", 40000);
    Touch(directory + "/notes.doc", 0);
    Touch(directory + "/café.txt", 5);
    Touch(directory + "/.hidden", 7);
    Touch(directory + "/a long name.text", 2000000);
    Touch(directory + "/big1.dat", off_t{1} << 62);
    Touch(directory + "/big2.dat", off_t{1} << 62);
    ::mkdir((directory + "/SUB").c_str(), 0755);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, luma::SETTINGS_SIZE> bytes{};
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    SettingsBlock block = SettingsBlock::FromBytes(bytes.data());
    Require(block.Bytes() == bytes, "block-bytes-round-trip");

    // The options dialog's record, taken out and packed back.
    const luma::setup::OptionsRecord record = luma::setup::OptionsFromDefaults(block);
    SettingsBlock packed = block;
    luma::setup::PackOptionsIntoDefaults(record, packed);
    const auto after = packed.Bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        Require(OwnedByRecord(i) || after[i] == bytes[i], "block-keeps-bytes-outside-record", [&] {
            return "byte " + std::to_string(i) + " was " + std::to_string(bytes[i]) + ", now " +
                   std::to_string(after[i]);
        });
    }
    Require(luma::setup::OptionsFromDefaults(packed) == record, "block-record-round-trip");

    // The lister under these settings, on the fixture.
    static luma::console::Console console;
    console.StartHeadless(25, 1, false);
    luma::lister::ListerRun run(console);
    run.settings = block;
    run.options.screenRows = 25;
    const luma::lister::RunOptions& options = run.options;
    luma::lister::ApplyArguments({}, run.settings, run.options);
    // The view from the fixture, taken once like the lister's main does.
    static const luma::dos::HostView view(luma::dos::HostDriveTable(), luma::fuzz::FixturePath());
    run.options.location = luma::lister::BuildSearchLocation(view, "");
    run.options.searchSpec = run.options.location.DosPath();
    auto listing = std::make_unique<luma::lister::DirectoryListing>();
    const bool showHidden = block.On(luma::DefaultsByte::showHidden);
    const bool arranged = luma::lister::ScanDirectory(view, options.location, showHidden, *listing,
                                                      luma::lister::DatesNeeded(options)) ==
                              luma::lister::ScanResult::ok &&
                          (options.noSort || luma::lister::SortEntries(
                                                 listing->table, options.sortKey,
                                                 block.On(luma::DefaultsByte::directoriesFirst))) &&
                          (block[luma::DefaultsByte::listOrder] == 1 ||
                           luma::lister::ArrangeDownColumns(listing->table, options.columns));
    Require(arranged, "listing-scans-fixture");
    const luma::lister::Outcome listed = luma::lister::WriteListing(run, *listing);
    Require(listed == luma::lister::Outcome::done, "listing-lists-fixture",
            [&] { return "outcome " + std::to_string(static_cast<int>(listed)); });

    std::string screen;
    const auto& model = console.Model();
    for (int row = 0; row < model.Rows(); ++row) screen += model.RowText(row) + "\n";
    for (const FixtureEntry& e : FIXTURE) {
        if (e.shortName == nullptr) continue;
        Require(screen.find(e.shortName) != std::string::npos, "listing-shows-every-entry",
                [&] { return std::string(e.shortName) + " missing from\n" + screen; });
    }
    return 0;
}

#include "lister/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/system.h"
#include "dos/drives.h"
#include "dos/host_view.h"
#include "dos/path.h"
#include "lister/scan.h"
#include "temp_dir.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::lister;

namespace {

struct Outcome {
    CommandAction action;
    RunOptions options;
    SettingsBlock block;
    std::string path;       // the last path argument
    bool hostPath = false;  // whether it was a host path
    ParsedArguments parsed; // all of it
};

// The search path of user text (or of a host path) in a view of the host.
std::string BuildSearchSpec(const dos::HostView& view, std::string_view given) {
    return BuildSearchLocation(view, given).DosPath();
}
std::string BuildHostSearchSpec(const dos::HostView& view, std::string_view given) {
    return BuildHostSearchLocation(view, given).DosPath();
}
// A view of the host whose working directory is `path`: tests need no chdir.
dos::HostView ViewFrom(const std::filesystem::path& path, bool removed = false) {
    return dos::HostView(dos::HostDriveTable(), path.string(), removed);
}

// No host path exists: an argument beginning with "/" is switches unless it
// holds a character that is none.
HostEntryType NothingExists(std::string_view) {
    return HostEntryType::missing;
}

Outcome Apply(std::vector<std::string> args, SettingsBlock block = ShippedSettings(),
              const HostEntryTypeOf& exists = NothingExists,
              std::vector<std::string> variable = {}) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::vector<std::string_view> words(variable.begin(), variable.end());
    Outcome out{CommandAction::list, {}, block, {}};
    out.options.searchSpec = "stale";
    out.options.columns = 3;
    out.options.redirect = true;
    out.parsed = ApplyArguments(views, out.block, out.options, exists, words);
    out.action = out.parsed.action;
    if (!out.parsed.paths.empty()) {
        out.path = out.parsed.paths.back().text;
        out.hostPath = out.parsed.paths.back().hostPath;
    }
    return out;
}

// What a host path names, with `base` standing for the root.
HostEntryTypeOf TypesBelow(const std::string& base) {
    return [base](std::string_view path) {
        const std::filesystem::path at = base + std::string(path);
        if (!std::filesystem::exists(at)) return HostEntryType::missing;
        return std::filesystem::is_directory(at) ? HostEntryType::directory : HostEntryType::other;
    };
}

SettingsBlock With(std::initializer_list<std::pair<DefaultsByte, std::uint8_t>> bytes) {
    SettingsBlock block = ShippedSettings();
    for (auto [field, value] : bytes) block[field] = value;
    return block;
}

} // namespace

TEST(CommandLine, StartsFromTheDefaults) {
    const Outcome none = Apply({});
    EXPECT_EQ(none.action, CommandAction::list);
    EXPECT_EQ(none.options.sortKey, SortKey::name);
    EXPECT_FALSE(none.options.noSort);
    EXPECT_EQ(none.options.columns, 4);
    EXPECT_FALSE(none.options.redirect);
    EXPECT_EQ(none.options.searchSpec, "");
    EXPECT_EQ(none.path, "");
    EXPECT_EQ(none.block, ShippedSettings());

    struct Case {
        std::uint8_t sort, columns;
        SortKey key;
        bool noSort;
        int expectedColumns;
    } cases[] = {
        {0, 0, SortKey::name, false, 4},
        {1, 1, SortKey::name, true, 2},
        {2, 2, SortKey::extension, false, 3},
        {3, 3, SortKey::size, false, 6},
        // No two-column rule for a default sort by date.
        {4, 0, SortKey::dateTime, false, 4},
        {9, 4, SortKey::name, false, 4},
        {255, 255, SortKey::name, false, 4},
    };
    for (const auto& c : cases) {
        const Outcome out = Apply({}, With({{defaultSort, c.sort}, {defaultColumns, c.columns}}));
        EXPECT_EQ(out.options.sortKey, c.key) << int(c.sort);
        EXPECT_EQ(out.options.noSort, c.noSort) << int(c.sort);
        EXPECT_EQ(out.options.columns, c.expectedColumns) << int(c.columns);
    }
}

TEST(CommandLine, TogglesFlipTheInMemoryBlock) {
    struct Case {
        std::vector<std::string> args;
        DefaultsByte field;
        std::uint8_t before, after;
    } cases[] = {
        {{"/C"}, clearScreen, 1, 0},      {{"/C", "/C"}, clearScreen, 1, 1},
        {{"/CC"}, clearScreen, 0, 0},     {{"/c"}, clearScreen, 0x7F, 0},
        {{"/D"}, directoriesFirst, 0, 1}, {{"/d/h"}, directoriesFirst, 0, 1},
        {{"/d/h"}, showHidden, 0, 1},     {{"/DH", "/H"}, showHidden, 0, 0},
        {{"/P"}, pauseEachScreen, 0, 1},  {{"/p", "/P", "/p"}, pauseEachScreen, 5, 0},
    };
    for (const auto& c : cases) {
        const Outcome out = Apply(c.args, With({{c.field, c.before}}));
        EXPECT_EQ(out.block[c.field], c.after) << c.args.size() << " " << c.args[0];
    }
}

TEST(CommandLine, SortAndColumnSwitches) {
    struct Case {
        std::vector<std::string> args;
        SettingsBlock block;
        SortKey key;
        bool noSort;
        int columns;
    } cases[] = {
        {{"/T"}, With({}), SortKey::dateTime, false, 2},
        {{"/T"}, With({{twoColumnsForDateSort, 1}}), SortKey::dateTime, false, 4},
        {{"/3", "/T"}, With({{twoColumnsForDateSort, 1}}), SortKey::dateTime, false, 3},
        {{"/6", "/T"}, With({}), SortKey::dateTime, false, 2},
        {{"/T", "/6"}, With({}), SortKey::dateTime, false, 6},
        {{"/F"}, With({{defaultSort, 2}}), SortKey::extension, false, 4},
        {{"/N", "/F"}, With({{defaultSort, 2}}), SortKey::extension, false, 4},
        {{"/S", "/F"}, With({{defaultSort, 2}}), SortKey::size, false, 4},
        {{"/F"}, With({{defaultSort, 1}}), SortKey::name, false, 4},
        {{"/N"}, With({}), SortKey::name, true, 4},
        {{"/E/N"}, With({}), SortKey::extension, true, 4},
        {{"/N/S"}, With({}), SortKey::size, false, 4},
        {{"/2"}, With({{defaultColumns, 3}}), SortKey::name, false, 2},
        {{"/4"}, With({{defaultColumns, 1}}), SortKey::name, false, 4},
        {{"/x/?z"}, With({}), SortKey::name, false, 4},
    };
    for (const auto& c : cases) {
        const Outcome out = Apply(c.args, c.block);
        EXPECT_EQ(out.options.sortKey, c.key) << c.args.back();
        EXPECT_EQ(out.options.noSort, c.noSort) << c.args.back();
        EXPECT_EQ(out.options.columns, c.columns) << c.args.back();
    }
}

TEST(CommandLine, DriveReportAndHelpEndTheReading) {
    struct Case {
        std::vector<std::string> args;
        CommandAction action;
        bool redirect;
        std::uint8_t directoriesFirstByte;
        std::string path;
    } cases[] = {
        {{"/R", "/I"}, CommandAction::driveReport, true, 0, ""},
        {{"/I", "/R"}, CommandAction::driveReport, false, 0, ""},
        {{"/I", "/?"}, CommandAction::driveReport, false, 0, ""},
        {{"/?", "/I"}, CommandAction::help, false, 0, ""},
        {{"/DID"}, CommandAction::driveReport, false, 1, ""},
        {{"/?D"}, CommandAction::help, false, 0, ""},
        {{"X:\\", "/i", "Y:\\"}, CommandAction::driveReport, false, 0, "X:\\"},
        {{"/", "/R"}, CommandAction::list, true, 0, ""},
        {{"/R", "--help", "/I"}, CommandAction::help, true, 0, ""},
        {{"-h"}, CommandAction::help, false, 0, ""},
        {{"/D", "--version", "/?"}, CommandAction::version, false, 1, ""},
        {{"--versions"}, CommandAction::badOption, false, 0, ""},
    };
    for (const auto& c : cases) {
        const Outcome out = Apply(c.args);
        EXPECT_EQ(out.action, c.action) << c.args[0];
        EXPECT_EQ(out.options.redirect, c.redirect) << c.args[0];
        EXPECT_EQ(out.block[directoriesFirst], c.directoriesFirstByte) << c.args[0];
        EXPECT_EQ(out.path, c.path) << c.args[0];
    }
}

TEST(CommandLine, PathsAndTheArgumentCut) {
    EXPECT_EQ(Apply({"A:\\", "B:\\"}).path, "B:\\");
    EXPECT_EQ(Apply({"A:\\", "/D", "*.PAS"}).path, "*.PAS");
    // A path is used whole; only switches are cut.
    const std::string longPath(100, 'p');
    EXPECT_EQ(Apply({longPath}).path, longPath);
    // A switch beyond the 79th character is never seen.
    std::string longSwitch = "/";
    longSwitch += std::string(77, 'x');
    longSwitch += "DC";
    const Outcome cut = Apply({longSwitch}, With({{directoriesFirst, 0}, {clearScreen, 1}}));
    EXPECT_EQ(cut.block[directoriesFirst], 1);
    EXPECT_EQ(cut.block[clearScreen], 1);
}

// An argument that begins with "/" is a path when it names an existing host
// file or directory, here against a fixture root; anything else beginning
// with "/" is switches.
TEST(CommandLine, ExistingHostPathsArePathsOtherSlashesAreSwitches) {
    luma::lister::testing::TempDirectory root;
    std::filesystem::create_directories(root.Path() / "usr/share");
    std::filesystem::create_directories(root.Path() / "etc");
    std::ofstream(root.Path() / "etc/passwd") << "x";
    const std::string base = root.Path().string();
    const HostEntryTypeOf inFixture = TypesBelow(base);
    struct Case {
        std::vector<std::string> args;
        std::string path;
        bool hostPath;
        bool redirect;
        SortKey sortKey;
    } cases[] = {
        {{"/usr/share"}, "/usr/share", true, false, SortKey::name},
        {{"/usr"}, "/usr", true, false, SortKey::name},
        {{"/etc"}, "/etc", true, false, SortKey::name},
        {{"/etc/passwd"}, "/etc/passwd", true, false, SortKey::name},
        {{"/"}, "/", true, false, SortKey::name},
        // Typos are paths: a letter that is no switch, or switch letters
        // in an existing directory.
        {{"/usr/shore"}, "/usr/shore", true, false, SortKey::name},
        {{"/srv"}, "/srv", true, false, SortKey::name},
        {{"/etc/rc"}, "/etc/rc", true, false, SortKey::name},
        {{"/DH/S"}, "", false, false, SortKey::size},
        {{"/S", "/R"}, "", false, true, SortKey::size},
        {{"/DH"}, "", false, false, SortKey::name},
        // A path after switches, and switches after a path.
        {{"/E", "/usr/share"}, "/usr/share", true, false, SortKey::extension},
        {{"/etc", "/S"}, "/etc", true, false, SortKey::size},
        // Every path is kept, host path or not.
        {{"/etc", "*.PAS"}, "*.PAS", false, false, SortKey::name},
        {{"*.PAS", "/etc"}, "/etc", true, false, SortKey::name},
    };
    for (const auto& c : cases) {
        const Outcome out = Apply(c.args, ShippedSettings(), inFixture);
        EXPECT_EQ(out.action, CommandAction::list) << c.args[0];
        EXPECT_EQ(out.path, c.path) << c.args[0];
        EXPECT_EQ(out.hostPath, c.hostPath) << c.args[0];
        EXPECT_EQ(out.options.redirect, c.redirect) << c.args[0];
        EXPECT_EQ(out.options.sortKey, c.sortKey) << c.args[0];
    }
    // On this host "/" always exists.
    EXPECT_EQ(HostEntryTypeOnThisHost("/"), HostEntryType::directory);
    EXPECT_EQ(HostEntryTypeOnThisHost("/no such directory here"), HostEntryType::missing);
}

// The whole argument rule, one case a form: switch groups in both cases,
// host paths that exist and typos that do not, "/" alone, "-", "--",
// options, names beginning with "-" after "--", and the LUMALST variable.
TEST(CommandLine, TheArgumentRule) {
    luma::lister::testing::TempDirectory root;
    std::filesystem::create_directories(root.Path() / "usr/share");
    std::filesystem::create_directories(root.Path() / "etc");
    std::ofstream(root.Path() / "etc/passwd") << "x";
    std::ofstream(root.Path() / "?") << "x"; // "/?" is the help all the same
    const std::string base = root.Path().string();
    const HostEntryTypeOf inFixture = TypesBelow(base);
    using P = PathArgument;
    using enum CommandAction;
    using enum ColorChoice;
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> variable;
        CommandAction action;
        std::vector<PathArgument> paths;
        std::string options; // sort key letter, columns, R, D, H; "-" where not set
        ColorChoice color;
        std::size_t messages;
    } cases[] = {
        {{"/DH"}, {}, list, {}, "N4-DH", automatic, 0},
        {{"/dh"}, {}, list, {}, "N4-DH", automatic, 0},
        {{"/d/h"}, {}, list, {}, "N4-DH", automatic, 0},
        {{"/2"}, {}, list, {}, "N2---", automatic, 0},
        {{"/X"}, {}, list, {}, "NX---", automatic, 0},
        {{"/x"}, {}, list, {}, "NX---", automatic, 0},
        {{"/X/4"}, {}, list, {}, "N4---", automatic, 0},
        {{"/6", "/X"}, {}, list, {}, "NX---", automatic, 0},
        {{"/X", "/2"}, {}, list, {}, "N2---", automatic, 0},
        {{"/X/T"}, {}, list, {}, "DX---", automatic, 0},
        {{"/T/X"}, {}, list, {}, "DX---", automatic, 0},
        {{}, {"/X"}, list, {}, "NX---", automatic, 0},
        {{"/3"}, {"/X"}, list, {}, "N3---", automatic, 0},
        {{"/s/R"}, {}, list, {}, "S4R--", automatic, 0},
        {{"/?"}, {}, help, {}, "N4---", automatic, 0},
        {{"/usr/share"}, {}, list, {P{"/usr/share", true}}, "N4---", automatic, 0},
        {{"/etc"}, {}, list, {P{"/etc", true}}, "N4---", automatic, 0},
        {{"/usr/shar"}, {}, list, {P{"/usr/shar", true}}, "N4---", automatic, 0},
        {{"/usr/shore"}, {}, list, {P{"/usr/shore", true}}, "N4---", automatic, 0},
        {{"/etc/rc"}, {}, list, {P{"/etc/rc", true}}, "N4---", automatic, 0},
        {{"/etc/*.conf"}, {}, list, {P{"/etc/*.conf", true}}, "N4---", automatic, 0},
        {{"/nonexistent"}, {}, list, {P{"/nonexistent", true}}, "N4---", automatic, 0},
        {{"/"}, {}, list, {P{"/", true}}, "N4---", automatic, 0},
        {{"-"}, {}, list, {P{"-", false}}, "N4---", automatic, 0},
        {{"--", "-notes.txt", "/S"}, {}, list, {P{"-notes.txt", false}}, "S4---", automatic, 0},
        {{"--", "--"}, {}, list, {P{"--", false}}, "N4---", automatic, 0},
        {{"-l"}, {}, badOption, {}, "N4---", automatic, 1},
        {{"a.txt", "--all", "/S"}, {}, badOption, {P{"a.txt", false}}, "N4---", automatic, 1},
        {{"--color=never"}, {}, list, {}, "N4---", never, 0},
        {{"--color=always", "--color=auto"}, {}, list, {}, "N4---", automatic, 0},
        {{"--color"}, {}, list, {}, "N4---", always, 0},
        {{"--color=blue"}, {}, badOption, {}, "N4---", automatic, 1},
        {{"*.PAS", "src"}, {}, list, {P{"*.PAS", false}, P{"src", false}}, "N4---", automatic, 0},
        // The variable comes first; the command line toggles again.
        {{}, {"/D", "/6"}, list, {}, "N6-D-", automatic, 0},
        {{"/D"}, {"/D"}, list, {}, "N4---", automatic, 0},
        {{"--color=auto"}, {"--color=always"}, list, {}, "N4---", automatic, 0},
        {{"/S"}, {"src", "-l", "/T"}, list, {}, "S2---", automatic, 2},
    };
    for (const Case& c : cases) {
        SettingsBlock block = With({{directoriesFirst, 0}, {showHidden, 0}});
        const Outcome out = Apply(c.args, block, inFixture, c.variable);
        const RunOptions& o = out.options;
        std::string options = o.noSort ? "U" : std::string(1, "NESD"[int(o.sortKey)]);
        // The long-name view shows the two-column fields.
        if (o.longNames) {
            EXPECT_EQ(o.columns, 2);
        }
        options += o.longNames ? "X" : std::to_string(o.columns);
        options += o.redirect ? "R" : "-";
        options += out.block[directoriesFirst] ? "D" : "-";
        options += out.block[showHidden] ? "H" : "-";
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(out.action, c.action) << shown;
        EXPECT_EQ(out.parsed.paths, c.paths) << shown;
        EXPECT_EQ(options, c.options) << shown;
        EXPECT_EQ(out.parsed.color, c.color) << shown;
        EXPECT_EQ(out.parsed.messages.size(), c.messages) << shown;
    }
}

// The host's own check stats the argument through the system seam. A stat
// that fails, for whatever reason, takes the argument as not existing: "/"
// is then a group of no switches, and the working directory is listed.
TEST(CommandLine, AnArgumentWhoseStatFailsIsSwitches) {
    const std::vector<std::string> root = {"/"};
    ASSERT_TRUE(Apply(root, ShippedSettings(), HostEntryTypeOnThisHost).hostPath);
    for (const int error : {ENOENT, EACCES, EIO}) {
        sys::FaultScope faults({{sys::Call::stat, 0, error, 0, 1}});
        const Outcome out = Apply(root, ShippedSettings(), HostEntryTypeOnThisHost);
        EXPECT_EQ(out.action, CommandAction::list) << error;
        EXPECT_FALSE(out.hostPath) << error;
        EXPECT_EQ(out.path, "") << error;
    }
}

namespace {

// A temporary directory made the working directory for the test.
class WorkingDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(temp_.Path() / "WORK");
        std::ofstream(temp_.Path() / "README") << "x";
        std::ofstream(temp_.Path() / "A.PAS") << "x";
        cwd_ = view_.Expand("");
        ASSERT_FALSE(cwd_.empty());
        ASSERT_EQ(cwd_.back(), '\\');
    }
    std::string BuildSearchSpec(std::string_view given) const {
        return ::BuildSearchSpec(view_, given);
    }
    std::string BuildHostSearchSpec(std::string_view given) const {
        return ::BuildHostSearchSpec(view_, given);
    }
    luma::lister::testing::TempDirectory temp_;
    const dos::HostView view_ = ViewFrom(temp_.Path());
    std::string cwd_; // DOS form of the working directory, with its backslash
};

} // namespace

TEST_F(WorkingDirectory, SearchSpecs) {
    struct Case {
        std::string given;
        std::string expected; // after the working directory
    } cases[] = {
        {"", "*.*"},
        {"WORK", "WORK\\*.*"},
        {"work", "WORK\\*.*"},
        {"WORK\\", "WORK\\*.*"},
        {"*.PAS", "*.PAS"},
        {"*.pas", "*.PAS"},
        {"README", "README.*"},
        {"MISSING", "MISSING.*"},
        {"MISSING.TXT", "MISSING.TXT"},
        {"NODIR\\X\\Y.C", "NODIR\\X\\Y.C"},
        {"WORK\\..\\A.PAS", "A.PAS"},
        {".", "*.*"},
        {"LONGERNAME.TEXT", "LONGERNA.TEX"},
        {"WORK\\.EXT", "WORK\\*.EXT"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildSearchSpec(c.given), cwd_ + c.expected) << c.given;
    // The full path of the directory gives the same.
    EXPECT_EQ(BuildSearchSpec(cwd_ + "WORK"), cwd_ + "WORK\\*.*");
}

TEST_F(WorkingDirectory, ParseCommandLineBuildsTheSearchSpec) {
    const char* argv[] = {"lumalst", "/D", "WORK", "/S"};
    SettingsBlock block = ShippedSettings();
    RunOptions options;
    const auto view = [this]() -> const dos::HostView& { return view_; };
    EXPECT_EQ(ParseCommandLine(view, 4, argv, block, options), CommandAction::list);
    EXPECT_EQ(options.searchSpec, cwd_ + "WORK\\*.*");
    EXPECT_EQ(options.sortKey, SortKey::size);
    EXPECT_EQ(block[directoriesFirst], 1);
}

// Taking the host's view reads every directory above the working one; only
// a run that lists asks for it, and once.
TEST_F(WorkingDirectory, OnlyAListingTakesTheHostView) {
    const std::string host = temp_.Path().string();
    const struct {
        std::vector<const char*> arguments;
        CommandAction action;
        int viewsTaken;
    } cases[] = {
        {{"/?"}, CommandAction::help, 0},
        {{"WORK", "/S?"}, CommandAction::help, 0},
        {{"-h"}, CommandAction::help, 0},
        {{"--help", "WORK"}, CommandAction::help, 0},
        {{"--version"}, CommandAction::version, 0},
        {{"/I"}, CommandAction::driveReport, 0},
        {{}, CommandAction::list, 1},
        {{"WORK", "/S"}, CommandAction::list, 1},
        {{"/D", host.c_str()}, CommandAction::list, 1},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"lumalst"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        int viewsTaken = 0;
        const auto view = [&]() -> const dos::HostView& {
            ++viewsTaken;
            return view_;
        };
        SettingsBlock block = ShippedSettings();
        RunOptions options;
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(
            ParseCommandLine(view, static_cast<int>(argv.size()), argv.data(), block, options),
            c.action)
            << shown;
        EXPECT_EQ(viewsTaken, c.viewsTaken) << shown;
        if (c.action == CommandAction::list) {
            EXPECT_EQ(options.searchSpec.rfind(cwd_, 0), 0u) << shown;
        }
    }
}

// A target knows before any search whether it cannot be listed, and whether
// it named a single entry that must be found.
TEST_F(WorkingDirectory, TargetsTellWhatMustExist) {
    const std::string host = temp_.Path().string();
    struct Case {
        std::string given;
        bool hostPath;
        std::string expected; // after the working directory
        bool mustMatch;
        int error;
    } cases[] = {
        {"", false, "*.*", false, 0},
        {"WORK", false, "WORK\\*.*", false, 0},
        {"*.TXT", false, "*.TXT", false, 0},
        {"MISSING.TXT", false, "MISSING.TXT", true, 0},
        {"README", false, "README.*", true, 0},
        {"NODIR\\*.C", false, "NODIR\\*.C", false, ENOENT},
        {host + "/WORK", true, "WORK\\*.*", false, 0},
        {host + "/A.PAS", true, "A.PAS", true, 0},
        {host + "/*.pas", true, "*.PAS", false, 0},
        {host + "/NOSUCH.TXT", true, "NOSUCH.TXT", true, ENOENT},
        {host + "/NODIR/*.pas", true, "", true, ENOENT},
        {host + "/A.PAS/*.pas", true, "", true, ENOTDIR},
    };
    for (const Case& c : cases) {
        const ListTarget target =
            c.hostPath ? BuildHostSearchTarget(view_, c.given) : BuildSearchTarget(view_, c.given);
        if (!c.expected.empty()) {
            EXPECT_EQ(target.location.DosPath(), cwd_ + c.expected) << c.given;
        }
        EXPECT_EQ(target.mustMatch, c.mustMatch) << c.given;
        EXPECT_EQ(target.error, c.error) << c.given;
        EXPECT_EQ(target.given, c.given);
    }
    // A missing path in a missing directory has no host directory, as its
    // DOS names resolve to none; one in an existing directory keeps it.
    EXPECT_FALSE(BuildHostSearchTarget(view_, host + "/NODIR/X.TXT").location.hostDirectory);
    EXPECT_EQ(BuildHostSearchTarget(view_, host + "/X.TXT").location.hostDirectory, host);
    EXPECT_EQ(BuildHostSearchTarget(view_, host + "/X.TXT//").location.hostDirectory, host);
    EXPECT_EQ(BuildHostSearchTarget(view_, host + "/NODIR/X.TXT/..").location.hostDirectory, host);
}

// Several paths, as the shell expands a glob: directories alone are a
// listing each; otherwise the named entries of one directory make one
// listing of exactly those, in the order the directory was first named.
TEST_F(WorkingDirectory, SeveralPathsArePlannedAsTheShellMeansThem) {
    std::filesystem::create_directory(temp_.Path() / "ZED");
    for (const char* name : {"B.DAT", "C.DAT", ".HIDDEN", "WORK/X.C", "WORK/Y.C", "Long name.md"})
        std::ofstream(temp_.Path() / name) << "x";
    const std::string host = temp_.Path().string();
    struct Case {
        std::vector<std::string> args;
        // Each listing: its heading (after the working directory), then the
        // names it lists in sorted order.
        std::vector<std::vector<std::string>> listings;
        std::vector<std::string> missing; // the arguments named that were not found
    } cases[] = {
        {{"WORK", "ZED"}, {{"WORK\\*.*", ".", "..", "X.C", "Y.C"}, {"ZED\\*.*", ".", ".."}}, {}},
        {{"B.DAT", "C.DAT"}, {{"", "B.DAT", "C.DAT"}}, {}},
        {{"C.DAT", "WORK", "B.DAT"}, {{"", "B.DAT", "C.DAT", "WORK"}}, {}},
        {{"B.DAT", "WORK/Y.C", "C.DAT"}, {{"", "B.DAT", "C.DAT"}, {"WORK\\", "Y.C"}}, {}},
        {{"WORK/X.C", "B.DAT"}, {{"WORK\\", "X.C"}, {"", "B.DAT"}}, {}},
        {{"B.DAT", "NOSUCH.DAT", ".HIDDEN"}, {{"", "B.DAT", "HIDDEN~1"}}, {"NOSUCH.DAT"}},
        {{"Long name.md", "b.dat"}, {{"", "B.DAT", "LONGNA~1.MD"}}, {}},
        {{host + "/Long name.md", host + "/B.DAT"}, {{"", "B.DAT", "LONGNA~1.MD"}}, {}},
        {{"README", "NODIR/A.C"}, {{"", "README"}, {"NODIR\\A.C"}}, {"NODIR/A.C"}},
        {{"*.DAT", "README"}, {{"", "B.DAT", "C.DAT", "README"}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<PathArgument> paths;
        for (const std::string& a : c.args) paths.push_back({a, a.front() == '/'});
        std::vector<ListingPlan> plans = PlanListings(view_, paths);
        std::vector<std::vector<std::string>> listings;
        std::vector<std::string> missing;
        for (ListingPlan& plan : plans) {
            const bool named = !plan.keep.Empty();
            std::vector<std::string> listed = {plan.target.location.DosPath().substr(cwd_.size())};
            DirectoryListing listing;
            ASSERT_EQ(ScanDirectory(view_,
                                    named ? dos::HostView::WithMask(plan.target.location, "*.*")
                                          : plan.target.location,
                                    true, listing, ScanDates::converted,
                                    named ? &plan.keep : nullptr),
                      ScanResult::ok);
            std::vector<std::string> names;
            for (std::size_t i = 0; i < listing.table.entryCount; ++i)
                names.emplace_back(listing.table[i].Name());
            std::sort(names.begin(), names.end());
            listed.insert(listed.end(), names.begin(), names.end());
            listings.push_back(listed);
            if (plan.target.error != 0) missing.push_back(plan.target.given);
            for (const NamedName& name : plan.names)
                if (!plan.keep.Found(name.name)) missing.push_back(name.given);
        }
        EXPECT_EQ(listings, c.listings) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(missing, c.missing) << c.args[0] << " " << c.args[1];
    }
}

// A relative argument that names entries by their host names is found as
// the same absolute host path is, and headed by 8.3 names; a mask longer
// than 8.3 also matches the host names.
TEST_F(WorkingDirectory, RelativeArgumentsFindHostNames) {
    const std::filesystem::path at = temp_.Path();
    std::filesystem::create_directory(at / "long dir name");
    std::filesystem::create_directory(at / "\u65E5\u672C\u8A9Edir"); // 日本語dir
    for (const char* name :
         {"CMakeLists.txt", "Long name.txt", "long dir name/x.c", "\u65E5\u672C\u8A9Edir/inner.c"})
        std::ofstream(at / name) << "x";
    const std::string host = at.string();
    struct Case {
        std::string given;
        std::string heading;            // after the working directory
        std::vector<std::string> names; // listed, sorted
    } cases[] = {
        {"CMakeLists.txt", "CMAKEL~1.TXT", {"CMAKEL~1.TXT"}},
        {"cmakelists.TXT", "CMAKEL~1.TXT", {"CMAKEL~1.TXT"}},
        {host + "/CMakeLists.txt", "CMAKEL~1.TXT", {"CMAKEL~1.TXT"}},
        {"\u65E5\u672C\u8A9Edir", "___DIR~1\\*.*", {".", "..", "INNER.C"}},
        {"\u65E5\u672C\u8A9Edir/inner.c", "___DIR~1\\INNER.C", {"INNER.C"}},
        {"*.txt", "*.TXT", {"CMAKEL~1.TXT", "LONGNA~1.TXT"}},
        {"CMakeLists*", "CMAKELIS.*", {"CMAKEL~1.TXT"}},
        {"Long name*", "LONG NAM.*", {"LONGNA~1.TXT"}},
        {"Long name*.md", "LONG NAM.MD", {}},
        {"long dir name", "LONGDI~1\\*.*", {".", "..", "X.C"}},
        {"LONG DIR NAME", "LONGDI~1\\*.*", {".", "..", "X.C"}},
        {host + "/long dir name", "LONGDI~1\\*.*", {".", "..", "X.C"}},
        {cwd_ + "long dir name", "LONGDI~1\\*.*", {".", "..", "X.C"}},
        {"long dir name/*.c", "LONGDI~1\\*.C", {"X.C"}},
        {"LONG DIR NAME\\*.C", "LONGDI~1\\*.C", {"X.C"}},
        {"README", "README.*", {"README"}},
    };
    for (const Case& c : cases) {
        const ListTarget target = c.given.front() == '/' ? BuildHostSearchTarget(view_, c.given)
                                                         : BuildSearchTarget(view_, c.given);
        EXPECT_EQ(target.location.DosPath(), cwd_ + c.heading) << c.given;
        EXPECT_EQ(target.error, 0) << c.given;
        DirectoryListing listing;
        ASSERT_EQ(ScanDirectory(view_, target.location, true, listing), ScanResult::ok);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < listing.table.entryCount; ++i)
            names.emplace_back(listing.table[i].Name());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.given;
    }
}

TEST(SearchSpec, DirectoriesAreWholeNamesAndExtensionsCut) {
    // A drive that does not exist keeps the path as given, upper-cased, and
    // whole however long.
    const std::string dir =
        "Z:\\AAAAAAAAAA\\BBBBBBBBBB\\CCCCCCCCCC\\DDDDDDDDDD\\EEEEEEEEEE\\FFFFFFFFFF\\";
    ASSERT_EQ(dir.size(), 69u);
    const dos::HostView view = ViewFrom("/");
    EXPECT_EQ(BuildSearchSpec(view, dir + "name.extension"), dir + "NAME.EXT");
    EXPECT_EQ(BuildSearchSpec(view, "Z:\\DIR\\ABCDEFGHIJKL"), "Z:\\DIR\\ABCDEFGH.*");
}

// A host path lists what it names: a directory every entry, a file itself.
TEST_F(WorkingDirectory, HostPathsGiveTheirDosSearchSpecs) {
    const std::string host = temp_.Path().string();
    EXPECT_EQ(BuildHostSearchSpec(host), cwd_ + "*.*");
    EXPECT_EQ(BuildHostSearchSpec(host + "/WORK"), cwd_ + "WORK\\*.*");
    EXPECT_EQ(BuildHostSearchSpec(host + "//WORK/"), cwd_ + "WORK\\*.*");
    EXPECT_EQ(BuildHostSearchSpec(host + "/WORK/../README"), cwd_ + "README");
    EXPECT_EQ(BuildHostSearchSpec(host + "/A.PAS"), cwd_ + "A.PAS");
    EXPECT_EQ(BuildHostSearchSpec("/"), "C:\\*.*");
}

// Whether a host path is a directory is a stat through the seam too: when
// it fails, the path is listed as a file would be, by its own 8.3 name in
// its parent directory.
TEST_F(WorkingDirectory, AHostPathWhoseStatFailsIsListedAsAFile) {
    const std::string work = temp_.Path().string() + "/WORK";
    ASSERT_EQ(BuildHostSearchSpec(work), cwd_ + "WORK\\*.*");
    sys::FaultScope faults({{sys::Call::stat, 0, EACCES, 0, 1}});
    const dos::Location where = BuildHostSearchLocation(view_, work);
    EXPECT_EQ(where.DosPath(), cwd_ + "WORK");
    ASSERT_TRUE(where.hostDirectory);
    EXPECT_EQ(*where.hostDirectory, temp_.Path().string());
}

// A working directory far deeper than 67 characters: every component is
// kept, so the directory itself is listed and not its parent.
TEST(SearchSpec, DeepWorkingDirectoriesAreWhole) {
    luma::lister::testing::TempDirectory root;
    std::filesystem::path deep = root.Path();
    for (int i = 0; i < 12; ++i) deep /= "LEVEL" + std::to_string(i);
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "HERE.TXT") << "x";
    const dos::HostView view = ViewFrom(deep);
    const std::string searchPath = BuildSearchSpec(view, "");
    ASSERT_GE(searchPath.size(), 100u);
    EXPECT_EQ(searchPath.substr(searchPath.size() - 12), "\\LEVEL11\\*.*");
    EXPECT_EQ(searchPath, view.LocateHostEntry(deep.string()).DosPath() + "\\*.*");
    // The scan finds the directory's own entries, not its parent's.
    DirectoryListing listing;
    ASSERT_EQ(ScanDirectory(view, view.Resolve(searchPath), true, listing), ScanResult::ok);
    ASSERT_EQ(listing.table.entryCount, 3u);
    EXPECT_EQ(listing.table[2].Name(), "HERE.TXT");
}

// A working directory that was removed: its own path still heads the
// listing, but nothing is found there (not the root, not the parent).
TEST(SearchSpec, ARemovedWorkingDirectoryListsNothing) {
    luma::lister::testing::TempDirectory root;
    std::ofstream(root.Path() / "PARENT.TXT") << "x";
    const std::filesystem::path gone = root.Path() / "GONE";
    std::filesystem::create_directory(gone);
    std::filesystem::remove(gone);
    const dos::HostView view = ViewFrom(gone, true);
    const std::string searchPath = BuildSearchSpec(view, "");
    DirectoryListing listing;
    const ScanResult scanned = ScanDirectory(view, view.Resolve(searchPath), true, listing);
    EXPECT_EQ(searchPath, view.LocateHostEntry(root.Path().string()).DosPath() + "\\GONE\\*.*");
    EXPECT_EQ(scanned, ScanResult::ok);
    EXPECT_EQ(listing.table.entryCount, 0u);
}

// A directory whose 8.3 name, as code page 437 bytes, happens to be valid
// UTF-8 ("├⌐" is C3 A9, which UTF-8 reads as "é"): expanded once, its path is
// never decoded again, so it is found and listed. The view is a fixture over
// a temporary working directory; nothing changes the process's own.
TEST(SearchLocation, AnExpandedPathIsNeverDecodedAgain) {
    luma::lister::testing::TempDirectory root;
    const std::filesystem::path odd = root.Path() / "\u251C\u2310";
    std::filesystem::create_directory(odd);
    std::ofstream(odd / "INSIDE.TXT") << "x";
    const dos::HostView view(dos::HostDriveTable(), root.Path().string());

    for (const std::string_view given : {"\u251C\u2310", "\u251C\u2310\\*.TXT"}) {
        const dos::Location where = BuildSearchLocation(view, given);
        ASSERT_TRUE(where.hostDirectory) << given;
        EXPECT_EQ(*where.hostDirectory, odd.string()) << given;
        EXPECT_EQ(where.components.size(), view.Resolve("").components.size() + 2) << given;
        EXPECT_EQ(where.components[where.components.size() - 2], "\xC3\xA9") << given;
        DirectoryListing listing;
        ASSERT_EQ(ScanDirectory(view, where, false, listing), ScanResult::ok);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < listing.table.entryCount; ++i)
            names.emplace_back(listing.table[i].Name());
        EXPECT_NE(std::find(names.begin(), names.end(), "INSIDE.TXT"), names.end()) << given;
    }
}

// The view is what it was when taken: a directory resolved inside its
// working directory keeps its host path even when a sibling appears and
// shifts the aliases around it.
TEST(SearchLocation, AFixtureViewResolvesWithoutChangingDirectory) {
    luma::lister::testing::TempDirectory root;
    std::filesystem::create_directories(root.Path() / "Long Name One" / "SUB");
    const std::string before = std::filesystem::current_path().string();
    const dos::HostView view(dos::HostDriveTable(), (root.Path() / "Long Name One").string());
    EXPECT_EQ(view.CurrentDirectory(view.CurrentDrive())
                  .substr(view.CurrentDirectory(view.CurrentDrive()).rfind('\\') + 1),
              "LONGNA~1");
    std::filesystem::create_directory(root.Path() / "Long Name");
    const dos::Location where = view.Resolve("SUB\\*.*");
    ASSERT_TRUE(where.hostDirectory);
    EXPECT_EQ(*where.hostDirectory, (root.Path() / "Long Name One" / "SUB").string());
    EXPECT_EQ(std::filesystem::current_path().string(), before);
}

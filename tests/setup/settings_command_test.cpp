// lumaset --show and --set on real files: the same checks and the same save as
// the menu, and a refusal leaves the file as it was.
#include "common/settings_block.h"
#include "common/settings_text.h"
#include "common/version.h"
#include "setup/settings_command.h"
#include "setup_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using namespace luma::setup::testing;

namespace {

// Holds a file for the length of one test. The path is built from the process id and the name, so
// two objects alive at once need different names, as "from" and "to" have below. With the same
// name the first to go would delete the other's file.
struct TempLister {
    std::string path;
    explicit TempLister(const std::string& name, const std::vector<std::uint8_t>& bytes)
        : path(TempPath(name)) {
        WriteFile(path, bytes);
    }
    ~TempLister() {
        // For root, MakeReadOnly sets the immutable flag, and such a file cannot be removed until
        // the flag is cleared. Without this step the read-only test would leave its file behind.
        MakeWritable(path);
        std::remove(path.c_str());
    }
};

// Takes the words as they stand after the program name and runs parser and command in this
// process, so status, output and error text come back as values. The words are views: the strings
// behind them must live until the call returns.
CommandOutcome Lumaset(std::vector<std::string_view> arguments) {
    return RunSetupCommand(luma::dos::HostView::FromHost(), ParseSetupCommand(arguments));
}

// Gives each line to --set as one argument and puts the path last, where the parser looks for the
// file. Fed with the output of --show, it demands that --set accepts each line --show prints.
CommandOutcome SetLines(const std::string& lines, const std::string& path) {
    std::vector<std::string> words;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) words.push_back(line);
    std::vector<std::string_view> arguments = {"--set"};
    // The views are taken only once `words` is complete. A push_back after this could move the
    // strings and leave the views pointing at freed memory.
    arguments.insert(arguments.end(), words.begin(), words.end());
    arguments.push_back(path);
    return Lumaset(arguments);
}

// Flags, choices and filler changed, as a user could in the menu.
SettingsBlock Edited() {
    SettingsBlock block = ShippedSettings();
    // The index counts from 0 and the names on the command line from 1, so this entry is
    // extension.11 there.
    block.SetExtensionText(10, "MP3");
    block.extensionColors[10] = 0x0E;
    block[defaultColor] = 0x1E;
    block[clearScreen] = 0;
    block[showHidden] = 1;
    block[defaultSort] = 3;
    // The first filler byte is the length and the character follows it, hence the + 1. The length
    // stays at the shipped 1.
    block.defaults[ByteOf(attributeFiller) + 1] = '.';
    return block;
}

} // namespace

TEST(SettingsCommand, ShowPrintsTheBlockOfTheFile) {
    TempLister lister("show", ListerImage(Edited()));
    const CommandOutcome shown = Lumaset({"--show", lister.path});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, SettingsText(Edited()));
    EXPECT_EQ(shown.err, "");
}

TEST(SettingsCommand, ShowThenSetCarriesTheBlockByteForByte) {
    TempLister from("from", ListerImage(Edited()));
    // The target is 30000 bytes and the source has the default 20000. A --set that copied the file
    // instead of the block would change the length and be caught.
    TempLister to("to", ListerImage(ShippedSettings(), 30000));
    const CommandOutcome set = SetLines(Lumaset({"--show", from.path}).out, to.path);
    ASSERT_EQ(set.status, 0) << set.err;
    // The expected file is the old target image with just the block's bytes replaced at
    // SETTINGS_OFFSET, so a stray write before or behind the block shows up as a difference.
    std::vector<std::uint8_t> expected = ListerImage(ShippedSettings(), 30000);
    const auto block = Edited().Bytes();
    std::copy(block.begin(), block.end(), expected.begin() + SETTINGS_OFFSET);
    EXPECT_EQ(ReadFile(to.path), expected); // nothing outside the block written
}

// Whatever the block holds: values no editor stores are carried as well.
TEST(SettingsCommand, ShowThenSetCarriesAnOddBlockByteForByte) {
    SettingsBlock odd = Edited();
    // An entry takes four bytes, a length and up to three characters. Length 2 makes the text
    // "mp", and the '4' is left over behind it. At 4 * 11 the entry fills bytes 44 to 47 and is
    // extension.12 on the command line.
    const std::uint8_t entry[] = {2, 'm', 'p', '4'}; // lower case, a byte behind the text
    std::copy(std::begin(entry), std::end(entry), odd.extensions.begin() + 4 * 11);
    // No flag byte gets an odd value here: the save would turn it into 1, and the two files could
    // not match.
    odd[reviewMode] = 5;
    odd[listOrder] = 2;
    // 7 lies beyond the choices 0 to 4, and a typed defaultSort=5 is refused further down. What
    // --show prints for such a byte must nevertheless be taken back by --set.
    odd[defaultSort] = 7;
    odd[attributeFiller] = 0xFF;
    TempLister from("oddfrom", ListerImage(odd));
    TempLister to("oddto", ListerImage(ShippedSettings()));
    const CommandOutcome set = SetLines(Lumaset({"--show", from.path}).out, to.path);
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(ReadFile(to.path), ListerImage(odd));
}

TEST(SettingsCommand, SetSavesAsTheMenuDoes) {
    // The save turns every flag byte into 0 or 1, as the menu's save does.
    SettingsBlock odd = ShippedSettings();
    // This setting is not named in the arguments below. Its change from 0x7F to 1 can therefore
    // only come from the save itself.
    odd[megabyteSizes] = 0x7F;
    TempLister lister("menu", ListerImage(odd));
    // One value is given in hexadecimal and one in decimal, and both must be read: 0x1E is 30, and
    // 12 is 0x0C.
    ASSERT_EQ(Lumaset({"--set", "defaultColor=0x1E", "timeColor=12", lister.path}).status, 0);
    SettingsBlock expected = odd;
    expected[defaultColor] = 0x1E;
    expected[timeColor] = 12;
    expected[megabyteSizes] = 1;
    const std::vector<std::uint8_t> bytes = ReadFile(lister.path);
    EXPECT_EQ(SettingsBlock::FromBytes(bytes.data() + SETTINGS_OFFSET), expected);
}

// The doubled backslash passes the command the four characters \x82, which it has to turn into one
// byte before raising the case. Then m, p and 0x82 become M, P and 0x90, which just fills the
// three characters of an entry.
TEST(SettingsCommand, ExtensionsUpperCasedAsTheEditorDoes) {
    TempLister lister("upper", ListerImage(ShippedSettings()));
    // 0x82 is e acute in code page 437, 0x90 its capital.
    ASSERT_EQ(Lumaset({"--set", "extension.12=mp\\x82:0x0E", lister.path}).status, 0);
    const std::vector<std::uint8_t> bytes = ReadFile(lister.path);
    // The twelfth entry on the command line is index 11 here.
    EXPECT_EQ(SettingsBlock::FromBytes(bytes.data() + SETTINGS_OFFSET).ExtensionText(11), "MP\x90");
}

TEST(SettingsCommand, RefusalsExitNonZeroWithOneLineAndLeaveTheFile) {
    // As long as a default ListerImage, so the contents must be the reason for the refusal and not
    // the size.
    std::vector<std::uint8_t> foreign(20000, 'x');
    std::vector<std::uint8_t> tooShort = ListerImage(ShippedSettings());
    // One byte less than the block needs, the smallest cut that has to be refused.
    tooShort.resize(SETTINGS_END - 1); // ends inside the block
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> assignments;
        std::string message; // the end of the one line on standard error
    };
    // In the last two cases a valid assignment comes before the bad one. A command that saved as
    // it went along would have written defaultColor before it met the error, and the comparison of
    // the file would fail.
    const std::vector<Case> cases = {
        {"foreign", foreign, {"defaultColor=0x1E"}, "Not A Lumalister File!"},
        {"short", tooShort, {"defaultColor=0x1E"}, "Not A Lumalister File!"},
        {"unknown",
         ListerImage(ShippedSettings()),
         {"defaultColor=0x1E", "colour=1"},
         "colour: unknown setting"},
        {"range",
         ListerImage(ShippedSettings()),
         {"defaultColor=0x1E", "defaultSort=5"},
         "defaultSort: '5' is not a choice from 0 to 4"},
    };
    for (const Case& c : cases) {
        TempLister lister(c.name, c.bytes);
        std::vector<std::string_view> arguments = {"--set"};
        // The views point into `cases`, which outlives the call.
        arguments.insert(arguments.end(), c.assignments.begin(), c.assignments.end());
        arguments.push_back(lister.path);
        const CommandOutcome outcome = Lumaset(arguments);
        EXPECT_NE(outcome.status, 0) << c.name;
        EXPECT_TRUE(outcome.err.starts_with("lumaset: ")) << outcome.err;
        // Only the end is compared, as the temp path changes with the process id.
        EXPECT_TRUE(outcome.err.ends_with(c.message + "\n")) << outcome.err;
        // Together with the check above, a count of 1 means the closing line feed is the only one.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(ReadFile(lister.path), c.bytes) << c.name;
    }
}

TEST(SettingsCommand, ReadOnlyFileIsRefused) {
    TempLister lister("readonly", ListerImage(ShippedSettings()));
    // Root needs a file system that supports the immutable flag. Where it does not, the write
    // would succeed and the test would prove nothing.
    if (!MakeReadOnly(lister.path)) GTEST_SKIP() << "no way to make a file read-only here";
    const CommandOutcome outcome = Lumaset({"--set", "defaultColor=0x1E", lister.path});
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.err, "lumaset: " + lister.path + ": File Is Read-Only: Not Saved!\n");
    // ListerImage computes its filler from the position, so a second call gives the same bytes to
    // compare with.
    EXPECT_EQ(ReadFile(lister.path), ListerImage(ShippedSettings()));
    // Showing a read-only file works.
    EXPECT_EQ(Lumaset({"--show", lister.path}).status, 0);
}

// The line feed and the escape byte in the name must come out as the text \x0A and \x1B. Raw, the
// first would split the message and the second would start a terminal control sequence. The b
// after \x0A is the next letter of the name, not a part of the number.
TEST(SettingsCommand, AFileNameIsShownOnOneLine) {
    const CommandOutcome outcome = Lumaset({"--show", "/nonexistent/a\nb\x1b[2J"});
    EXPECT_EQ(outcome.err, "lumaset: /nonexistent/a\\x0Ab\\x1B[2J: File Not Found!\n");
}

TEST(SettingsCommand, MissingFile) {
    const CommandOutcome outcome = Lumaset({"--show", "/nonexistent/LUMALST.EXE"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.err, "lumaset: /nonexistent/LUMALST.EXE: File Not Found!\n");
}

TEST(SetupCommandLine, Forms) {
    struct Case {
        std::vector<std::string_view> arguments;
        CommandForm form;
        std::string file;
        // Rows that name no layer expect the lister, so they also check that the parser does not
        // pick a settings file unasked.
        SettingsLayer layer = SettingsLayer::lister;
    };
    // After --set the last word is the target and at least one assignment must precede it: a=1 b=2
    // f gives file f, while f alone is wrong. --user or --system stands in the place of the file,
    // so a file and a layer together, or two layers, are wrong too.
    const std::vector<Case> cases = {
        {{}, CommandForm::screen, ""},
        {{"lumalst"}, CommandForm::screen, "lumalst"},
        {{"lumalst", "extra"}, CommandForm::screen, "lumalst"}, // only the first is used
        {{"--help"}, CommandForm::help, ""},
        {{"-h"}, CommandForm::help, ""},
        {{"--version"}, CommandForm::version, ""},
        {{"--show", "f"}, CommandForm::show, "f"},
        {{"--set", "a=1", "b=2", "f"}, CommandForm::set, "f"},
        {{"--show"}, CommandForm::wrong, ""},
        {{"--show", "f", "g"}, CommandForm::wrong, ""},
        {{"--set", "f"}, CommandForm::wrong, ""},
        {{"--version", "x"}, CommandForm::wrong, ""},
        {{"--frobnicate"}, CommandForm::wrong, ""},
        // A settings file in place of the lister file.
        {{"--user"}, CommandForm::screen, "", SettingsLayer::user},
        {{"--system"}, CommandForm::screen, "", SettingsLayer::system},
        {{"--show", "--user"}, CommandForm::show, "", SettingsLayer::user},
        {{"--show", "--system"}, CommandForm::show, "", SettingsLayer::system},
        {{"--set", "showTotals=off", "--user"}, CommandForm::set, "", SettingsLayer::user},
        {{"--set", "a=1", "b=2", "--system"}, CommandForm::set, "", SettingsLayer::system},
        {{"--user", "lumalst"}, CommandForm::wrong, ""},
        {{"--system", "--user"}, CommandForm::wrong, ""},
        {{"--show", "--user", "lumalst"}, CommandForm::wrong, ""},
        {{"--set", "--user"}, CommandForm::wrong, ""},
        {{"--users"}, CommandForm::wrong, ""},
    };
    for (const Case& c : cases) {
        const SetupCommand command = ParseSetupCommand(c.arguments);
        EXPECT_EQ(command.form, c.form) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(command.file, c.file) << ::testing::PrintToString(c.arguments);
        // For a wrong command line the layer is left open, but the file name must still be empty,
        // as checked above.
        if (c.form != CommandForm::wrong) {
            EXPECT_EQ(command.layer, c.layer) << ::testing::PrintToString(c.arguments);
        }
    }
    EXPECT_EQ(ParseSetupCommand({"--set", "a=1", "--user"}).assignments,
              (std::vector<std::string>{"a=1"}));
    EXPECT_EQ(ParseSetupCommand({"--set", "a=1", "b=2", "f"}).assignments,
              (std::vector<std::string>{"a=1", "b=2"}));
    const CommandOutcome wrong = Lumaset({"--frobnicate"});
    // 2 marks a command line that could not be understood. A refusal while carrying out a valid
    // one gives 1, as the layer tests expect.
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err,
              "lumaset: unknown option '--frobnicate' (lumaset --help shows the usage)\n");
}

TEST(SetupCommandLine, VersionAndHelp) {
    EXPECT_EQ(Lumaset({"--version"}).out, "lumaset " + std::string(VERSION) + "\n");
    // The line above follows the constant whatever it holds. This one pins it, so a new version
    // number has to be entered here as well.
    EXPECT_EQ(std::string(VERSION), "3.00");
    const CommandOutcome help = Lumaset({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--set NAME=VALUE"), std::string::npos);
}

namespace {

// A file that is not there reads as empty text, so a match with some text also shows that the file
// exists.
std::string TextOf(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

// A lister and the two settings files in a folder of their own.
class LayerCommand : public ::testing::Test {
  protected:
    // Makes the system file's folder but not the user's, so that --set --user has to create that
    // one. Neither settings file exists until a test puts it there.
    void SetUp() override {
        folder = TempPath("layer_command");
        std::filesystem::create_directories(folder + "/etc");
        sources.baseLister = folder + "/lumalst";
        sources.files = {folder + "/etc/lumalst.conf", folder + "/home/lumalister/lumalst.conf"};
        WriteFile(sources.baseLister, ListerImage(ShippedSettings()));
        lister = ReadFile(sources.baseLister);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The path must contain a slash. Without one the whole name would be taken for the folder to
    // make, and the file could not be written.
    void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(path.substr(0, path.rfind('/')));
        WriteFile(path, {text.begin(), text.end()});
    }
    // Passes the test's own sources, which keeps the settings files of the host out of the result.
    CommandOutcome Run(std::vector<std::string_view> arguments) {
        return RunSetupCommand(luma::dos::HostView::FromHost(), ParseSetupCommand(arguments),
                               sources);
    }
    // Builds the expected block by laying the lines over the shipped settings in order. A line
    // that does not apply fails the test by name, so a misspelt one cannot pass as no change.
    static SettingsBlock With(std::initializer_list<const char*> lines) {
        SettingsBlock block = ShippedSettings();
        for (const char* line : lines) EXPECT_TRUE(ApplySetting(block, line).applied) << line;
        return block;
    }

    std::string folder;
    SettingsSources sources;
    std::vector<std::uint8_t> lister;
};

} // namespace

TEST_F(LayerCommand, ShowPrintsEverySettingTheLayerGives) {
    Put(sources.files.system, "showTotals=off\n");
    Put(sources.files.user, "# mine\ndefaultSort=3\nbogus=1\n");
    // The user's defaultSort=3 must not show here: a layer is shown over what lies beneath it,
    // never with what lies above.
    const CommandOutcome system = Run({"--show", "--system"});
    EXPECT_EQ(system.status, 0);
    EXPECT_EQ(system.out, SettingsText(With({"showTotals=off"})));
    EXPECT_EQ(system.err, "");
    const CommandOutcome user = Run({"--show", "--user"});
    EXPECT_EQ(user.status, 0);
    EXPECT_EQ(user.out, SettingsText(With({"showTotals=off", "defaultSort=3"})));
    EXPECT_EQ(user.err, "lumaset: " + sources.files.user + ":3: bogus: unknown setting\n");
}

TEST_F(LayerCommand, SetWritesTheLayerFileOnly) {
    Put(sources.files.system, "showTotals=off\n");
    // Against the system's value, then back to it; the folder is made.
    EXPECT_EQ(Run({"--set", "showTotals=on", "clearScreen=on", "--user"}).status, 0);
    EXPECT_EQ(TextOf(sources.files.user), "clearScreen=on\nshowTotals=on\n"); // block order
    // The system file already says off, so the user's file needs no line of its own and
    // showTotals=on is dropped from it. Only differences from the layers beneath are stored.
    EXPECT_EQ(Run({"--set", "showTotals=off", "--user"}).status, 0);
    EXPECT_EQ(TextOf(sources.files.user), "clearScreen=on\n");
    EXPECT_EQ(Run({"--set", "defaultSort=2", "--system"}).status, 0);
    EXPECT_EQ(TextOf(sources.files.system), "showTotals=off\ndefaultSort=2\n");
    EXPECT_EQ(ReadFile(sources.baseLister), lister) << "the lister's block stays";
    // A refusal writes nothing.
    const CommandOutcome refused = Run({"--set", "clearScreen=off", "defaultSort=9", "--user"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(TextOf(sources.files.user), "clearScreen=on\n");
}

TEST_F(LayerCommand, RefusalsNameWhatFailed) {
    struct Case {
        const char* what;
        std::function<void(SettingsSources&)> prepare;
        std::vector<std::string_view> arguments;
        std::string err; // after "lumaset: "
    };
    // LISTER and SYSTEM stand for paths that are known only after SetUp. In the last case a folder
    // is made where the system file belongs, so the path exists but cannot be read as a file.
    const Case cases[] = {
        {"no lister to lay the layer over",
         [](SettingsSources& s) { std::filesystem::remove(s.baseLister); },
         {"--show", "--user"},
         "LISTER: File Not Found!"},
        {"no place for the user's file",
         [](SettingsSources& s) { s.files.user.clear(); },
         {"--set", "showTotals=off", "--user"},
         "--user: No Place For The Settings File!"},
        {"a file that cannot be read",
         [](SettingsSources& s) { std::filesystem::create_directories(s.files.system); },
         {"--show", "--system"},
         "SYSTEM: Cannot Read The Settings!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages the folder or the sources, so both are built anew. Without this the
        // second case would still lack its lister.
        TearDown();
        SetUp();
        c.prepare(sources);
        const CommandOutcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 1);
        std::string err = c.err;
        for (const auto& [mark, path] :
             {std::pair<std::string, std::string>{"LISTER", sources.baseLister},
              {"SYSTEM", sources.files.system}})
            if (err.starts_with(mark)) err = path + err.substr(mark.size());
        EXPECT_NE(outcome.err.find("lumaset: " + err + "\n"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

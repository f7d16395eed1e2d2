// Settings files: where they are, what their lines do to a block, what a
// save writes into them.
#include "common/settings_file.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/settings_text.h"
#include "common/system.h"
#include "tests/lister/temp_dir.h"

using namespace luma;
using enum luma::DefaultsByte;

namespace {

// One row of the path table; a null pointer stands for a variable that is not set.
struct PathCase {
    const char* configHome;
    const char* home;
    const char* expected;
};

TEST(SettingsFilePaths, UserFileFollowsTheConfigurationFolder) {
    // The configuration folder counts only when it is an absolute path; an unset, empty or
    // relative one gives way to .config under the home folder. The home folder must be absolute
    // too, so "conf" with "home" gives no path at all. A slash at the end of either is not
    // doubled.
    const PathCase cases[] = {
        {"/x/conf", "/home/a", "/x/conf/lumalister/lumalst.conf"},
        {"/x/conf/", "/home/a", "/x/conf/lumalister/lumalst.conf"},
        {nullptr, "/home/a", "/home/a/.config/lumalister/lumalst.conf"},
        {"", "/home/a", "/home/a/.config/lumalister/lumalst.conf"},
        {"conf", "/home/a/", "/home/a/.config/lumalister/lumalst.conf"},
        {"./conf", "/", "/.config/lumalister/lumalst.conf"},
        {nullptr, nullptr, ""},
        {"conf", "home", ""},
        {"/x", "", "/x/lumalister/lumalst.conf"},
    };
    for (const PathCase& c : cases) {
        // Null is replaced before printing, because a null character pointer must not be streamed
        // as text.
        EXPECT_EQ(UserSettingsPath(c.configHome, c.home), c.expected)
            << (c.configHome ? c.configHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(SettingsFilePaths, SystemFileIsInEtcUnlessTheVariableNamesAnother) {
    EXPECT_EQ(SystemSettingsPath(nullptr), "/etc/lumalister/lumalst.conf");
    EXPECT_EQ(SystemSettingsPath("/tmp/sys.conf"), "/tmp/sys.conf");
    // An empty variable is not the same as an unset one: it gives an empty path, which the reader
    // treats as no file.
    EXPECT_EQ(SystemSettingsPath(""), "");
}

// Each kind of line a file may hold, and what it does.
TEST(SettingsFileText, LinesThatCannotBeUsedAreSkippedWithOneMessageEach) {
    const std::string text = "# a comment\n"
                             "\n"
                             "   \t\n"
                             "showTotals=on\n"
                             "  # indented comment\n"
                             "noSuchSetting=on\n"
                             "defaultSort=9\n"
                             "just words\n"
                             "=on\n"
                             "reviewMode = on \r\n"
                             "extension.1=LongOne:0x0A\n"
                             "defaultColor=0x1E";
    SettingsBlock block = ShippedSettings();
    std::vector<std::string> messages;
    ApplySettingsText(block, text, "/etc/x.conf", messages);

    // Only the three usable lines change the block. Flags are stored inverted, so "on" is 0.
    SettingsBlock expected = ShippedSettings();
    expected[showTotals] = 0;
    expected[reviewMode] = 0;
    expected[defaultColor] = 0x1E;
    EXPECT_EQ(block, expected);
    // The numbers count every line of the text, skipped ones too, which is why the first message
    // says 6.
    const std::vector<std::string> wanted = {
        "/etc/x.conf:6: noSuchSetting: unknown setting",
        "/etc/x.conf:7: defaultSort: '9' is not a choice from 0 to 4",
        "/etc/x.conf:8: 'just words' is not name=value",
        "/etc/x.conf:9: '=on' is not name=value",
        "/etc/x.conf:11: extension.1: 'LongOne:0x0A' is not an extension of at most 3 characters "
        "and a colour",
    };
    EXPECT_EQ(messages, wanted);
}

TEST(SettingsFileText, LaterLinesWinAndMessagesShowNoControlBytes) {
    SettingsBlock block = ShippedSettings();
    std::vector<std::string> messages;
    ApplySettingsText(block, "showTotals=on\nshowTotals=off\nbad\x1b[2J=1\n", "/tmp/\x07.conf",
                      messages);
    // The value 1 is "off", from the second line. Control bytes in the file name and in the
    // setting's name are shown as \x07 and \x1B, so printing a message sends none of them to the
    // terminal.
    EXPECT_EQ(block[showTotals], 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "/tmp/\\x07.conf:3: bad\\x1B[2J: unknown setting");
}

// Gives each test a temporary folder and clears injected faults afterwards, so that none reaches
// the next test. temp_ has to be declared before dir_, which is initialised from it.
class SettingsFileRead : public ::testing::Test {
  protected:
    void TearDown() override { sys::ClearFaults(); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    lister::testing::TempDirectory temp_;
    const std::string dir_ = temp_.Path().string();
};

TEST_F(SettingsFileRead, MissingFileIsNoFileAndNoMessage) {
    // Four ways to have no file: a missing name, a missing folder, a path that runs through a
    // regular file, and an empty path. None of them is an error.
    for (const std::string& path : {dir_ + "/none.conf", dir_ + "/none/lumalst.conf",
                                    Write("plain", "x") + "/lumalst.conf", std::string()}) {
        SettingsBlock block = ShippedSettings();
        std::vector<std::string> messages;
        ApplySettingsFile(block, path, messages);
        EXPECT_EQ(block, ShippedSettings()) << path;
        EXPECT_TRUE(messages.empty()) << path;
        EXPECT_FALSE(ReadSettingsFile(path).exists) << path;
    }
}

TEST_F(SettingsFileRead, FileIsAppliedLineByLine) {
    const std::string path = Write("lumalst.conf", "# mine\nshowHidden=on\nfoo=1\n");
    SettingsBlock block = ShippedSettings();
    // The list starts with an entry to show that messages are added to it and earlier ones stay,
    // as when several files are read in turn.
    std::vector<std::string> messages = {"earlier"};
    ApplySettingsFile(block, path, messages);
    EXPECT_TRUE(block.On(showHidden));
    EXPECT_EQ(messages, (std::vector<std::string>{"earlier", path + ":3: foo: unknown setting"}));
}

TEST_F(SettingsFileRead, FileThatCannotBeReadGivesOneMessage) {
    const std::string path = Write("lumalst.conf", "showHidden=on\n");
    // The folder needs no injected error, so its fault holds only zeros and the reason comes from
    // the folder itself. The other two cases fail a good file, once at opening and once at
    // reading.
    struct Case {
        std::string path;
        sys::Fault fault;
        const char* reason;
    } cases[] = {
        {dir_, {sys::Call::read, 0, 0, 0, 0}, "Is a directory"},
        {path, {sys::Call::open, 0, EACCES}, "Permission denied"},
        {path, {sys::Call::read, 0, EIO}, "Input/output error"},
    };
    for (const Case& c : cases) {
        sys::FaultScope faults{c.fault};
        SettingsBlock block = ShippedSettings();
        std::vector<std::string> messages;
        ApplySettingsFile(block, c.path, messages);
        // The block must be untouched after a failure, even though the file holds a valid line.
        EXPECT_EQ(block, ShippedSettings()) << c.reason;
        EXPECT_EQ(messages, std::vector<std::string>{"cannot read '" + c.path + "': " + c.reason});
    }
}

TEST_F(SettingsFileRead, FileAboveOneMebibyteIsRefusedUnread) {
    // 1,048,577 bytes, one more than the limit. The content is a single comment line, so only the
    // size can be the cause of the refusal.
    const std::string path = Write("big.conf", std::string((1 << 20) + 1, '#'));
    const SettingsFileText file = ReadSettingsFile(path);
    // A refused file still counts as existing, which sets it apart from a missing one: that gives
    // neither an error nor a message.
    EXPECT_TRUE(file.exists);
    EXPECT_EQ(file.error, EFBIG);
    EXPECT_EQ(file.problem, "cannot read '" + path + "': File too large");
}

// What a save writes, from the file as it was, the layer below and the
// block wanted.
TEST(LayerFileText, KeepsOtherLinesAndWritesOnlyWhatDiffers) {
    SettingsBlock below = ShippedSettings();
    below[megabyteSizes] = 1; // a lower layer turned it off
    SettingsBlock wanted = below;
    // The wanted block starts as a copy of the layer below, so just the settings changed from here
    // on can differ from it.
    wanted[defaultColumns] = 3;  // its line is rewritten
    wanted[megabyteSizes] = 0;   // on again, which differs from below: appended
    wanted[defaultColor] = 0x1F; // kept as written
    wanted[defaultSort] = 2;     // appended
    wanted.SetExtensionText(10, "CAB");
    wanted.extensionColors[10] = 0x0B;
    const std::string old = "# my settings\n"
                            "defaultColumns=1\n"
                            "\n"
                            "futureSetting=7\n"
                            "defaultColor = 0x1f\r\n"
                            "reviewMode=on\n" // equal to below: goes
                            "  # the end\n"
                            "defaultColumns=2\n" // a repeat: goes
                            "garbage line";
    const std::string expected = "# my settings\n"
                                 "defaultColumns=3\n"
                                 "\n"
                                 "futureSetting=7\n"
                                 "defaultColor = 0x1f\r\n"
                                 "  # the end\n"
                                 "garbage line\n"
                                 "extension.11=CAB:0x0B\n"
                                 "megabyteSizes=on\n"
                                 "defaultSort=2\n";
    // The first defaultColumns line is rewritten in place, and the repeat goes. The defaultColor
    // line already gives 0x1F, so its spacing, lower case and carriage return survive. Unknown and
    // unusable lines stay. "garbage line" gets the line end it lacked, so that the first appended
    // setting does not run into it. Appended lines come in the writer's own order, not in the
    // order of the assignments above.
    const std::string text = LayerFileText(old, below, wanted);
    EXPECT_EQ(text, expected);

    // The file gives the wanted block over the one below, and saving it
    // again changes nothing.
    SettingsBlock back = below;
    std::vector<std::string> messages;
    ApplySettingsText(back, text, "f", messages);
    EXPECT_EQ(back, wanted);
    EXPECT_EQ(LayerFileText(text, below, wanted), text);
}

TEST(LayerFileText, NothingDiffersNothingWritten) {
    EXPECT_EQ(LayerFileText("", ShippedSettings(), ShippedSettings()), "");
    // Lines that only repeat the layer below are dropped, which can leave the file empty; a
    // comment stays.
    EXPECT_EQ(
        LayerFileText("showTotals=off\ndefaultSort=0\n", ShippedSettings(), ShippedSettings()), "");
    EXPECT_EQ(LayerFileText("# only this\n", ShippedSettings(), ShippedSettings()),
              "# only this\n");
}

TEST(LayerFileText, EveryDifferingSettingIsWrittenAndGivesTheBlockBack) {
    const SettingsBlock below = ShippedSettings();
    SettingsBlock wanted = below;
    std::vector<std::string> messages;
    // The wanted block is made by the parser itself, so the test covers writing and reading as a
    // pair.
    ApplySettingsText(wanted,
                      "extension.30=\\x2A:0x01\nspareColors.3=0x00\nreservedFlags.6=on\n"
                      "attributeFiller=\nspareBytes.1=0xFF\nlistOrder=1\n",
                      "f", messages);
    // The message is streamed only when the assertion fails, so messages[0] is not touched while
    // the list is empty.
    ASSERT_TRUE(messages.empty()) << messages[0];
    const std::string text = LayerFileText("", below, wanted);
    // The order differs from the input: listOrder moves ahead of spareBytes.1, and attributeFiller
    // comes last. An empty filler and a zero colour differ from the shipped values, so both are
    // written out.
    EXPECT_EQ(text, "extension.30=\\x2A:0x01\nspareColors.3=0x00\nreservedFlags.6=on\n"
                    "listOrder=1\nspareBytes.1=0xFF\nattributeFiller=\n");
    SettingsBlock back = below;
    ApplySettingsText(back, text, "f", messages);
    EXPECT_EQ(back, wanted);
}

} // namespace

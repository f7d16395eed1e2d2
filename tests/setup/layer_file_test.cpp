// A settings file edited as a layer: what it gives over the layers below,
// what a save writes, the check for a change made meanwhile, and a failed
// save that leaves the old file whole.
#include "common/settings_text.h"
#include "common/system.h"
#include "setup/layer_file.h"
#include "setup_fixture.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using namespace luma::setup::testing;

namespace {

std::string Text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}
void WriteText(const std::string& path, const std::string& text) {
    WriteFile(path, {text.begin(), text.end()});
}

// A folder of its own for the two files, removed with everything in it.
class LayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = TempPath("layers");
        // Only the top folder is made, so a test starts with neither settings file nor their
        // folders; this lets a save show that it creates them.
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        paths = {folder + "/etc/lumalst.conf", folder + "/home/.config/lumalister/lumalst.conf"};
    }
    void TearDown() override {
        // The read-only test at the end leaves the system file protected, and that has to be
        // lifted before the tree is removed.
        MakeWritable(paths.system);
        std::filesystem::remove_all(folder);
    }
    // Writes a file, with the folders on its way.
    void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(path.substr(0, path.rfind('/')));
        WriteText(path, text);
    }
    // Works on its own copy, so a block passed in, such as file.Block(), stays as it was. A line
    // that does not apply fails the test, but the remaining lines are still tried.
    static SettingsBlock With(SettingsBlock block, std::initializer_list<const char*> lines) {
        for (const char* line : lines) EXPECT_TRUE(ApplySetting(block, line).applied) << line;
        return block;
    }

    std::string folder;
    SettingsFilePaths paths;
    const SettingsBlock lister = ShippedSettings();
};

} // namespace

TEST_F(LayerTest, EachLayerGivesTheBlockBelowWithItsLines) {
    Put(paths.system, "# site\nshowTotals=off\ndefaultSort=2\n");
    Put(paths.user, "defaultSort=3\nbogus=1\n\n");
    LayerFile system, user;
    ASSERT_EQ(system.Open(SettingsLayer::system, lister, paths), LayerOpenStatus::opened);
    ASSERT_EQ(user.Open(SettingsLayer::user, lister, paths), LayerOpenStatus::opened);
    EXPECT_EQ(system.Below(), lister);
    EXPECT_EQ(system.Block(), With(lister, {"showTotals=off", "defaultSort=2"}));
    // The user layer was opened from the same paths, not from the system object, so it has read
    // the system file itself to get the block it stands on.
    EXPECT_EQ(user.Below(), system.Block());
    EXPECT_EQ(user.Block(), With(lister, {"showTotals=off", "defaultSort=3"}));
    // Messages count file lines from 1, and the bad line is skipped, not fatal: defaultSort=3
    // before it still holds.
    EXPECT_EQ(user.Messages(),
              (std::vector<std::string>{paths.user + ":2: bogus: unknown setting"}));
    EXPECT_TRUE(system.Messages().empty());
}

TEST_F(LayerTest, OpeningRefusesALayerWithoutAPlaceOrAFileThatCannotBeRead) {
    LayerFile file;
    EXPECT_EQ(file.Open(SettingsLayer::user, lister, {paths.system, ""}), LayerOpenStatus::noPlace);
    // A folder where the file should be: it exists and cannot be read.
    std::filesystem::create_directories(paths.user);
    EXPECT_EQ(file.Open(SettingsLayer::user, lister, paths), LayerOpenStatus::cannotRead);
    ASSERT_EQ(file.Messages().size(), 1u);
    EXPECT_NE(file.Messages()[0].find("cannot read"), std::string::npos);
    // A missing file is an empty layer.
    EXPECT_EQ(file.Open(SettingsLayer::system, lister, paths), LayerOpenStatus::opened);
    // The same object has just refused twice; a new Open must start afresh and give the lister's
    // block unchanged.
    EXPECT_EQ(file.Block(), lister);
}

// What a save of the user layer writes, from the file as it was and the
// block wanted; the system file below says showTotals=off.
TEST_F(LayerTest, ASaveWritesOnlyWhatDiffersFromTheLayersBelow) {
    // One save: the changes are applied to the block as opened, so a case with none saves what the
    // file already gives.
    struct Case {
        const char* what;
        const char* before; // nullptr: no file
        std::vector<const char*> changes;
        const char* after;
    };
    const Case cases[] = {
        {"a new file in a new folder", nullptr, {"clearScreen=on"}, "clearScreen=on\n"},
        {"comments and unknown names kept",
         "# mine\nfutureSetting=7\n\nclearScreen=on\n",
         {"defaultSort=3"},
         "# mine\nfutureSetting=7\n\nclearScreen=on\ndefaultSort=3\n"},
        {"a line now equal to the layer below goes",
         "clearScreen=on\ndefaultSort=3\n",
         {"clearScreen=off"},
         "defaultSort=3\n"},
        {"a changed value rewritten in its place",
         "# a\ndefaultSort=3\n# b\n",
         {"defaultSort=1"},
         "# a\ndefaultSort=1\n# b\n"},
        {"back to the system's value", "showTotals=on\n", {"showTotals=off"}, ""},
        {"against the system's value", "", {"showTotals=on"}, "showTotals=on\n"},
        {"a line kept as written when it gives the value",
         "  defaultSort = 3  \n",
         {},
         "  defaultSort = 3  \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts without the home tree, so a null before means neither file nor folder,
        // while an empty string makes an empty file.
        std::filesystem::remove_all(folder + "/home");
        Put(paths.system, "showTotals=off\n");
        if (c.before) Put(paths.user, c.before);
        LayerFile file;
        ASSERT_EQ(file.Open(SettingsLayer::user, lister, paths), LayerOpenStatus::opened);
        SettingsBlock wanted = file.Block();
        for (const char* change : c.changes) ASSERT_TRUE(ApplySetting(wanted, change).applied);
        EXPECT_EQ(SaveSettings(file, wanted), SaveStatus::saved);
        EXPECT_EQ(Text(paths.user), c.after);
        EXPECT_EQ(file.Block(), wanted);
        if (!c.before) {
            // The user's folders are made private.
            struct stat st {};
            ASSERT_EQ(::stat((folder + "/home/.config/lumalister").c_str(), &st), 0);
            // The mask drops the file type bits that st_mode also carries.
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        // What the file gives now is what was saved.
        LayerFile again;
        ASSERT_EQ(again.Open(SettingsLayer::user, lister, paths), LayerOpenStatus::opened);
        EXPECT_EQ(again.Block(), wanted);
    }
}

TEST_F(LayerTest, ASaveDoesNotSilentlyUndoAChangeMadeOnDisk) {
    Put(paths.user, "defaultSort=3\n");
    LayerFile mine;
    ASSERT_EQ(mine.Open(SettingsLayer::user, lister, paths), LayerOpenStatus::opened);
    {
        LayerFile other;
        ASSERT_EQ(other.Open(SettingsLayer::user, lister, paths), LayerOpenStatus::opened);
        ASSERT_EQ(SaveSettings(other, With(other.Block(), {"clearScreen=on"})), SaveStatus::saved);
    }
    // Built from the block read before the other save, so it still has clearScreen at its old
    // value; saving it unasked would undo the other change.
    const SettingsBlock wanted = With(mine.Block(), {"showTotals=off"});
    EXPECT_EQ(SaveSettings(mine, wanted), SaveStatus::changedOnDisk);
    EXPECT_EQ(Text(paths.user), "defaultSort=3\nclearScreen=on\n");
    // Overwritten on purpose: the lines of the other save that this block
    // does not give go, the file's other lines stay.
    EXPECT_EQ(SaveSettings(mine, wanted, SaveCheck::overwriteChanges), SaveStatus::saved);
    EXPECT_EQ(Text(paths.user), "defaultSort=3\nshowTotals=off\n");
    // The overwriting save also renews what the check compares with, so this one passes without
    // being forced.
    EXPECT_EQ(SaveSettings(mine, With(wanted, {"defaultSort=1"})), SaveStatus::saved);
    EXPECT_EQ(Text(paths.user), "defaultSort=1\nshowTotals=off\n");
    // A file made meanwhile where there was none counts as a change too.
    LayerFile system;
    ASSERT_EQ(system.Open(SettingsLayer::system, lister, paths), LayerOpenStatus::opened);
    Put(paths.system, "# made meanwhile\n");
    // The new file holds only a comment and gives the same settings, yet the save is refused: the
    // check looks at more than the values.
    EXPECT_EQ(SaveSettings(system, With(lister, {"showTotals=off"})), SaveStatus::changedOnDisk);
    EXPECT_EQ(Text(paths.system), "# made meanwhile\n");
}

TEST_F(LayerTest, AFailedSaveLeavesTheOldFileWhole) {
    struct Case {
        const char* what;
        sys::Fault fault;
        SaveStatus status;
    };
    // Each fault stops a different step. With skip = 1 the first open goes through and the second
    // is refused, which is the one for the new file, so the status is readOnly instead of
    // writeFailed.
    const Case cases[] = {
        {"a full disk", {.call = sys::Call::write, .error = ENOSPC}, SaveStatus::writeFailed},
        {"a failed fsync", {.call = sys::Call::fsync, .error = EIO}, SaveStatus::writeFailed},
        {"a failed rename", {.call = sys::Call::rename, .error = EIO}, SaveStatus::writeFailed},
        {"a refused new file",
         {.call = sys::Call::open, .skip = 1, .error = EACCES},
         SaveStatus::readOnly},
    };
    const std::string before = "# mine\ndefaultSort=3\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The good save at the end of a round adds a line, so the old text is put back for the
        // next one.
        Put(paths.user, before);
        LayerFile file;
        ASSERT_EQ(file.Open(SettingsLayer::user, lister, paths), LayerOpenStatus::opened);
        const SettingsBlock wanted = With(file.Block(), {"showTotals=off"});
        {
            // The fault lasts for this block only; the reads and the second save below need the
            // real calls.
            sys::FaultScope fault({c.fault});
            EXPECT_EQ(SaveSettings(file, wanted), c.status);
        }
        EXPECT_EQ(Text(paths.user), before);
        // A save that goes by way of a second file has to remove it on failure; listing the folder
        // shows a leftover under whatever name it had.
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(folder + "/home/.config/lumalister"))
            names.push_back(entry.path().filename());
        EXPECT_EQ(names, (std::vector<std::string>{"lumalst.conf"})) << "no new file left behind";
        // The next save goes through.
        EXPECT_EQ(SaveSettings(file, wanted), SaveStatus::saved);
        // The same LayerFile saves after its failure, so a failed save must not change what it
        // takes the file on disk to hold; otherwise the answer would be changedOnDisk.
        EXPECT_EQ(Text(paths.user), before + "showTotals=off\n");
    }
}

TEST_F(LayerTest, WritableAndOverridingFiles) {
    // Nothing below the test folder exists yet, so the answer comes from the closest ancestor that
    // does.
    EXPECT_TRUE(LayerWritable(paths.user)) << "its nearest folder is writable";
    EXPECT_FALSE(LayerWritable(""));
    Put(paths.system, "# only a comment\n");
    EXPECT_TRUE(OverridingFiles(lister, paths).empty()) << "a file that changes nothing";
    Put(paths.user, "showTotals=on\n"); // the shipped value
    EXPECT_TRUE(OverridingFiles(lister, paths).empty());
    Put(paths.system, "showTotals=off\n");
    // The user file still says showTotals=on and so cancels the system's off. It is left out
    // because the block it ends with is the lister's own.
    EXPECT_EQ(OverridingFiles(lister, paths), (std::vector<std::string>{paths.system}));
    Put(paths.user, "defaultSort=2\n");
    EXPECT_EQ(OverridingFiles(lister, paths), (std::vector<std::string>{paths.system, paths.user}));
    // Kept last so that a skip loses this one check only.
    if (!MakeReadOnly(paths.system)) GTEST_SKIP() << "no way to make a file read-only here";
    EXPECT_FALSE(LayerWritable(paths.system));
}

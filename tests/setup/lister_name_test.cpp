// Finding the lister file by name: host paths and names through the DOS view.
#include "dos/drives.h"
#include "setup/lister_file.h"
#include "setup/lister_name.h"
#include "setup/setup_app.h"
#include "setup_fixture.h"
#include "ui/headless_driver.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace luma::setup;
using namespace luma::setup::testing;

namespace {

// Resolves symbolic links, so two spellings of one file compare equal even when the temp folder is
// reached through a link. When realpath fails, as for a file that does not exist, the path comes
// back unchanged and the comparison shows it.
std::string Real(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

// Each test gets a fresh folder holding an executable lister, a read-only file and an empty
// subfolder. The view is optional because it can only be built in SetUp, once the folder it works
// in exists.
class ListerNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = TempPath("names");
        // Leftovers from a run that ended before TearDown would otherwise change what the lookups
        // find.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/sub");
        WriteFile(dir + "/lumalst", {'M', 'Z'});
        ::chmod((dir + "/lumalst").c_str(), 0755);
        WriteFile(dir + "/readonly.dat", {1});
        ::chmod((dir + "/readonly.dat").c_str(), 0444);
        view.emplace(luma::dos::HostDriveTable(), dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
    // The DOS view with the fixture as its working directory.
    std::optional<luma::dos::HostView> view;
};

} // namespace

TEST_F(ListerNameTest, DosNamesFindTheHostFile) {
    const std::string lister = Real(dir + "/lumalst");
    struct Case {
        const char* name;
        std::string host;
    } cases[] = {
        {"LUMALST.EXE", lister},
        {"lumalst.exe", lister},
        {"LUMALST", lister},
        {"LUMAL*.*", lister},
        {"./lumalst", lister},
        {"SUB/../LUMALST.EXE", lister},
        {"READONLY.DAT", Real(dir + "/readonly.dat")},
        {"SUB", Real(dir + "/sub")},
        {"NOPE.EXE", ""},
        {"SUB\\NOPE.EXE", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto found = FindListerFile(*view, c.name);
        // A miss becomes the empty string without passing through Real, so an empty host in the
        // table means "not found".
        EXPECT_EQ(found ? Real(*found) : std::string(), c.host) << c.name;
    }
}

TEST_F(ListerNameTest, HostPathsAreTakenAsTheyAre) {
    // Compared without Real on purpose: the result must be the very string passed in, for a file
    // and for a folder alike.
    EXPECT_EQ(FindListerFile(*view, dir + "/lumalst"), dir + "/lumalst");
    EXPECT_EQ(FindListerFile(*view, dir + "/sub"), dir + "/sub");
    EXPECT_EQ(FindListerFile(*view, dir + "/missing"), std::nullopt);
}

TEST(ListerName, ArgumentIsUsedWhole) {
    EXPECT_EQ(ListerNameFromArgument(std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(ListerNameFromArgument("X.EXE"), "X.EXE");
}

TEST_F(ListerNameTest, BesideTheProgramThenOnPath) {
    std::filesystem::create_directories(dir + "/own");
    std::filesystem::create_directories(dir + "/bin1");
    std::filesystem::create_directories(dir + "/bin2");
    WriteFile(dir + "/bin2/lumalst", {'M', 'Z'});
    WriteFile(dir + "/bin1/OTHER.EXE", {'M', 'Z'});
    std::filesystem::create_directories(dir + "/bin1/lumalst"); // a folder is no lister
    // The double colon puts an empty entry between the two folders. For LUMALST.EXE the search
    // passes the folder bin1/lumalst and the empty entry, and ends at bin2/lumalst.
    const std::string path = dir + "/bin1::" + dir + "/bin2";
    struct Case {
        const char* name;
        std::string own;
        std::string found;
    } cases[] = {
        {"LUMALST.EXE", dir + "/own", dir + "/bin2/lumalst"},
        {"lumalst.exe", "", dir + "/bin2/lumalst"},
        {"OTHER.EXE", dir + "/own", dir + "/bin1/OTHER.EXE"},
        {"MISSING.EXE", dir + "/own", ""},
        {"sub/LUMALST.EXE", dir + "/own", ""}, // a name with a folder is not searched for
        {"", dir + "/own", ""},
    };
    for (const Case& c : cases) {
        const auto found = FindBesideOrOnPath(c.name, c.own, path);
        EXPECT_EQ(found.value_or(""), c.found) << c.name;
    }
    // Beside the program comes first.
    WriteFile(dir + "/own/lumalst", {'M', 'Z'});
    // The lister in own is written only after the loop, because the first case needs that folder
    // without one to reach bin2.
    EXPECT_EQ(FindBesideOrOnPath("LUMALST.EXE", dir + "/own", path), dir + "/own/lumalst");
}

// "café" typed in the file-name dialog (UTF-8 from the terminal, code page
// 437 in the input line) finds the file as the command line does.
TEST_F(ListerNameTest, ANameTypedInUtf8InTheDialogIsFound) {
    // A full lister image, as the app has to open this file. start gets an empty name, so the name
    // comes from the dialog, which the queued bytes answer.
    WriteFile(dir + "/café-lister", ListerImage(luma::ShippedSettings()));
    ASSERT_TRUE(FindListerFile(*view, "café-lister"));
    luma::ui::HeadlessDriver driver(80, 25);
    driver.bytes("caf\xc3\xa9-lister\r");
    ListerFile file;
    SetupApp app(driver, file, *view);
    ASSERT_TRUE(app.start(""));
    EXPECT_EQ(file.Path(), Real(dir + "/café-lister"));
}

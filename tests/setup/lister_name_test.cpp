// Finding the lister file by name: host paths and names through the DOS view.
#include "setup/lister_name.h"
#include "setup_fixture.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace luma::setup;
using namespace luma::setup::testing;

namespace {

std::string Real(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

class ListerNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = TempPath("names");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/sub");
        WriteFile(dir + "/lumalst", {'M', 'Z'});
        ::chmod((dir + "/lumalst").c_str(), 0755);
        WriteFile(dir + "/readonly.dat", {1});
        ::chmod((dir + "/readonly.dat").c_str(), 0444);
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::filesystem::path old;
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
        const auto found = FindListerFile(c.name);
        EXPECT_EQ(found ? Real(*found) : std::string(), c.host) << c.name;
    }
}

TEST_F(ListerNameTest, HostPathsAreTakenAsTheyAre) {
    EXPECT_EQ(FindListerFile(dir + "/lumalst"), dir + "/lumalst");
    EXPECT_EQ(FindListerFile(dir + "/sub"), dir + "/sub");
    EXPECT_EQ(FindListerFile(dir + "/missing"), std::nullopt);
}

TEST(ListerName, ArgumentIsCutTo40Characters) {
    EXPECT_EQ(ListerNameFromArgument(std::string(50, 'a')), std::string(40, 'a'));
    EXPECT_EQ(ListerNameFromArgument("X.EXE"), "X.EXE");
}

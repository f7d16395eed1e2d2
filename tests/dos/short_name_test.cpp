#include "dos/short_name.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

std::string Alone(const std::string& hostName, bool program = false) {
    return AssignShortNames({{hostName, program}}).front();
}

std::vector<std::string> Assign(const std::vector<std::string>& names) {
    std::vector<ShortNameRequest> requests;
    for (const std::string& n : names) requests.push_back({n, false});
    return AssignShortNames(requests);
}

TEST(ShortName, ValidNamesAreKeptUpperCased) {
    struct Case {
        const char* host;
        const char* shortName;
    };
    const Case cases[] = {
        {"readme.txt", "README.TXT"},       {"Makefile", "MAKEFILE"}, {"a", "A"},
        {"12345678.123", "12345678.123"},   {"!#$%&'()", "!#$%&'()"}, {"-@^_`{}~.x", "-@^_`{}~.X"},
        {"caf\xC3\xA9.txt", "CAF\x90.TXT"},
    };
    for (const Case& c : cases) EXPECT_EQ(Alone(c.host), c.shortName) << c.host;
}

TEST(ShortName, OtherNamesGetAliases) {
    struct Case {
        std::string host;
        std::string shortName;
    };
    const Case cases[] = {
        {"longfilename.txt", "LONGFI~1.TXT"},
        {"CMakeLists.txt", "CMAKEL~1.TXT"},
        {".profile", "PROFIL~1"},
        {".git", "GIT~1"},
        {"...dots", "DOTS~1"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"a.b.c.d", "ABC~1.D"},
        {"my file.txt", "MYFILE~1.TXT"},
        {"  spaced  ", "SPACED~1"},
        {"report.html", "REPORT~1.HTM"},
        {"a+b,c;d=e[f]", "A_B_C_~1"},
        {"x.t+t", "X~1.T_T"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__~1.TXT"},
        {"bad\xFF.dat", "BAD_~1.DAT"},
        {"new\nline", "NEW_LI~1"},
        {"tab\tc", "TAB_C~1"},
        {"noext.", "NOEXT~1"},
        {"...", "_~1"},
        {" ", "_~1"},
        {std::string(255, 'q'), "QQQQQQ~1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Alone(c.host), c.shortName) << c.host;
}

TEST(ShortName, ProgramsWithoutAnExtensionAreShownAsExe) {
    EXPECT_EQ(Alone("lumalst", true), "LUMALST.EXE");
    EXPECT_EQ(Alone("configure-script", true), "CONFIG~1.EXE");
    EXPECT_EQ(Alone(".hidden-tool", true), "HIDDEN~1.EXE");
    EXPECT_EQ(Alone("run.sh", true), "RUN.SH");
    EXPECT_EQ(Alone("lumalst", false), "LUMALST");
}

TEST(ShortName, CollisionsCountUpAndShortenTheBaseForMoreDigits) {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "longfilename-%02d.txt", i);
        names.push_back(buffer);
    }
    std::vector<std::string> got = Assign(names);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(got[i - 1], "LONGFI~" + std::to_string(i) + ".TXT");
    EXPECT_EQ(got[9], "LONGF~10.TXT");
    EXPECT_EQ(got[10], "LONGF~11.TXT");
    EXPECT_EQ(got[11], "LONGF~12.TXT");
}

TEST(ShortName, HundredsOfCollisionsStayUnique) {
    std::vector<std::string> names;
    for (int i = 0; i < 1200; ++i) names.push_back("collision name " + std::to_string(i) + ".dat");
    std::vector<std::string> got = Assign(names);
    std::vector<std::string> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "COLL~100.DAT"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "COL~1000.DAT"), got.end());
    for (const std::string& n : got) EXPECT_LE(n.find('.'), 8u) << n;
}

TEST(ShortName, AssignmentFollowsByteOrderWhateverTheDirectoryOrder) {
    std::vector<std::string> names = {"longname-b.txt", "longname-a.txt", "README", "readme",
                                      "Readme",         "longname-c.txt", ".config"};
    std::vector<std::string> first = Assign(names);
    // Byte order: "README" < "Readme" < "readme"; the first keeps the short name.
    EXPECT_EQ(first[2], "README");
    EXPECT_EQ(first[4], "README~1");
    EXPECT_EQ(first[3], "README~2");
    EXPECT_EQ(first[1], "LONGNA~1.TXT");
    EXPECT_EQ(first[0], "LONGNA~2.TXT");
    EXPECT_EQ(first[5], "LONGNA~3.TXT");
    EXPECT_EQ(first[6], "CONFIG~1");

    std::mt19937 shuffle(7);
    for (int round = 0; round < 5; ++round) {
        std::vector<std::size_t> order(names.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), shuffle);
        std::vector<std::string> shuffled;
        for (std::size_t i : order) shuffled.push_back(names[i]);
        std::vector<std::string> got = Assign(shuffled);
        for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(got[k], first[order[k]]);
    }
}

TEST(ShortName, ValidNamesAreClaimedBeforeAliases) {
    // "LONGFI~1.TXT" is a valid name of its own, so the alias moves on to ~2,
    // although "LONGFILENAME.TXT" sorts first.
    std::vector<std::string> got = Assign({"LONGFILENAME.TXT", "longfi~1.txt"});
    EXPECT_EQ(got[1], "LONGFI~1.TXT");
    EXPECT_EQ(got[0], "LONGFI~2.TXT");
}

TEST(ShortName, AProgramAndItsExeNameDoNotCollide) {
    std::vector<std::string> got = AssignShortNames({{"tool", true}, {"tool.exe", false}});
    EXPECT_EQ(got[0], "TOOL.EXE");
    EXPECT_EQ(got[1], "TOOL~1.EXE");
}

TEST(ShortName, ValidityRules) {
    EXPECT_TRUE(IsValidShortName("A"));
    EXPECT_TRUE(IsValidShortName("ABCDEFGH.IJK"));
    EXPECT_TRUE(IsValidShortName("\x80\xFF.\xE1"));
    EXPECT_FALSE(IsValidShortName(""));
    EXPECT_FALSE(IsValidShortName(".A"));
    EXPECT_FALSE(IsValidShortName("A."));
    EXPECT_FALSE(IsValidShortName("ABCDEFGHI"));
    EXPECT_FALSE(IsValidShortName("A.BCDE"));
    EXPECT_FALSE(IsValidShortName("A.B.C"));
    EXPECT_FALSE(IsValidShortName("A B"));
    for (char c : std::string("+,;=[]*?\"/\\<>|:")) {
        EXPECT_FALSE(IsValidShortName(std::string("A") + c)) << c;
    }
}

} // namespace
} // namespace luma::dos

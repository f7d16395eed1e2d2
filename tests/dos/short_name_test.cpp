/*
 * Checks how AssignShortNames turns the host names of one directory into unique 8.3 names. The
 * first tests pin exact results for single names and small directories, through the helpers Alone
 * and Assign. The later ones build large directories of awkward names and compare the result with
 * a slower assignment, either ReferenceAssign below or luma::fuzz::ReferenceShortNames. Results
 * come back in the order of the requests, so checks pair them by index, or by host name once the
 * requests are shuffled. The random generators start from constant seeds, so a failure can be
 * repeated.
 */
#include "dos/short_name.h"

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "fuzz/short_name_reference.h"

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

// A directory of one entry: nothing else can claim a name, so an alias comes out with the number
// 1.
std::string Alone(const std::string& hostName, bool program = false) {
    return AssignShortNames({{hostName, program}}).front();
}

// No entry counts as a program here, so no ".EXE" is added and the results depend on the names
// alone.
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
    // The last case is UTF-8: the two bytes C3 A9 are one character, which upper-cased is the
    // single code page 437 byte 90, so the stem counts four characters.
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
    // Spaces, leading dots and every dot but the last are dropped, while other characters that are
    // not allowed become "_" each. "a+b,c;d=e[f]" thus becomes "A_B_C_D_E_F_", cut to six
    // characters before "~1". A name left with no base gets "_", as "..." does. "noext." would fit
    // without its dot, yet still gets an alias.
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

// The ".EXE" goes only on names without an extension, so "run.sh" keeps its own. The leading dot
// of ".hidden-tool" does not start an extension.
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
        // The two-digit padding makes byte order equal to number order, so the name numbered i
        // gets alias number i. Without it "10" would sort before "2".
        std::snprintf(buffer, sizeof buffer, "longfilename-%02d.txt", i);
        names.push_back(buffer);
    }
    std::vector<std::string> got = Assign(names);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(got[i - 1], "LONGFI~" + std::to_string(i) + ".TXT");
    // Base, "~" and digits share eight characters: one digit leaves six for the base, two digits
    // leave five.
    EXPECT_EQ(got[9], "LONGF~10.TXT");
    EXPECT_EQ(got[10], "LONGF~11.TXT");
    EXPECT_EQ(got[11], "LONGF~12.TXT");
}

TEST(ShortName, HundredsOfCollisionsStayUnique) {
    std::vector<std::string> names;
    // These numbers are not padded, so alias numbers do not follow the index. The checks below
    // therefore look for certain aliases anywhere in the result.
    for (int i = 0; i < 1200; ++i) names.push_back("collision name " + std::to_string(i) + ".dat");
    std::vector<std::string> got = Assign(names);
    std::vector<std::string> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, two equal names would be neighbours, so finding no equal pair proves that all
    // 1,200 are distinct.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "COLL~100.DAT"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "COL~1000.DAT"), got.end());
    // The position of the dot is the length of the stem. A name without a dot would give npos and
    // fail as well.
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
        // order[k] is the original index of the name now at place k, so each name must get what it
        // got in the first run.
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
    // "tool" is a prefix of "tool.exe" and sorts first, so it claims TOOL.EXE and the real .exe
    // file has to take an alias.
    std::vector<std::string> got = AssignShortNames({{"tool", true}, {"tool.exe", false}});
    EXPECT_EQ(got[0], "TOOL.EXE");
    EXPECT_EQ(got[1], "TOOL~1.EXE");
}

// The assignment the long way: the entries in byte order of their host
// names (plain string comparison), each valid name claimed unless claimed
// already, then each other entry given the first alias not taken, counting
// from 1. An alias's base and extension are read off the alias a name gets
// alone ("BASE~1.EXT").
std::vector<std::string> ReferenceAssign(const std::vector<ShortNameRequest>& entries) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // std::string compares chars as unsigned bytes, so names with bytes from 80 up sort after
        // ASCII ones.
        return std::string(entries[a].hostName) < std::string(entries[b].hostName);
    });
    std::vector<std::string> names(entries.size());
    std::set<std::string> taken;
    std::vector<std::size_t> unnamed;
    std::vector<bool> valid(entries.size());
    for (std::size_t i : order) {
        const Cp437Text folded = Utf8ToCp437Upper(entries[i].hostName, InvalidBytes::lossy);
        std::string name = folded.text;
        if (entries[i].program && name.find('.') == std::string::npos) name += ".EXE";
        // Validity is judged before ".EXE" is added. The lossless test matters because a replaced
        // character can leave text of valid form: "bad\xFF.dat" folds to "BAD_.DAT" but must still
        // get an alias.
        valid[i] = folded.lossless && IsValidShortName(folded.text);
        // The insert runs only for valid names, so a name that needs an alias reserves nothing in
        // this pass. A valid name already claimed joins the unnamed ones.
        if (valid[i] && taken.insert(name).second)
            names[i] = name;
        else
            unnamed.push_back(i);
    }
    // unnamed was filled in byte order, so earlier names get the lower numbers.
    for (std::size_t i : unnamed) {
        // A valid name is given an alias only beside a twin that keeps it.
        const std::string first = valid[i] ? AssignShortNames({entries[i], entries[i]})[1]
                                           : AssignShortNames({entries[i]}).front();
        const std::size_t dot = first.find('.');
        const std::string stem = first.substr(0, dot);
        EXPECT_TRUE(stem.ends_with("~1")) << first;
        // Drops the "~1". What is left is at most six characters, which is enough, since a longer
        // number only shortens the base further.
        const std::string base = stem.substr(0, stem.size() - 2);
        const std::string extension = dot == std::string::npos ? "" : first.substr(dot);
        for (unsigned number = 1;; ++number) {
            const std::string digits = std::to_string(number);
            // Number 7 keeps six characters, 10 keeps five and 1,000 keeps three. From seven
            // digits on nothing is kept, and the test keeps the unsigned subtraction from
            // wrapping.
            const std::size_t keep = digits.size() + 1 >= 8 ? 0 : 8 - 1 - digits.size();
            std::string alias = base.substr(0, keep);
            alias += "~";
            alias += digits;
            alias += extension;
            // A successful insert also reserves the alias against the entries that follow.
            if (taken.insert(alias).second) {
                names[i] = alias;
                break;
            }
        }
    }
    return names;
}

// 20,000 names meant to trip the assignment up: valid names in several cases
// (only the first in byte order keeps its name), hundreds sharing an alias
// base and extension, long names alike in their first 8, 16 or 24 bytes and
// differing only in length, names that are valid aliases themselves, lossy
// names, programs, in a shuffled directory order.
TEST(ShortName, TwentyThousandHostileNamesGetTheNamesOfTheLongWay) {
    std::mt19937 random(2024);
    std::vector<std::string> hosts;
    const char* const cases[] = {"readme.txt", "README.TXT", "ReadMe.txt", "rEADME.tXT"};
    for (int i = 0; i < 300; ++i) {
        const std::string number = std::to_string(i);
        // The four spellings fold to one name. Up to 99 it fits, as in "99README.TXT", so one
        // spelling keeps it and three get aliases. From 100 on the stem has nine characters and
        // all four need one.
        for (const char* c : cases) hosts.push_back(number + c);
        hosts.push_back("Some Long Name " + number + ".jpeg");
        hosts.push_back("some long name " + number + ".JPEG");
        // For 1 to 9 this is a valid name that takes an alias away from the two long names above.
        // From 10 on its stem is nine characters long and it needs an alias itself.
        hosts.push_back("SOMELO~" + number + ".JPE");
        hosts.push_back("F" + number);
        hosts.push_back("f" + number);
        hosts.push_back("caf\xC3\xA9 " + number + ".txt"); // é: in code page 437
        hosts.push_back("\xE6\x97\xA5" + number + ".txt"); // not in code page 437
        hosts.push_back("bad\xFF" + number);               // not UTF-8
        hosts.push_back("a+b" + number + ".t+t");
        hosts.push_back("." + number + "rc");
    }
    const std::string prefix(24, 'p');
    // The plain name is valid up to eight letters, and with the "q" only up to seven. Longer ones
    // all share the base "PPPPPP".
    for (std::size_t length = 1; length <= prefix.size(); ++length) {
        hosts.push_back(prefix.substr(0, length));
        hosts.push_back(prefix.substr(0, length) + "q");
        hosts.push_back(prefix.substr(0, length) + "\x80");
        hosts.push_back(prefix.substr(0, length) + ".x");
    }
    while (hosts.size() < 20000) {
        std::string name;
        const std::size_t length = 1 + random() % 30;
        // The two bytes of "é" are drawn separately, so they form the character only when they
        // happen to meet, and otherwise give invalid UTF-8.
        for (std::size_t k = 0; k < length; ++k) name += "aAbB.~ _1\xC3\xA9"[random() % 11];
        hosts.push_back(name);
    }
    // Sorting brings equal names together for unique to remove, as a directory cannot hold one
    // name twice. The shuffle then takes the byte order away again.
    std::sort(hosts.begin(), hosts.end());
    hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
    std::shuffle(hosts.begin(), hosts.end(), random);
    std::vector<ShortNameRequest> requests;
    for (std::size_t i = 0; i < hosts.size(); ++i) requests.push_back({hosts[i], i % 7 == 0});
    // Short random names repeat often, so this makes sure that enough are left after the
    // duplicates are gone.
    ASSERT_GT(requests.size(), 15000u);

    const std::vector<std::string> got = AssignShortNames(requests);
    const std::vector<std::string> expected = ReferenceAssign(requests);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << hosts[i];
}

// Directories meant to trip the numbering up, each against the plain
// assignment (fuzz/short_name_reference.h), in several shuffled orders.
struct HostileSet {
    const char* what;
    std::vector<ShortNameRequest> (*make)(std::mt19937& random);
};

// Both ends are included. The format must take exactly one int, and a result longer than 63
// characters would be cut.
std::vector<std::string> Numbered(const char* format, int first, int last) {
    std::vector<std::string> names;
    char text[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(text, sizeof text, format, i);
        names.push_back(text);
    }
    return names;
}

std::vector<ShortNameRequest> Requests(const std::vector<std::string>& names) {
    static std::deque<std::vector<std::string>> kept; // the requests' names, never moved
    kept.push_back(names);
    std::vector<ShortNameRequest> requests;
    // Runs over the kept copy, not the parameter, because the caller's vector is usually a local
    // that is gone when the requests are used.
    for (const std::string& n : kept.back()) requests.push_back({n, false});
    return requests;
}

const HostileSet HOSTILE_SETS[] = {
    {"more than a thousand of one stem, past 10, 100 and 1,000",
     [](std::mt19937&) { return Requests(Numbered("entry_%06d.dat", 1, 1500)); }},
    {"valid names that are the stem's aliases",
     [](std::mt19937&) {
         std::vector<std::string> names = Numbered("entry_%06d.dat", 1, 1200);
         for (const char* n : {"ENTRY_~1.DAT", "entry_~3.dat", "ENTRY~12.DAT", "ENTRY~13.DAT",
                               "ENTR~100.DAT", "ENTR~101.DAT", "ENT~1000.DAT", "ENTRY~01.DAT",
                               "ENTRY_~0.DAT", "~1234567.DAT", "ENTRY_~9.DA", "ENTR~150"})
             names.push_back(n);
         // Takes every third number from 14 to 98, so the two-digit aliases have to step over many
         // single gaps.
         for (int i = 14; i < 99; i += 3) names.push_back("ENTRY~" + std::to_string(i) + ".DAT");
         return Requests(names);
     }},
    {"stems whose aliases meet once the number is longer",
     [](std::mt19937&) {
         std::vector<std::string> names;
         // With one digit ENTRY_~1 and ENTRYX~1 differ, but with two both stems shorten to
         // ENTRY~10 and compete for the same numbers.
         for (const char* f :
              {"entry_%04d.dat", "entryx%04d.dat", "entry%04d.dat", "entr%04d.dat", "ent-%04d.dat",
               "entry_%04d.da", "e.%04d.dat", "entry y %04d.dat", "~%04d ~.dat"})
             for (const std::string& n : Numbered(f, 1, 400)) names.push_back(n);
         return Requests(names);
     }},
    {"programs and the .EXE rule",
     [](std::mt19937& random) {
         std::vector<std::string> names = Numbered("toolbox-%03d", 1, 300);
         for (const std::string& n : Numbered("toolbox-%03d.exe", 1, 300)) names.push_back(n);
         for (const char* n : {"TOOLBO~1", "toolbo~2.exe", "TOOLBO~3.EXE", "tool", "TOOL.EXE",
                               "toolbo~4", "TOOLB~10"})
             names.push_back(n);
         std::vector<ShortNameRequest> requests = Requests(names);
         // The flag decides which names meet: "tool" competes with "TOOL.EXE" only when it is
         // drawn as a program.
         for (ShortNameRequest& r : requests) r.program = random() % 2 == 0;
         return requests;
     }},
    {"names code page 437 cannot hold, and bytes that are no UTF-8",
     [](std::mt19937&) {
         std::vector<std::string> names;
         for (int i = 0; i < 400; ++i) {
             const std::string n = std::to_string(i);
             names.push_back("\xE6\x97\xA5\xE6\x9C\xAC" + n + ".txt");
             // Extensions are cut to three characters, so T390 to T399 all become T39 and share
             // their aliases with the name numbered 39.
             names.push_back("\xE6\x97\xA5.T" + n);
             names.push_back("caf\xC3\xA9-" + n + ".txt");
             names.push_back("bad\xFF" + n);
             names.push_back("__~" + n + ".TXT");
             names.push_back("\xFF\xFE." + n);
         }
         return Requests(names);
     }},
    {"random names of mixed initials, cases and dots",
     [](std::mt19937& random) {
         std::vector<std::string> names;
         const std::string alphabet = "aAbBcC.~ _1-\xC3\xA9";
         for (int i = 0; i < 3000; ++i) {
             std::string name;
             const std::size_t length = 1 + random() % 20;
             for (std::size_t k = 0; k < length; ++k) name += alphabet[random() % alphabet.size()];
             names.push_back(name);
         }
         // The test below looks up expected names by host name, so each host name may occur only
         // once.
         std::sort(names.begin(), names.end());
         names.erase(std::unique(names.begin(), names.end()), names.end());
         std::vector<ShortNameRequest> requests = Requests(names);
         for (ShortNameRequest& r : requests) r.program = random() % 5 == 0;
         return requests;
     }},
};

TEST(ShortName, HostileDirectoriesGetThePlainAssignmentsNames) {
    std::mt19937 random(30);
    for (const HostileSet& set : HOSTILE_SETS) {
        std::vector<ShortNameRequest> requests = set.make(random);
        // The plain way once: its names do not depend on the directory's order.
        const std::vector<std::string> plain = luma::fuzz::ReferenceShortNames(requests);
        std::map<std::string_view, std::string> expected;
        // Keyed by host name, because the shuffles below break the pairing by index. Each request
        // keeps its program flag when it moves.
        for (std::size_t i = 0; i < requests.size(); ++i) expected[requests[i].hostName] = plain[i];
        for (int round = 0; round < 3; ++round) {
            std::shuffle(requests.begin(), requests.end(), random);
            const std::vector<std::string> got = AssignShortNames(requests);
            ASSERT_EQ(got.size(), requests.size()) << set.what;
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], expected.at(requests[i].hostName))
                    << set.what << ": " << requests[i].hostName;
        }
    }
}

TEST(ShortName, ValidityRules) {
    EXPECT_TRUE(IsValidShortName("A"));
    EXPECT_TRUE(IsValidShortName("ABCDEFGH.IJK"));
    // The function takes code page 437 bytes, not UTF-8, so bytes from 80 up are ordinary
    // characters here.
    EXPECT_TRUE(IsValidShortName("\x80\xFF.\xE1"));
    EXPECT_FALSE(IsValidShortName(""));
    EXPECT_FALSE(IsValidShortName(".A"));
    EXPECT_FALSE(IsValidShortName("A."));
    EXPECT_FALSE(IsValidShortName("ABCDEFGHI"));
    EXPECT_FALSE(IsValidShortName("A.BCDE"));
    EXPECT_FALSE(IsValidShortName("A.B.C"));
    EXPECT_FALSE(IsValidShortName("A B"));
    // "A" alone is valid, so each failure is due to the added character. Wrapping the literal in a
    // std::string leaves its terminating null out of the loop.
    for (char c : std::string("+,;=[]*?\"/\\<>|:")) {
        EXPECT_FALSE(IsValidShortName(std::string("A") + c)) << c;
    }
}

} // namespace
} // namespace luma::dos

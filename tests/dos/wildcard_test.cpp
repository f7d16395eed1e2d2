#include "dos/wildcard.h"

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

TEST(MatchesMask, FollowsDosFieldRules) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        {"README.TXT", "*.*", true},
        {"README", "*.*", true},
        {".", "*.*", true},
        {"..", "*.*", true},
        {"PROG.PAS", "*.PAS", true},
        {"PROG.PA", "*.PAS", false},
        {"PROG", "*.PAS", false},
        {"README", "README.*", true},
        {"README.TXT", "README.*", true},
        {"README1.TXT", "README.*", false},
        {"READ.ME", "README.*", false},
        {"A", "?", true},
        {"AB", "?", false},
        {"A.TXT", "?", false}, // no dot in the mask: blank extension only
        {"A", "??", true},     // "?" at the field's end matches nothing
        {"AB", "A?", true},
        {"B", "?B", false}, // but not in the middle
        {"AB.C", "A?.?", true},
        {"AB.CD", "A?.?", false},
        {"ABC.D", "A*", false},
        {"ABC", "A*", true},
        {"ABC", "A*Z", true}, // what follows "*" in its field is ignored
        {"ABC.TXT", "*.T*", true},
        {"LONGFI~1.TXT", "LONG*.TXT", true},
        {"ABCDEFGH.TXT", "ABCDEFGHIJ.TXT", true}, // fields are 8 and 3 wide
        {"README.TXT", "readme.txt", false},      // masks arrive upper-cased
        {"README.TXT", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
    }
}

// A mask longer than 8.3 over long names: the same field rules, on fields
// as long as the name's, the extension after the last dot.
TEST(LongNameMask, FollowsDosFieldRulesOnLongFields) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        {"CMAKELISTS.TXT", "CMAKELISTS*.*", true},
        {"CMAKELISTS.TXT", "CMAKELISTS.TXT", true},
        {"CMAKELISTS.TXT", "CMAKELISTS.TEXT", false},
        {"CMAKELIST.TXT", "CMAKELISTS*.*", false},
        {"LONG NAME.TXT", "LONG NAME*.*", true},
        {"LONG NAME.MD", "LONG NAME*.TXT", false},
        {"ARCHIVE.TAR.GZ", "ARCHIVE.TAR.*", true}, // the extension follows the last dot
        {"ARCHIVE.TAR.GZ", "ARCHIVE.*", false},
        {"NOTES.MARKDOWN", "*.MARKDOWN", true},
        {"NOTES.MARKDOWN", "*.MARKDOW", false},
        {"NOTES.MARKDOWN", "*.MARKDOWN?", true}, // "?" at the end matches nothing
        {"NOTES.MARKDOWN", "*.MARK?OWN", true},
        {"NOTES.MD", "*.MARKDOWN", false},
        {"README", "README*.*", true}, // no extension: an empty field
        {"README", "README.TXT", false},
        {".", "*.*", false}, // "." and ".." have no long names
        {"", "*.*", false},  // a name code page 437 cannot hold
    };
    for (const Case& c : cases)
        EXPECT_EQ(LongNameMask(c.mask).Matches(c.name), c.matches) << c.name << " " << c.mask;
}

} // namespace
} // namespace luma::dos

/*
 * Checks that a DOS path is cut into directory, name and extension without losing a character: the
 * directory keeps its closing separator and the extension its dot.
 */
#include "dos/path.h"

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

TEST(SplitPath, SplitsAtTheLastBackslashOrColonAndTheLastDot) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // A dot inside the directory part (A.B) starts no extension, and in ARCHIVE.TAR.GZ only the
    // last dot does.
    const Case cases[] = {
        {"C:\\WORK\\*.*", "C:\\WORK\\", "*", ".*"},
        {"C:\\WORK\\README.TXT", "C:\\WORK\\", "README", ".TXT"},
        {"C:\\WORK\\", "C:\\WORK\\", "", ""},
        {"C:README", "C:", "README", ""},
        {"C:\\A.B\\FILE", "C:\\A.B\\", "FILE", ""},
        {"ARCHIVE.TAR.GZ", "", "ARCHIVE.TAR", ".GZ"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

} // namespace
} // namespace luma::dos

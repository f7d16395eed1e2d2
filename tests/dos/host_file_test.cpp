/*
 * Checks that a host file is read whole and that an unsigned number at its start is found, with
 * nullopt for a missing file.
 */
#include "dos/host_file.h"

#include <gtest/gtest.h>

#include "tests/dos/temp_dir.h"

using namespace luma::dos;

TEST(HostFile, ReadsWholeFilesAndLeadingNumbers) {
    luma::dos::testing::TempDir tmp;
    std::string big(20000, 'x'); // more than one read
    tmp.File("big", big);
    EXPECT_EQ(ReadHostFile((tmp / "big").c_str()), big);
    EXPECT_EQ(ReadHostFile((tmp / "none").c_str()), std::nullopt);

    // Blanks before the number are skipped. "-1" must give nullopt, where strtoull would wrap it
    // round to the largest value.
    struct Case {
        const char* content;
        std::optional<std::uint64_t> number;
    } cases[] = {
        {"1\n", 1},         {"  976773168\n", 976773168}, {"18446744073709551615", UINT64_MAX},
        {"", std::nullopt}, {"x1", std::nullopt},         {"-1", std::nullopt}};
    for (const Case& c : cases) {
        tmp.File("n", c.content);
        EXPECT_EQ(ReadHostNumber((tmp / "n").c_str()), c.number) << c.content;
    }
    EXPECT_EQ(ReadHostNumber((tmp / "none").c_str()), std::nullopt);
}

/*
 * Checks how a DOS attribute byte is made from a host file's mode and name, read from a stored
 * attribute value, and merged from the two. The bits are read-only 0x01, hidden 0x02, system 0x04,
 * label 0x08, directory 0x10 and archive 0x20. Stored data that cannot be read gives nullopt
 * rather than a byte of 0.
 */
#include "dos/attributes.h"

#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

TEST(HostAttributes, FromModeAndName) {
    struct Case {
        mode_t mode;
        bool broken;
        const char* name;
        std::uint8_t expected;
    };
    // The bits add up: ".git" without write permission is 0x10 + 0x02 + 0x01 = 0x13. The names "."
    // and ".." start with a dot but do not count as hidden.
    const Case cases[] = {
        {S_IFREG | 0644, false, "file", 0x20},     {S_IFREG | 0444, false, "locked", 0x21},
        {S_IFREG | 0600, false, ".hidden", 0x22},  {S_IFDIR | 0755, false, "dir", 0x10},
        {S_IFDIR | 0555, false, ".git", 0x13},     {S_IFDIR | 0755, false, ".", 0x10},
        {S_IFDIR | 0755, false, "..", 0x10},       {S_IFIFO | 0644, false, "pipe", 0x04},
        {S_IFSOCK | 0755, false, "socket", 0x04},  {S_IFCHR | 0666, false, "null", 0x04},
        {S_IFBLK | 0660, false, "sda", 0x04},      {S_IFLNK | 0777, true, "dangling", 0x04},
        {S_IFLNK | 0777, true, ".dangling", 0x06},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostAttributes(c.mode, c.broken, c.name), c.expected) << c.name;
}

TEST(ParseDosAttrib, ReadsTextAndSambaBinaryForms) {
    EXPECT_EQ(ParseDosAttrib("0x22"), 0x22);
    EXPECT_EQ(ParseDosAttrib("0X6"), 0x06);
    // The length is given so that the string keeps its closing NUL.
    EXPECT_EQ(ParseDosAttrib(std::string("0x21\0", 5)), 0x21);
    // Samba version 4: empty hex string, version twice, valid flags, attribute.
    const char v4[] = {0, 0, 4, 0, 4, 0, 0, 0, 0x11, 0, 0, 0, 0x26, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_EQ(ParseDosAttrib(std::string(v4, sizeof v4)), 0x26);
    const char v3[] = {0, 0, 3, 0, 3, 0, 0, 0, 0x03, 0, 0, 0};
    EXPECT_EQ(ParseDosAttrib(std::string(v3, sizeof v3)), 0x03);
    EXPECT_EQ(ParseDosAttrib(""), std::nullopt);
    EXPECT_EQ(ParseDosAttrib("hidden"), std::nullopt);
    EXPECT_EQ(ParseDosAttrib("0x"), std::nullopt);
    const char truncated[] = {0, 0, 4, 0, 4, 0, 0, 0, 0x11};
    EXPECT_EQ(ParseDosAttrib(std::string(truncated, sizeof truncated)), std::nullopt);
    // Long enough to hold an attribute, so only the two differing versions, 4 and 5, make it fail.
    const char mismatched[] = {0, 0, 4, 0, 5, 0, 0, 0, 0x11, 0, 0, 0, 0x26, 0, 0, 0};
    EXPECT_EQ(ParseDosAttrib(std::string(mismatched, sizeof mismatched)), std::nullopt);
}

TEST(WithDosAttrib, ReplacesHiddenSystemReadOnlyAndArchiveOnly) {
    // Four bits, mask 0x27, come from the second value: archive is cleared here because it is not
    // set there.
    EXPECT_EQ(WithDosAttrib(0x20, 0x06), 0x06);
    EXPECT_EQ(WithDosAttrib(0x12, 0x21), 0x31); // the directory bit stays the host's
    EXPECT_EQ(WithDosAttrib(0x20, 0x18), 0x00); // label and directory bits are not taken
}

} // namespace
} // namespace luma::dos

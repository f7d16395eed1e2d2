#include "dos/self.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace luma::dos {
namespace {

// The loaded image holds the file's own bytes where a segment maps them.
TEST(OwnImageBytes, AreTheExecutablesFileBytes) {
    std::ifstream in(OwnExecutablePath(), std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(file.size(), 4096u);
    const auto header = OwnImageBytes(0, 64);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(std::memcmp(header->data(),
                          "\x7f"
                          "ELF",
                          4),
              0);
    EXPECT_EQ(std::memcmp(header->data(), file.data(), 64), 0);
    const auto later = OwnImageBytes(1000, 500);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(std::memcmp(later->data(), file.data() + 1000, 500), 0);
    // Past the end of the file no segment maps anything.
    EXPECT_FALSE(OwnImageBytes(file.size() + 4096, 16).has_value());
}

} // namespace
} // namespace luma::dos

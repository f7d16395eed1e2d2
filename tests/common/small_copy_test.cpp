#include "common/small_copy.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace luma;

// Each length, of the short moves and of the plain copy beyond them, copies
// exactly its bytes and touches nothing after them.
TEST(CopySmall, CopiesExactlyNBytes) {
    const char source[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    constexpr std::size_t MOST = sizeof source - 1;
    for (std::size_t n = 0; n <= MOST; ++n) {
        char out[MOST + 4];
        std::memset(out, '#', sizeof out);
        CopySmall(out, source, n);
        EXPECT_EQ(std::string(out, sizeof out),
                  std::string(source, n) + std::string(sizeof out - n, '#'))
            << n;
    }
}

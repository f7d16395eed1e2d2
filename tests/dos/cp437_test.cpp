#include "dos/cp437.h"

#include "common/cp437.h"

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

TEST(Utf8ToCp437Upper, ConvertsAndUpperCasesHostNames) {
    struct Case {
        std::string utf8;
        std::string cp437;
        bool lossless;
    };
    const Case cases[] = {
        {"readme.txt", "README.TXT", true},
        {"caf\xC3\xA9", "CAF\x90", true},          // e acute to its capital
        {"CAF\xC3\x89", "CAF\x90", true},          // capital E acute
        {"\xC3\xBC\xC3\xB1", "\x9A\xA5", true},    // u diaeresis, n tilde
        {"\xC3\xA2", "\x83", true},                // a circumflex: 437 has no capital
        {"\xC3\x9F", "\xE1", true},                // sharp s
        {"\xE6\x97\xA5\xE6\x9C\xAC", "__", false}, // not in code page 437
        {"a\xF0\x9F\x98\x80z", "A_Z", false},      // four-byte sequence
        {"bad\xFF\xFE", "BAD__", false},           // not UTF-8
        {"\xC0\xAF", "__", false},                 // overlong form of "/"
        {"\xED\xA0\x80", "___", false},            // surrogate
        {"\xC3", "_", false},                      // cut short
        {"x\ny\x01", "X\nY\x01", true},            // controls are still ASCII
    };
    for (const Case& c : cases) {
        Cp437Text t = Utf8ToCp437Upper(c.utf8, InvalidBytes::lossy);
        EXPECT_EQ(t.text, c.cp437) << c.utf8;
        EXPECT_EQ(t.lossless, c.lossless) << c.utf8;
    }
}

TEST(Utf8ToCp437Upper, TakesNonUtf8BytesOfUserTextAsCp437) {
    // 0x82 (e acute in code page 437) alone is not UTF-8: it stays, upper-cased.
    Cp437Text t = Utf8ToCp437Upper("caf\x82\\x", InvalidBytes::cp437);
    EXPECT_EQ(t.text, "CAF\x90\\X");
    EXPECT_TRUE(t.lossless);
    // Valid UTF-8 is still decoded.
    EXPECT_EQ(Utf8ToCp437Upper("caf\xC3\xA9", InvalidBytes::cp437).text, "CAF\x90");
}

TEST(Cp437ToUtf8, RoundTripsEveryPrintableByte) {
    for (int b = 0x20; b <= 0xFF; ++b) {
        std::string one(1, static_cast<char>(b));
        Cp437Text back = Utf8ToCp437Upper(Cp437ToUtf8(one), InvalidBytes::lossy);
        EXPECT_TRUE(back.lossless) << b;
        EXPECT_EQ(back.text,
                  std::string(1, static_cast<char>(Cp437Upper(static_cast<unsigned char>(b)))))
            << b;
    }
}

} // namespace
} // namespace luma::dos

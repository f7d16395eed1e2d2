// The built lister carries the signature and the shipped settings block at
// their fixed file offsets.
#include "common/settings_block.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace luma;

TEST(BuiltLister, CarriesTheShippedBlockAndSignature) {
    std::ifstream in(LUMA_BIN_DIR "/lumalst", std::ios::binary);
    ASSERT_TRUE(in) << "build/bin/lumalst missing";
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), SETTINGS_END);
    EXPECT_EQ(bytes[0], 0x7F);
    EXPECT_EQ(bytes[1], 'E');
    for (std::size_t i = 0; i < SIGNATURE_SIZE; ++i)
        EXPECT_EQ(bytes[SIGNATURE_OFFSET + i], SETTINGS_SIGNATURE[i]) << i;
    const auto shipped = ShippedSettings().Bytes();
    for (std::size_t i = 0; i < SETTINGS_SIZE; ++i)
        EXPECT_EQ(bytes[SETTINGS_OFFSET + i], shipped[i]) << "block byte " << i;
}

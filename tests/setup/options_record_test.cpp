// The options dialog's record, to and from the settings block, and the block
// as Save Settings writes it.
#include "common/settings_block.h"
#include "setup/lister_file.h"
#include "setup/options_record.h"
#include "setup_fixture.h"

#include <gtest/gtest.h>
#include <random>

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using luma::setup::testing::OddBlock;

TEST(OptionsRecord, BothDirections) {
    SettingsBlock block = ShippedSettings();
    OptionsRecord options = OptionsFromDefaults(block);
    EXPECT_EQ(options.optionFlags, 0x03FB) << "boxes 1-10 checked but Clear Screen";
    EXPECT_EQ(options.fillerLength, 1);
    EXPECT_EQ(options.filler, '_');
    PackOptionsIntoDefaults(options, block);
    EXPECT_EQ(block, ShippedSettings());

    // Flag bytes other than 0 read as off and come back as 1; indices and the
    // untouched bytes come back as they were.
    block[showHidden] = 0x7F;
    block.defaults[ByteOf(reservedFlags) + 2] = 2;
    block[defaultSort] = 7;
    block.defaults[ByteOf(spareBytes) + 3] = 0xAB;
    block[spareColors] = 0x99;
    block[attributeFiller] = 2; // cut to one character
    SettingsBlock saved = block;
    PackOptionsIntoDefaults(OptionsFromDefaults(block), saved);
    EXPECT_EQ(saved[showHidden], 1);
    EXPECT_EQ(saved.defaults[ByteOf(reservedFlags) + 2], 1);
    EXPECT_EQ(saved[defaultSort], 7);
    EXPECT_EQ(saved.defaults[ByteOf(spareBytes) + 3], 0xAB);
    EXPECT_EQ(saved[spareColors], 0x99);
    EXPECT_EQ(saved[attributeFiller], 1);
}

TEST(AsSaved, NormalisesFlagsAndFillerOnly) {
    SettingsBlock block = OddBlock();
    block[attributeFiller] = 9;
    SettingsBlock expected = block;
    expected[showHidden] = 1;
    expected[megabyteSizes] = 1;
    expected[attributeFiller] = 1;
    EXPECT_EQ(AsSaved(block), expected);
    EXPECT_EQ(AsSaved(expected), expected);
}

// Whatever the block holds, a save writes what the options record makes of
// it: the block with its options taken out and packed back.
TEST(AsSaved, IsTheOptionsRecordRoundTrip) {
    std::mt19937 random(7);
    for (int n = 0; n < 200; ++n) {
        std::array<std::uint8_t, SETTINGS_SIZE> bytes{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % (n % 2 == 0 ? 3 : 256));
        const SettingsBlock block = SettingsBlock::FromBytes(bytes.data());
        SettingsBlock packed = block;
        PackOptionsIntoDefaults(OptionsFromDefaults(block), packed);
        EXPECT_EQ(AsSaved(block), packed) << n;
    }
}

// Check boxes and radio buttons: column layout, cursor movement with
// wrap-around over disabled items, toggling by key and mouse, the enable
// mask, an out-of-range radio value, and what is drawn.
#include "helpers.h"

#include <gtest/gtest.h>

namespace luma::ui {
namespace {

using Items = std::vector<std::string>;

std::vector<std::string> Sixteen() {
    Items items;
    for (int i = 1; i <= 10; ++i) items.push_back("Option " + std::to_string(i));
    for (int i = 0; i < 6; ++i) items.push_back("Reserved");
    return items;
}

TEST(ClusterLayout, ItemsFillColumnsAsHighAsTheCluster) {
    struct Case {
        Items items;
        int height;
        std::vector<Point> positions;
    };
    const Case cases[] = {
        {{"Row", "Columns"}, 1, {{0, 0}, {9, 0}}},
        {{"Off", "N", "E", "S", "T"}, 2, {{0, 0}, {0, 1}, {9, 0}, {9, 1}, {16, 0}}},
        {{"Off", "2", "3", "6"}, 2, {{0, 0}, {0, 1}, {9, 0}, {9, 1}}},
        {{"4", "6", "8", "10"}, 2, {{0, 0}, {0, 1}, {7, 0}, {7, 1}}},
        {{"a", "b", "c"}, 3, {{0, 0}, {0, 1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        RadioButtons r(Rect(0, 0, 30, c.height), c.items);
        for (int i = 0; i < r.itemCount(); ++i) {
            const Point p = r.itemPosition(i);
            EXPECT_EQ(p, c.positions[static_cast<std::size_t>(i)]) << c.items[0] << " item " << i;
            EXPECT_EQ(r.itemAt(p), i);
            EXPECT_EQ(r.itemAt({p.x + 5, p.y}), i); // on the text
        }
    }
    RadioButtons r(Rect(0, 0, 23, 2), {"Off", "N", "E", "S", "T"});
    EXPECT_EQ(r.itemAt({16, 1}), -1); // below "T": no item
    EXPECT_EQ(r.itemAt({23, 0}), -1); // past the last column
}

TEST(ClusterDrawing, MarksAndTextsInTheirColumns) {
    RadioButtons r(Rect(0, 0, 23, 2), {"Off", "N", "E", "S", "T"});
    std::uint16_t v = 3;
    r.setData(&v);
    ScreenBuffer screen(30, 3);
    PaintView(r, screen);
    EXPECT_EQ(screen.text(0, 0, 23), " ( ) Off  ( ) E  ( ) T ");
    EXPECT_EQ(screen.text(0, 1, 23), " ( ) N    (\x07) S        ");
    EXPECT_EQ(screen.at(0, 0).attr, 0x30);

    CheckBoxes c(Rect(0, 0, 20, 2), {"One", "Two", "Three"});
    c.setValue(0x5);
    c.setButtonState(0x2, false);
    PaintView(c, screen);
    EXPECT_EQ(screen.text(0, 0, 20), " [X] One  [X] Three ");
    EXPECT_EQ(screen.text(0, 1, 9), " [ ] Two ");
    EXPECT_EQ(screen.at(1, 1).attr, 0x38); // a disabled item is greyed
}

struct ClusterFixture : ::testing::Test {
    HeadlessDriver driver;
    Application app{driver};
    CheckBoxes* boxes = nullptr; // screen (2, 2)..(32, 18)
    RadioButtons* radio = nullptr;

    void SetUp() override {
        auto d = std::make_unique<Dialog>(Rect(0, 0, 61, 18), "");
        boxes = d->insert(std::make_unique<CheckBoxes>(Rect(2, 1, 32, 17), Sixteen()));
        boxes->setButtonState(0xFC00, false);
        // Screen (36, 5)..(59, 7).
        radio = d->insert(
            std::make_unique<RadioButtons>(Rect(36, 4, 59, 6), Items{"Off", "N", "E", "S", "T"}));
        app.insertWindow(std::move(d));
    }
};

TEST_F(ClusterFixture, UpAndDownWrapAndPassOverDisabledItems) {
    struct Case {
        std::uint16_t key;
        int cursor;
    };
    const Case cases[] = {
        {KB_UP, 9}, {KB_DOWN, 0},   {KB_DOWN, 1},   {KB_UP, 0},     {KB_UP, 9},
        {KB_UP, 8}, {KB_CTRL_X, 9}, {KB_CTRL_X, 0}, {KB_CTRL_E, 9},
    };
    std::vector<int> seen;
    for (const Case& c : cases)
        driver.key(c.key).then([&] { seen.push_back(boxes->cursorItem()); });
    app.run();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].cursor) << i;
}

TEST_F(ClusterFixture, DisabledItemsCannotBeToggledAndKeepTheirBits) {
    std::uint16_t loaded = 0xA401; // bits 10, 13, 15 among the disabled ones
    boxes->setData(&loaded);
    // Space toggles the item under the cursor; clicks on enabled items toggle;
    // clicks on disabled ones (rows 11..16 of the cluster) do nothing.
    driver
        .key(KB_SPACE) // item 0 off
        .click(5, 4)   // item 2 on
        .click(5, 13)  // item 11: disabled
        .click(6, 17); // item 15: disabled
    app.run();
    std::uint16_t out = 0;
    boxes->getData(&out);
    EXPECT_EQ(out, 0xA404);
    EXPECT_EQ(boxes->cursorItem(), 2);
}

TEST_F(ClusterFixture, ARadioValueBeyondTheItemsSelectsNoneAndStays) {
    std::uint16_t v = 7;
    radio->setData(&v);
    radio->select();
    driver.then([&] {
        std::string screen = driver.dump();
        EXPECT_EQ(screen.find('\x07'), std::string::npos) << screen;
    });
    app.run();
    std::uint16_t out = 0;
    radio->getData(&out);
    EXPECT_EQ(out, 7);
    // The user picking an item changes it: moving selects.
    driver.key(KB_DOWN);
    app.run();
    radio->getData(&out);
    EXPECT_EQ(out, 1);
}

TEST_F(ClusterFixture, RadioItemsAreChosenByMovingSpaceAndClicks) {
    std::uint16_t v = 0;
    radio->setData(&v);
    radio->select();
    struct Case {
        std::function<void(HeadlessDriver&)> script;
        std::uint16_t value;
    };
    const Case cases[] = {
        {[](HeadlessDriver& d) { d.key(KB_UP); }, 4},   // wraps to "T"
        {[](HeadlessDriver& d) { d.key(KB_DOWN); }, 0}, // and back
        {[](HeadlessDriver& d) { d.click(46, 6); }, 3}, // "S": second column, row 1
        {[](HeadlessDriver& d) { d.click(53, 5); }, 4}, // "T"
        {[](HeadlessDriver& d) { d.click(53, 6); }, 4}, // under "T": nothing
        {[](HeadlessDriver& d) { d.key(KB_UP).key(KB_SPACE); }, 3},
    };
    for (const Case& c : cases) {
        c.script(driver);
        app.run();
        std::uint16_t out = 0;
        radio->getData(&out);
        EXPECT_EQ(out, c.value);
    }
}

TEST_F(ClusterFixture, TheCursorStartsOnTheFirstEnabledItem) {
    CheckBoxes c(Rect(0, 0, 20, 4), {"a", "b", "c", "d"});
    c.setButtonState(0x3, false);
    EXPECT_EQ(c.cursorItem(), 2);
    c.setButtonState(0xF, false);
    EXPECT_TRUE(c.disabled()); // nothing left to focus
    EXPECT_FALSE(c.canFocus());
}

} // namespace
} // namespace luma::ui

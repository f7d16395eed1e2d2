// Focus order inside a dialog: Tab, Shift+Tab, wrap-around, and the views
// the focus passes over.
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/headless_driver.h"

#include <gtest/gtest.h>

namespace luma::ui {
namespace {

struct FocusFixture : ::testing::Test {
    HeadlessDriver driver;
    Application app{driver};
    Dialog* dialog = nullptr;
    std::vector<View*> controls;

    void SetUp() override {
        auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 12), "Focus");
        controls.push_back(d->insert(std::make_unique<Button>(Rect(2, 1, 12, 3), "One", 200)));
        d->insert(std::make_unique<StaticText>(Rect(2, 3, 20, 4), "not selectable"));
        controls.push_back(d->insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "Two", 201)));
        // Off and Hidden are left out of controls, so focus landing on either would read as -1 and
        // fail the comparison.
        View* off = d->insert(std::make_unique<Button>(Rect(2, 6, 12, 8), "Off", 202));
        off->setDisabled(true);
        controls.push_back(d->insert(std::make_unique<InputLine>(Rect(2, 8, 20, 9), 10)));
        View* hidden = d->insert(std::make_unique<Button>(Rect(20, 1, 30, 3), "Hidden", 203));
        hidden->hide();
        controls.push_back(d->insert(std::make_unique<Button>(Rect(20, 4, 30, 6), "Cmd", 204)));
        dialog = static_cast<Dialog*>(app.insertWindow(std::move(d)));
        app.disableCommand(204); // its button can no longer take the focus
    }

    int focusedIndex() const {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i]->focused()) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(FocusFixture, FirstSelectableControlHasTheFocus) {
    // No run is needed: inserting the dialog already gives One the focus.
    EXPECT_EQ(focusedIndex(), 0);
}

TEST_F(FocusFixture, TabAndShiftTabSkipDisabledHiddenAndUnselectableViews) {
    struct Case {
        std::uint16_t key;
        int expected;
    };
    const Case cases[] = {
        {KB_TAB, 1},       {KB_TAB, 2},       {KB_TAB, 0}, // wraps, skipping Off, Hidden and Cmd
        {KB_SHIFT_TAB, 2}, {KB_SHIFT_TAB, 1}, {KB_SHIFT_TAB, 0}, {KB_SHIFT_TAB, 2},
    };
    std::vector<int> seen;
    // Results are collected during the run and compared afterwards, so a failure can name the step
    // by its index.
    for (const Case& c : cases) driver.key(c.key).then([&] { seen.push_back(focusedIndex()); });
    app.run();
    // Stops the test on a wrong count, before seen is used to index cases.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].expected) << i;
}

TEST_F(FocusFixture, EnablingTheCommandMakesItsButtonFocusableAgain) {
    app.enableCommand(204);
    // Cmd was inserted last, so one step back from One wraps to it; while disabled, the same key
    // led to index 2.
    driver.key(KB_SHIFT_TAB).then([&] { EXPECT_EQ(focusedIndex(), 3); });
    app.run();
    EXPECT_TRUE(driver.scriptDone());
}

} // namespace
} // namespace luma::ui

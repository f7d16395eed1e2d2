// Input lines: editing keys, the length limit, the selection on entry,
// horizontal scrolling, the counted-string record and validators that
// convert what is typed at the end of the text.
#include "helpers.h"

#include <cstring>
#include <gtest/gtest.h>

namespace luma::ui {
namespace {

// Feeds keys and records to input lines and checks text, cursor, selection and scrolling. Most
// tests need no application: Keys() hands events straight to the line's handleEvent, and Type()
// turns characters into such keys, so each takes effect at once. Painting goes to a small screen
// buffer. Only the focus test runs an application, because there Tab has to move between two
// lines.
void Keys(InputLine& line, std::initializer_list<std::uint16_t> keys) {
    for (std::uint16_t k : keys) {
        Event ev = Event::key(k);
        line.handleEvent(ev);
    }
}

void Type(InputLine& line, std::string_view text) {
    // The cast keeps a character above 0x7F from turning negative where char is signed.
    for (char c : text) Keys(line, {KeyForChar(static_cast<std::uint8_t>(c))});
}

// One editing run: the text loaded, the keys sent, and the text and cursor expected. In keys,
// values below 0x100 are plain characters and the rest are key codes.
struct EditCase {
    const char* start; // loaded, so all selected
    std::vector<std::uint16_t> keys;
    const char* text;
    int cursor;
};

TEST(InputLineEditing, KeysTable) {
    const EditCase cases[] = {
        {"abc", {'x'}, "x", 1},            // typing replaces the selection
        {"abc", {KB_END, 'd'}, "abcd", 4}, // End drops the selection
        {"abc", {KB_HOME, 'x'}, "xabc", 1},
        {"abc", {KB_LEFT, 'x'}, "abxc", 3},
        {"abc", {KB_HOME, KB_RIGHT, KB_RIGHT, KB_RIGHT, KB_RIGHT}, "abc", 3}, // stops at the end
        {"abc", {KB_HOME, KB_LEFT}, "abc", 0},
        {"abc", {KB_BACKSPACE}, "", 0}, // deletes the selection
        {"abc", {KB_END, KB_BACKSPACE}, "ab", 2},
        {"abc", {KB_HOME, KB_BACKSPACE}, "abc", 0},
        {"abc", {KB_DEL}, "", 0},
        {"abc", {KB_HOME, KB_DEL}, "bc", 0},
        {"abc", {KB_END, KB_DEL}, "abc", 3},
        {"abc", {KB_HOME, KB_INS, 'x', 'y'}, "xyc", 2}, // overwrite
        {"abc", {KB_END, KB_INS, 'd'}, "abcd", 4},      // overwrite at the end appends
        {"abcde", {KB_END, 'f'}, "abcde", 5},           // the length limit
        {"abcde", {KB_HOME, 'f'}, "abcde", 0},
        {"", {'a', 'b', KB_LEFT, KB_BACKSPACE}, "b", 0},
        {"abc", {KB_TAB, KB_ENTER}, "abc", 3}, // not the line's keys
    };
    for (const EditCase& c : cases) {
        // A new line for each case, since Ins switches the typing mode and that must not leak into
        // the next case.
        InputLine line(Rect(0, 0, 12, 1), 5);
        // Loading leaves the cursor at the end: with "abc", Left moves it from 3 to 2, and x typed
        // there gives "abxc" with the cursor at 3.
        line.setText(c.start);
        for (std::uint16_t k : c.keys)
            Keys(line, {k < 0x100 ? KeyForChar(static_cast<std::uint8_t>(k)) : k});
        EXPECT_EQ(line.text(), c.text) << c.start << " / " << c.keys.size() << " keys";
        EXPECT_EQ(line.cursorPos(), c.cursor) << c.start << " / " << c.keys.size() << " keys";
    }
}

TEST(InputLineEditing, KeysItDoesNotUseAreLeftForOthers) {
    InputLine line(Rect(0, 0, 12, 1), 5);
    for (std::uint16_t k : {KB_TAB, KB_ENTER, KB_ESC, KB_UP, KB_DOWN, KB_F1}) {
        Event ev = Event::key(k);
        line.handleEvent(ev);
        // An unused key must stay a key event, so that whoever holds the line can still act on
        // Tab, Enter or Esc. A used one is cleared to EV_NOTHING, as the q below shows.
        EXPECT_EQ(ev.what, EV_KEY_DOWN) << std::hex << k;
    }
    Event ev = Event::key(KeyForChar('q'));
    line.handleEvent(ev);
    EXPECT_EQ(ev.what, EV_NOTHING);
}

TEST(InputLineScrolling, LongTextsScrollSideways) {
    InputLine line(Rect(0, 0, 7, 1), 20); // five characters show
    line.setText("abcdefghij");
    ScreenBuffer screen(7, 1);
    PaintView(line, screen);
    // The cursor stands after the tenth character and five fit, so the first one shown is 10 - 5 =
    // 5. The outer columns hold the arrows that mark hidden text.
    EXPECT_EQ(line.firstPos(), 5);
    EXPECT_EQ(screen.text(0, 0), "\x11"
                                 "fghij ");
    EXPECT_EQ(screen.at(0, 0).attr, 0x1A);
    Keys(line, {KB_HOME});
    PaintView(line, screen);
    EXPECT_EQ(line.firstPos(), 0);
    EXPECT_EQ(screen.text(0, 0), " abcde\x10");
    EXPECT_EQ(line.cursor(), (Point{1, 0}));
    // Six steps put the cursor at 6, one more than fits, so the text scrolls by one. The cursor
    // column is 6 - 1 + 1 = 6, counting the left margin.
    for (int i = 0; i < 6; ++i) Keys(line, {KB_RIGHT});
    EXPECT_EQ(line.firstPos(), 1);
    EXPECT_EQ(line.cursor(), (Point{6, 0}));
}

TEST(InputLineScrolling, AFullShortFieldShowsEveryCharacter) {
    InputLine line(Rect(0, 0, 5, 1), 3);
    line.setText("ZIP");
    ScreenBuffer screen(5, 1);
    PaintView(line, screen);
    // The cursor after the third character falls on the right margin, column 4, so the text needs
    // no scrolling to make room for it.
    EXPECT_EQ(line.firstPos(), 0);
    EXPECT_EQ(screen.text(0, 0), " ZIP ");
    EXPECT_EQ(line.cursor(), (Point{4, 0}));
}

TEST(InputLineData, CountedStringRecord) {
    InputLine line(Rect(0, 0, 12, 1), 3);
    // One length byte plus the limit of three characters.
    EXPECT_EQ(line.dataSize(), 4u);
    // The length byte says 2, so the x behind it is not part of the text.
    const std::uint8_t in[4] = {2, 'a', 'b', 'x'};
    line.setData(in);
    EXPECT_EQ(line.text(), "ab");
    EXPECT_EQ(line.selStart(), 0);
    EXPECT_EQ(line.selEnd(), 2);
    // Filled with 9 to show that getData also writes the unused tail, as zero.
    std::uint8_t out[4] = {9, 9, 9, 9};
    line.getData(out);
    const std::uint8_t expected[4] = {2, 'a', 'b', 0};
    EXPECT_EQ(std::memcmp(out, expected, 4), 0);
    // A length of 200 is cut to the limit of 3, which keeps the reading inside the four-byte
    // record.
    const std::uint8_t tooLong[4] = {200, 'x', 'y', 'z'};
    line.setData(tooLong);
    EXPECT_EQ(line.text(), "xyz");
}

TEST(InputLineData, EmptyRecordStaysEmpty) {
    InputLine line(Rect(0, 0, 5, 1), 1);
    // A length of 0 wins over the character that follows, and getData clears that byte too.
    const std::uint8_t in[2] = {0, '_'};
    line.setData(in);
    std::uint8_t out[2] = {7, 7};
    line.getData(out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

TEST(InputLineValidator, UpperCasesWhatIsTypedAtTheEndOnly) {
    InputLine line(Rect(0, 0, 10, 1), 5, std::make_unique<PictureValidator>("*!", false));
    // Loading selects DOC, so the first typed letter replaces it.
    line.setText("DOC");
    Type(line, "zip");
    EXPECT_EQ(line.text(), "ZIP");
    line.setText("");
    Type(line, "ab");
    EXPECT_EQ(line.text(), "AB");
    Keys(line, {KB_HOME});
    Type(line, "x"); // before the end: kept as typed
    EXPECT_EQ(line.text(), "xAB");
    Keys(line, {KB_END});
    Type(line, "c"); // at the end: the whole text is converted
    EXPECT_EQ(line.text(), "XABC");
}

TEST(InputLineValidator, RefusedCharactersChangeNothing) {
    InputLine line(Rect(0, 0, 10, 1), 5, std::make_unique<PictureValidator>("###", false));
    // The letters are refused one by one and the digits between them still go in. The 4 is refused
    // by the picture, which holds three digits, as the limit of 5 would leave room.
    Type(line, "1a2b3c4");
    EXPECT_EQ(line.text(), "123");
    Keys(line, {KB_HOME});
    // Refusal applies before the end of the text too, unlike the conversion to upper case.
    Type(line, "x");
    EXPECT_EQ(line.text(), "123");
    EXPECT_EQ(line.cursorPos(), 0);
}

TEST(InputLineValidator, AutoFillAddsLiteralsWithinTheLimit) {
    InputLine line(Rect(0, 0, 10, 1), 5, std::make_unique<PictureValidator>("##-##", true));
    Type(line, "12");
    EXPECT_EQ(line.text(), "12-");
    EXPECT_EQ(line.cursorPos(), 3);
    // 3 and 4 complete the picture and fill the line to its limit of 5, so the final 5 is dropped.
    Type(line, "345");
    EXPECT_EQ(line.text(), "12-34");
    // With a limit of 2 the digits leave no room for the dash, so it is not added.
    InputLine shorter(Rect(0, 0, 10, 1), 2, std::make_unique<PictureValidator>("##-##", true));
    Type(shorter, "12");
    EXPECT_EQ(shorter.text(), "12");
}

TEST(InputLineFocus, EnteringTheLineSelectsAllOfItsText) {
    HeadlessDriver driver;
    Application app(driver);
    auto d = std::make_unique<Dialog>(Rect(0, 0, 30, 6), "");
    auto* first = d->insert(std::make_unique<InputLine>(Rect(2, 1, 20, 2), 10));
    auto* second = d->insert(std::make_unique<InputLine>(Rect(2, 3, 20, 4), 10));
    app.insertWindow(std::move(d));
    second->setText("DOC");
    driver.key(KB_END).then([&] { EXPECT_EQ(first->selEnd(), 0); });
    driver.key(KB_TAB).then([&] {
        EXPECT_EQ(second->selStart(), 0);
        EXPECT_EQ(second->selEnd(), 3);
        // The selection is drawn highlighted and the cursor follows the text.
        EXPECT_EQ(driver.cell(3, 4).attr, 0x2F);
        EXPECT_TRUE(driver.screen().cursorVisible);
        // The column is 2 for the line's left edge, 1 for its margin and 3 for the characters of
        // DOC.
        EXPECT_EQ(driver.screen().cursor, (Point{6, 4}));
    });
    // Queued after Tab, so it goes to the second line, where the selection made on entry is
    // replaced.
    driver.type("txt");
    app.run();
    EXPECT_EQ(second->text(), "txt");
}

} // namespace
} // namespace luma::ui

#include "console/screen_model.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace luma::console {
namespace {

// A small seeded pseudo-random sequence, the same on every run.
struct Lcg {
    unsigned seed;
    unsigned operator()() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    }
};

void PutText(ScreenModel& m, std::string_view text) {
    for (char c : text) m.Put(static_cast<std::uint8_t>(c));
}

TEST(ScreenModel, StartsBlankOnTheLastRow) {
    ScreenModel m(25);
    EXPECT_EQ(m.Rows(), 25);
    EXPECT_EQ(m.Row(), 24);
    EXPECT_EQ(m.Column(), 0);
    EXPECT_EQ(m.At(0, 0), (Cell{' ', 0x07}));
}

// A model renewed after use is a new one, whatever it went through: the
// ring turned, the cursor and attribute moved, cells written.
TEST(ScreenModel, ARenewedModelIsANewOne) {
    // The expected values come from a model newly built with the same row count, so the odd sizes,
    // 0 among them, only have to be handled alike by Renew and the constructor.
    for (const int rows : {25, 3, 50, 0}) {
        SCOPED_TRACE(rows);
        ScreenModel m(25);
        m.SetAttribute(0x4F);
        // A new model starts on its last row, so each of these 60 line feeds scrolls. In a ring of
        // 25 rows that is two full turns and 10 rows more, which leaves the start away from 0.
        for (int i = 0; i < 60; ++i) {
            PutText(m, "some text on a row");
            m.CarriageReturn();
            m.LineFeed();
        }
        PutText(m, "XY");
        m.Renew(rows);
        const ScreenModel fresh(rows);
        EXPECT_EQ(m.Rows(), fresh.Rows());
        EXPECT_EQ(m.Row(), fresh.Row());
        EXPECT_EQ(m.Column(), fresh.Column());
        EXPECT_EQ(m.CurrentAttribute(), fresh.CurrentAttribute());
        for (int r = 0; r < fresh.Rows(); ++r) EXPECT_EQ(m.RowText(r), fresh.RowText(r));
        // RowText compares characters only; this cell also shows whether the old attribute 0x4F
        // was left behind.
        EXPECT_EQ(m.At(79, fresh.Rows() - 1), fresh.At(79, fresh.Rows() - 1));
        // Written after renewal, it scrolls as a new one does.
        ScreenModel other(rows);
        for (ScreenModel* each : {&m, &other}) {
            PutText(*each, "line");
            each->LineFeed();
            PutText(*each, "next");
        }
        for (int r = 0; r < fresh.Rows(); ++r) EXPECT_EQ(m.RowText(r), other.RowText(r));
    }
}

TEST(ScreenModel, WritesInTheCurrentAttribute) {
    ScreenModel m(25);
    m.MoveTo(0, 0);
    m.SetAttribute(0x1E);
    PutText(m, "AB");
    m.SetAttribute(0x8C);
    PutText(m, "C");
    EXPECT_EQ(m.At(0, 0), (Cell{'A', 0x1E}));
    EXPECT_EQ(m.At(1, 0), (Cell{'B', 0x1E}));
    EXPECT_EQ(m.At(2, 0), (Cell{'C', 0x8C}));
    EXPECT_EQ(m.Column(), 3);
}

TEST(ScreenModel, WrapsAtColumn80WhenTheNextCharacterComes) {
    ScreenModel m(25);
    m.MoveTo(0, 3);
    // Put returns whether it wrapped before writing, so filling the row reports false 80 times.
    for (int i = 0; i < 80; ++i) EXPECT_FALSE(m.Put('x'));
    // After the 80th character the cursor waits at the end of the row.
    EXPECT_EQ(m.Row(), 3);
    EXPECT_TRUE(m.WrapPending());
    EXPECT_TRUE(m.Put('z')); // the 81st goes to the next row
    EXPECT_EQ(m.Row(), 4);
    EXPECT_EQ(m.Column(), 1);
    EXPECT_EQ(m.At(79, 3).ch, 'x');
    EXPECT_EQ(m.At(0, 4).ch, 'z');
}

// A line of exactly 80 and its line end take one row: the cursor ends at the
// start of the next row, once.
TEST(ScreenModel, ALineOfExactly80AndItsLineEndTakeOneRow) {
    ScreenModel m(25);
    m.MoveTo(0, 3);
    for (int i = 0; i < 80; ++i) m.Put('x');
    // The return takes the column from 80 to 0 and drops the waiting wrap, so the feed moves one
    // row, from 3 to 4, and not two.
    m.CarriageReturn();
    m.LineFeed();
    EXPECT_EQ(m.Row(), 4);
    EXPECT_EQ(m.Column(), 0);
    EXPECT_EQ(m.RowText(3), std::string(80, 'x'));
    // A line feed alone leaves the cursor in column 80 of the next row.
    for (int i = 0; i < 80; ++i) m.Put('y');
    m.LineFeed();
    EXPECT_EQ(m.Row(), 5);
    EXPECT_EQ(m.Column(), 79);
    EXPECT_FALSE(m.WrapPending());
}

TEST(ScreenModel, ScrollsPastTheLastRowInTheCurrentAttribute) {
    ScreenModel m(5);
    m.MoveTo(0, 0);
    for (char c : std::string("abcde")) {
        m.Put(static_cast<std::uint8_t>(c));
        m.CarriageReturn();
        // Four feeds walk from row 0 to row 4 without a scroll; the fifth is held back until the
        // attribute has changed, so that 0x4F can come only from the row the scroll adds.
        if (c != 'e') {
            EXPECT_FALSE(m.LineFeed());
        }
    }
    m.SetAttribute(0x4F);
    EXPECT_TRUE(m.LineFeed());
    EXPECT_EQ(m.Row(), 4);
    EXPECT_EQ(m.At(0, 0).ch, 'b');
    EXPECT_EQ(m.At(0, 3).ch, 'e');
    for (int c = 0; c < SCREEN_COLUMNS; ++c) EXPECT_EQ(m.At(c, 4), (Cell{' ', 0x4F}));
}

TEST(ScreenModel, WrapOnTheLastRowScrolls) {
    ScreenModel m(3);
    m.MoveTo(0, 0);
    PutText(m, "top");
    m.MoveTo(0, 2);
    // 80 characters fill row 2 and the 81st scrolls: "top" leaves, blank row 1 becomes row 0, the
    // full row becomes row 1 and the last w starts row 2.
    PutText(m, std::string(81, 'w'));
    EXPECT_EQ(m.Row(), 2);
    EXPECT_EQ(m.RowText(0), std::string(80, ' '));
    EXPECT_EQ(m.RowText(1), std::string(80, 'w'));
    EXPECT_EQ(m.RowText(2), "w" + std::string(79, ' '));
}

TEST(ScreenModel, ReadAndWriteRowsRoundTrip) {
    ScreenModel m(25);
    m.MoveTo(0, 0);
    m.SetAttribute(0x3E);
    PutText(m, "first");
    m.MoveTo(0, 23);
    PutText(m, "row 24");
    std::vector<Cell> page(24 * 80);
    m.ReadRows(0, 24, page);
    EXPECT_EQ(page[0], (Cell{'f', 0x3E}));
    // Cells lie row after row, so index 23 * 80 + 4 = 1844 is column 4 of row 23, the 2 in "row
    // 24".
    EXPECT_EQ(page[23 * 80 + 4], (Cell{'2', 0x3E}));

    m.SetAttribute(0x07);
    m.Clear();
    EXPECT_EQ(m.Row(), 0);
    EXPECT_EQ(m.At(0, 0), (Cell{' ', 0x07}));
    m.WriteRows(0, 24, page);
    EXPECT_EQ(m.RowText(0).substr(0, 5), "first");
    EXPECT_EQ(m.At(0, 23), (Cell{'r', 0x3E}));
    EXPECT_EQ(m.At(0, 24), (Cell{' ', 0x07})); // the bottom row is not part of it
}

TEST(ScreenModel, ClearUsesTheCurrentAttribute) {
    ScreenModel m(25);
    m.SetAttribute(0x17);
    m.Clear();
    EXPECT_EQ(m.At(79, 24), (Cell{' ', 0x17}));
    EXPECT_EQ(m.Row(), 0);
    EXPECT_EQ(m.Column(), 0);
}

TEST(ScreenModel, BackspaceStopsAtColumn0AndMovesAreClamped) {
    ScreenModel m(25);
    m.Backspace();
    EXPECT_EQ(m.Column(), 0);
    m.MoveTo(200, -4);
    EXPECT_EQ(m.Column(), 79);
    EXPECT_EQ(m.Row(), 0);
}

TEST(ScreenModel, ScrollUpMovesRowsAndFills) {
    ScreenModel m(5);
    for (int r = 0; r < 5; ++r) {
        m.MoveTo(0, r);
        m.Put(static_cast<std::uint8_t>('0' + r));
    }
    m.ScrollUp(3, 0x07);
    EXPECT_EQ(m.At(0, 0).ch, '3');
    EXPECT_EQ(m.At(0, 1).ch, '4');
    EXPECT_EQ(m.At(0, 2).ch, ' ');
}

// Long runs of writes, line feeds, scrolls and moves, checked cell by cell
// against a plain model that moves every row on each scroll.
TEST(ScreenModel, ManyScrollsKeepEveryRowInPlace) {
    constexpr int ROWS = 7;
    ScreenModel m(ROWS);
    std::vector<std::vector<Cell>> plain(ROWS, std::vector<Cell>(80));
    int row = ROWS - 1;
    int column = 0;
    Attribute attr = 0x07;
    auto plainLineFeed = [&] {
        if (row + 1 < ROWS) {
            ++row;
            return;
        }
        plain.erase(plain.begin());
        plain.push_back(std::vector<Cell>(80, Cell{' ', attr}));
    };
    unsigned seed = 99;
    // The fixed seed makes a failing step come up again on each run. The high half of the seed is
    // used because the low bits of such a generator repeat after short cycles.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int step = 0; step < 3000; ++step) {
        const unsigned op = next() % 20;
        if (op < 12) {
            // A run that fits on the line, of any length the writer uses; a
            // wrap waiting after column 80 is done first.
            const bool plainWrapped = column == 80;
            if (plainWrapped) {
                column = 0;
                plainLineFeed();
            }
            const int n = std::min<int>(1 + static_cast<int>(next() % 20), 80 - column);
            // The model has not wrapped yet, though the plain column is already 0: with a wrap
            // waiting, ColumnsLeft must count the room in the next row and not answer 0.
            ASSERT_EQ(n, std::min(n, m.ColumnsLeft())) << step;
            std::vector<std::uint8_t> text;
            for (int i = 0; i < n; ++i) text.push_back(static_cast<std::uint8_t>(next()));
            const bool wrapped = m.PutRun(text.data(), n);
            for (int i = 0; i < n; ++i)
                plain[static_cast<std::size_t>(row)][static_cast<std::size_t>(column + i)] = {
                    text[static_cast<std::size_t>(i)], attr};
            column += n;
            ASSERT_EQ(wrapped, plainWrapped) << step;
        } else if (op < 15) {
            m.LineFeed();
            if (column == 80) column = 79;
            plainLineFeed();
        } else if (op < 16) {
            // From 0 to 7 lines, so both no scroll at all and one that empties the screen can
            // occur. The cursor stays where it is, even at column 80.
            const int lines = static_cast<int>(next() % (ROWS + 1));
            m.ScrollUp(lines, 0x4E);
            plain.erase(plain.begin(), plain.begin() + lines);
            while (plain.size() < ROWS) plain.push_back(std::vector<Cell>(80, Cell{' ', 0x4E}));
        } else if (op < 18) {
            column = static_cast<int>(next() % 80);
            row = static_cast<int>(next() % ROWS);
            m.MoveTo(column, row);
        } else {
            attr = static_cast<Attribute>(next());
            m.SetAttribute(attr);
        }
        ASSERT_EQ(m.Row(), row) << step;
        ASSERT_EQ(m.Column(), column) << step;
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < 80; ++c)
                ASSERT_EQ(m.At(c, r),
                          plain[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                    << step << " " << r << " " << c;
    }
    std::vector<Cell> rows(3 * 80);
    m.ReadRows(2, 3, rows);
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(rows[static_cast<std::size_t>(80 + c)], plain[3][static_cast<std::size_t>(c)]);
    // Five rows are asked for from row 5, but only rows 5 and 6 exist and the source holds just
    // two rows, 160 cells.
    std::vector<Cell> in(2 * 80, Cell{'w', 0x3C});
    m.WriteRows(ROWS - 2, 5, in); // clipped to the last two rows
    EXPECT_EQ(m.At(0, ROWS - 1), (Cell{'w', 0x3C}));
    EXPECT_EQ(m.At(79, ROWS - 2), (Cell{'w', 0x3C}));
    // Row 4 unchanged shows that the clip drops rows at the bottom and does not move the start up.
    EXPECT_EQ(m.At(0, ROWS - 3), plain[ROWS - 3][0]);
}

// A run of characters each in its own attribute leaves the cells, cursor
// and wrap that a Put per character in its attribute leaves, and the
// attribute as it was; at every length that fits, from any column.
TEST(ScreenModel, AColoredRunEqualsAPutPerCharacter) {
    Lcg next{77};
    for (int step = 0; step < 400; ++step) {
        ScreenModel plain(5);
        ScreenModel colored(5);
        const int column = static_cast<int>(next() % 81);
        for (ScreenModel* m : {&plain, &colored}) {
            m->MoveTo(0, 2);
            m->SetAttribute(0x1E);
            for (int i = 0; i < column; ++i) m->Put('.');
        }
        const int n = 1 + static_cast<int>(next() % static_cast<unsigned>(plain.ColumnsLeft()));
        std::vector<std::uint8_t> text;
        std::vector<Attribute> attributes;
        for (int i = 0; i < n; ++i) {
            text.push_back(static_cast<std::uint8_t>(next()));
            attributes.push_back(static_cast<Attribute>(next()));
        }
        for (int i = 0; i < n; ++i) {
            plain.SetAttribute(attributes[static_cast<std::size_t>(i)]);
            plain.Put(text[static_cast<std::size_t>(i)]);
        }
        plain.SetAttribute(0x1E);
        const bool wrapped = colored.PutColoredRun(text.data(), attributes.data(), n);
        EXPECT_EQ(wrapped, column == 80) << step;
        EXPECT_EQ(colored.CurrentAttribute(), 0x1E) << step;
        EXPECT_EQ(colored.Column(), plain.Column()) << step;
        EXPECT_EQ(colored.Row(), plain.Row()) << step;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 80; ++c)
                ASSERT_EQ(colored.At(c, r), plain.At(c, r)) << step << " " << c << "," << r;
    }
}

// A model that keeps no cells follows the cursor, the wraps and the scrolls
// exactly as one that keeps them, and leaves its cells as they were.
TEST(ScreenModel, WithoutCellsTheCursorGoesAsWithThem) {
    Lcg next{991};
    for (int round = 0; round < 50; ++round) {
        ScreenModel kept(6);
        ScreenModel bare(6);
        bare.KeepCells(false);
        const int width = 20 + static_cast<int>(next() % 61);
        std::vector<std::uint8_t> text(80, 'x');
        std::vector<Attribute> attributes(80, 0x1F);
        for (int step = 0; step < 300; ++step) {
            const unsigned what = next() % 9;
            const Attribute a = static_cast<Attribute>(next());
            const int n = 1 + static_cast<int>(next() % static_cast<unsigned>(kept.ColumnsLeft()));
            for (ScreenModel* m : {&kept, &bare}) {
                m->SetWidth(width);
                m->SetAttribute(a);
                switch (what) {
                case 0: m->Put('a'); break;
                case 1: m->PutRun(text.data(), n); break;
                case 2: m->PutColoredRun(text.data(), attributes.data(), n); break;
                case 3: m->PutCharacter(0x65E5, 2); break;
                case 4: m->CarriageReturn(); break;
                case 5: m->LineFeed(); break;
                case 6: m->EraseToEndOfRow(); break;
                case 7: m->Backspace(); break;
                default: m->WrapIfPending(); break;
                }
            }
            ASSERT_EQ(bare.Row(), kept.Row()) << round << " " << step;
            ASSERT_EQ(bare.Column(), kept.Column()) << round << " " << step;
            ASSERT_EQ(bare.WrapPending(), kept.WrapPending()) << round << " " << step;
            ASSERT_EQ(bare.CurrentAttribute(), kept.CurrentAttribute());
        }
        // The kept model was written to; the other still holds its blank start.
        const ScreenModel fresh(6);
        bool written = false;
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(bare.RowText(r), fresh.RowText(r)) << round;
            written = written || kept.RowText(r) != fresh.RowText(r);
        }
        EXPECT_TRUE(written) << round;
        // Renewed, it keeps cells again.
        bare.Renew(6);
        bare.Put('q');
        EXPECT_EQ(bare.At(0, 5), (Cell{'q', START_ATTRIBUTE}));
    }
}

} // namespace
} // namespace luma::console

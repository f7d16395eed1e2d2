/*
 * Shows a group of check boxes or radio buttons, laid out column by column from top to bottom, and
 * turns keys and clicks into changes of value_. itemPosition and itemAt both derive the layout
 * from columnWidth, in opposite directions, so drawing and mouse hits agree. Cluster itself
 * handles the cursor and the enable mask; the two derived classes give value_ its meaning, as one
 * bit per item or as the index of the chosen item.
 */
#include "ui/cluster.h"

#include "ui/keys.h"
#include "ui/palette.h"

#include <algorithm>
#include <cstring>

namespace luma::ui {

namespace {
// " [X] " before each item's text, one blank after the longest one.
constexpr int ITEM_LEAD = 5;
constexpr int ITEM_GAP = 1;
} // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
    options |= OF_SELECTABLE | OF_FIRST_CLICK;
    showCursor(true);
    setCursorItem(0);
}

// The mask has 32 bits, so items from 32 on count as enabled; testing i first also avoids a shift
// by 32 or more, which is undefined.
bool Cluster::itemEnabled(int i) const {
    return i >= 0 && i < itemCount() && (i >= 32 || (enableMask_ >> i) & 1u);
}

bool Cluster::disabled() const {
    if (View::disabled()) return true;
    for (int i = 0; i < itemCount(); ++i)
        if (itemEnabled(i)) return false;
    return true;
}

void Cluster::setCursorItem(int i) {
    sel_ = std::clamp(i, 0, std::max(0, itemCount() - 1));
    Point p = itemPosition(sel_);
    setCursor(p.x + 2, p.y);
}

// If the item under the cursor went off, the cursor goes to the first enabled item; with none left
// it stays, and disabled() then holds for the whole view.
void Cluster::setButtonState(std::uint32_t mask, bool enable) {
    enableMask_ = enable ? (enableMask_ | mask) : (enableMask_ & ~mask);
    if (!itemEnabled(sel_))
        for (int i = 0; i < itemCount(); ++i)
            if (itemEnabled(i)) {
                setCursorItem(i);
                break;
            }
}

int Cluster::columnWidth(int column) const {
    const int rows = std::max(1, height());
    int widest = 0;
    for (int i = column * rows; i < std::min(itemCount(), (column + 1) * rows); ++i)
        widest = std::max(widest, MarkupWidth(item(i)));
    return ITEM_LEAD + widest + ITEM_GAP;
}

// With a height of 3, item 4 lies in column 1, row 1, and starts where the width of column 0 ends.
Point Cluster::itemPosition(int i) const {
    const int rows = std::max(1, height());
    int x = 0;
    for (int c = 0; c < i / rows; ++c) x += columnWidth(c);
    return {x, i % rows};
}

int Cluster::itemAt(Point local) const {
    const int rows = std::max(1, height());
    if (local.y < 0 || local.y >= rows || local.x < 0) return -1;
    int x = 0;
    for (int c = 0; c * rows < itemCount(); ++c) {
        int w = columnWidth(c);
        if (local.x < x + w) {
            int i = c * rows + local.y;
            return i < itemCount() ? i : -1;
        }
        x += w;
    }
    return -1;
}

void Cluster::draw(Canvas& c) {
    c.fill(extent(), ' ', palette::CLUSTER_NORMAL);
    const bool focus = focused();
    const char* box = icon();
    for (int i = 0; i < itemCount(); ++i) {
        Point p = itemPosition(i);
        std::uint8_t attr = palette::CLUSTER_NORMAL;
        if (!itemEnabled(i))
            attr = palette::CLUSTER_DISABLED;
        else if (focus && i == sel_)
            attr = palette::CLUSTER_FOCUSED;
        c.put(p.x + 1, p.y, static_cast<std::uint8_t>(box[0]), attr);
        c.put(p.x + 2, p.y, marked(i) ? markChar() : static_cast<std::uint8_t>(box[1]), attr);
        c.put(p.x + 3, p.y, static_cast<std::uint8_t>(box[2]), attr);
        c.markup(p.x + ITEM_LEAD, p.y, item(i), attr, attr);
    }
}

void Cluster::moveCursor(int step) {
    const int n = itemCount();
    for (int k = 1; k <= n; ++k) {
        // Adding n keeps the index from going negative: with four items, the cursor on 0 and step
        // -1, the first remainder is -1 and becomes 3. Disabled items are skipped, and at k == n
        // the search is back at the start.
        int j = ((sel_ + step * k) % n + n) % n;
        if (itemEnabled(j)) {
            setCursorItem(j);
            movedTo(j);
            return;
        }
    }
}

void Cluster::handleEvent(Event& ev) {
    View::handleEvent(ev);
    if (ev.what == EV_MOUSE_DOWN) {
        int i = itemAt(makeLocal(ev.mouse));
        if (itemEnabled(i)) {
            setCursorItem(i);
            press(i);
        }
        clearEvent(ev);
        return;
    }
    if (ev.what != EV_KEY_DOWN || itemCount() == 0) return;
    switch (CtrlToArrow(ev.keyCode)) {
    case KB_UP: moveCursor(-1); break;
    case KB_DOWN: moveCursor(1); break;
    case KB_SPACE:
        if (itemEnabled(sel_)) press(sel_);
        break;
    default: return;
    }
    clearEvent(ev);
}

void Cluster::setData(const void* rec) {
    std::uint16_t v = 0;
    std::memcpy(&v, rec, sizeof v);
    value_ = v;
}

void Cluster::getData(void* rec) const {
    auto v = static_cast<std::uint16_t>(value_);
    std::memcpy(rec, &v, sizeof v);
}

bool CheckBoxes::marked(int i) const {
    return i < 32 && ((value_ >> i) & 1u);
}

void CheckBoxes::press(int i) {
    if (i < 32) value_ ^= 1u << i;
}

bool RadioButtons::marked(int i) const {
    return value_ == static_cast<std::uint32_t>(i);
}

void RadioButtons::press(int i) {
    value_ = static_cast<std::uint32_t>(i);
}

// An arrow key chooses the item at once, without Space.
void RadioButtons::movedTo(int i) {
    value_ = static_cast<std::uint32_t>(i);
}

void RadioButtons::setData(const void* rec) {
    Cluster::setData(rec);
    // A value outside the items, or one naming a disabled item, is kept but leaves the cursor
    // where it was.
    if (value_ < static_cast<std::uint32_t>(itemCount()) && itemEnabled(static_cast<int>(value_)))
        setCursorItem(static_cast<int>(value_));
}

} // namespace luma::ui

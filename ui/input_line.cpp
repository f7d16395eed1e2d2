/*
 * Edits one line of text in place, keeping a cursor, a selection and the first shown character as
 * byte offsets into the same string. Key and mouse handling changes these offsets and then calls
 * adjustScroll, which brings them back into range and places the screen cursor; drawing only reads
 * them. A typed character passes through insertChar, which puts the earlier state back if the
 * length limit or the validator refuses it. Text set from outside is cut to the limit but not
 * shown to the validator.
 */
#include "ui/input_line.h"

#include "ui/keys.h"
#include "ui/palette.h"

#include <algorithm>
#include <cstring>

namespace luma::ui {

// A negative maxLength counts as 0, a field that takes no characters. The cursor starts in column
// 1 because column 0 is kept for the left arrow.
InputLine::InputLine(const Rect& bounds, int maxLength, std::unique_ptr<PictureValidator> validator)
    : View(bounds), maxLength_(std::max(0, maxLength)), validator_(std::move(validator)) {
    options |= OF_SELECTABLE | OF_FIRST_CLICK;
    showCursor(true);
    setCursor(1, 0);
}

void InputLine::setText(std::string text) {
    if (static_cast<int>(text.size()) > maxLength_)
        text.resize(static_cast<std::size_t>(maxLength_));
    text_ = std::move(text);
    selectAll();
}

void InputLine::selectAll() {
    selStart_ = 0;
    selEnd_ = static_cast<int>(text_.size());
    curPos_ = selEnd_;
    firstPos_ = 0;
    adjustScroll();
}

// Must run after each change of curPos_ or the text, as callers may leave curPos_ out of range.
// With width 12, 10 characters show: a cursor at 15 in a text of 15 moves firstPos_ from 0 to 5
// and stands in column 11.
void InputLine::adjustScroll() {
    const int visible = std::max(1, width() - 2);
    const int len = static_cast<int>(text_.size());
    curPos_ = std::clamp(curPos_, 0, len);
    if (curPos_ < firstPos_) firstPos_ = curPos_;
    // The cursor may stand just past the last shown character, on the arrow cell.
    if (curPos_ - firstPos_ > visible) firstPos_ = curPos_ - visible;
    firstPos_ = std::clamp(firstPos_, 0, std::max(0, len));
    setCursor(curPos_ - firstPos_ + 1, 0);
}

void InputLine::draw(Canvas& c) {
    const int w = width();
    const bool showSel = selected();
    c.fill(extent(), ' ', palette::INPUT_NORMAL);
    const int visible = std::max(1, w - 2);
    for (int i = 0; i < visible; ++i) {
        int pos = firstPos_ + i;
        if (pos >= static_cast<int>(text_.size())) break;
        // The selection is kept but not shown while the field is not selected.
        bool inSel = showSel && pos >= selStart_ && pos < selEnd_;
        c.put(1 + i, 0, static_cast<std::uint8_t>(text_[static_cast<std::size_t>(pos)]),
              inSel ? palette::INPUT_SELECTED : palette::INPUT_NORMAL);
    }
    if (firstPos_ > 0) c.put(0, 0, 0x11, palette::INPUT_ARROWS); // more on the left
    // With 15 characters, 10 of them visible, the arrow shows up to firstPos_ 4 and is gone at 5,
    // which frees its cell for a cursor at the end.
    if (static_cast<int>(text_.size()) - firstPos_ > visible)
        c.put(w - 1, 0, 0x10, palette::INPUT_ARROWS); // more on the right
}

void InputLine::deleteSelection() {
    if (selEnd_ > selStart_) {
        text_.erase(static_cast<std::size_t>(selStart_),
                    static_cast<std::size_t>(selEnd_ - selStart_));
        // The cursor may have been anywhere in the removed range or at its end, so it goes to
        // where the range began.
        curPos_ = selStart_;
    }
    selStart_ = selEnd_ = 0;
}

bool InputLine::insertChar(std::uint8_t ch) {
    // The state is saved before the selection is deleted, so a refused character also brings back
    // the selected text.
    const std::string oldText = text_;
    const int oldCur = curPos_, oldStart = selStart_, oldEnd = selEnd_;
    auto restore = [&] {
        text_ = oldText;
        curPos_ = oldCur;
        selStart_ = oldStart;
        selEnd_ = oldEnd;
        return false;
    };
    deleteSelection();
    const auto pos = static_cast<std::size_t>(curPos_);
    // Measured after the deletion: typing over a fully selected text counts as typing at the end,
    // so the validator may convert it.
    const bool atEnd = pos == text_.size();
    if (overwrite_ && !atEnd) {
        text_[pos] = static_cast<char>(ch);
    } else {
        // Only insertion lengthens the text, so overwriting still works in a full field. At the
        // end there is nothing to overwrite and the character is inserted.
        if (static_cast<int>(text_.size()) >= maxLength_) return restore();
        text_.insert(pos, 1, static_cast<char>(ch));
    }
    ++curPos_;
    if (validator_) {
        // The validator works on a copy, so before the end whatever it changes there is dropped.
        std::string checked = text_;
        if (atEnd) {
            // Typed at the end: the validator's form of the text is kept.
            if (!validator_->isValidInput(checked, false)) return restore();
            if (static_cast<int>(checked.size()) > maxLength_)
                checked.resize(static_cast<std::size_t>(maxLength_));
            text_ = checked;
            curPos_ = static_cast<int>(text_.size());
        } else if (!validator_->isValidInput(checked, true)) {
            return restore();
        }
    }
    return true;
}

void InputLine::handleEvent(Event& ev) {
    View::handleEvent(ev);
    if (ev.what == EV_MOUSE_DOWN) {
        int x = makeLocal(ev.mouse).x;
        // Column 1 is the character at firstPos_. A click on column 0 gives firstPos_ - 1, which
        // scrolls one character left, or is clamped to 0 at the start.
        curPos_ = firstPos_ + x - 1;
        selStart_ = selEnd_ = 0;
        adjustScroll();
        clearEvent(ev);
        return;
    }
    if (ev.what != EV_KEY_DOWN) return;
    const std::uint16_t key = ev.keyCode;
    const int len = static_cast<int>(text_.size());
    const bool hasSel = selEnd_ > selStart_;
    switch (key) {
    case KB_LEFT:
        if (curPos_ > 0) --curPos_;
        selStart_ = selEnd_ = 0;
        break;
    case KB_RIGHT:
        if (curPos_ < len) ++curPos_;
        selStart_ = selEnd_ = 0;
        break;
    case KB_HOME:
        curPos_ = 0;
        selStart_ = selEnd_ = 0;
        break;
    case KB_END:
        curPos_ = len;
        selStart_ = selEnd_ = 0;
        break;
    case KB_BACKSPACE:
        if (hasSel) {
            deleteSelection();
        } else if (curPos_ > 0) {
            text_.erase(static_cast<std::size_t>(curPos_ - 1), 1);
            --curPos_;
        }
        break;
    case KB_DEL:
        if (hasSel)
            deleteSelection();
        else if (curPos_ < len)
            text_.erase(static_cast<std::size_t>(curPos_), 1);
        break;
    case KB_INS: overwrite_ = !overwrite_; break;
    default: {
        const std::uint8_t ch = CharOf(key);
        // Returning without clearEvent leaves keys such as Enter, Tab and the function keys for
        // other handlers. A refused character, by contrast, is still consumed.
        if (ch < 0x20) return; // not ours: a command key or a control key
        insertChar(ch);
        break;
    }
    }
    adjustScroll();
    clearEvent(ev);
}

void InputLine::selectedChanged(bool now) {
    if (now) selectAll();
}

void InputLine::setData(const void* rec) {
    const auto* p = static_cast<const std::uint8_t*>(rec);
    // The length byte is capped at maxLength_, so a larger count cannot read past the record's
    // text bytes.
    std::size_t n = std::min<std::size_t>(p[0], static_cast<std::size_t>(maxLength_));
    text_.assign(reinterpret_cast<const char*>(p + 1), n);
    selectAll();
}

void InputLine::getData(void* rec) const {
    auto* p = static_cast<std::uint8_t*>(rec);
    // The whole record is cleared first, so bytes after a short text are zero and not left over
    // from earlier contents.
    std::memset(p, 0, dataSize());
    p[0] = static_cast<std::uint8_t>(text_.size());
    std::memcpy(p + 1, text_.data(), text_.size());
}

bool InputLine::valid(std::uint16_t command) {
    if (command == CM_CANCEL || !validator_ || validator_->isValid(text_)) return true;
    // Selecting the field brings the user back to the text that was refused.
    select();
    return false;
}

} // namespace luma::ui

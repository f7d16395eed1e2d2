// A one-line text field of at most maxLength characters, scrolled
// sideways when the text is wider than the field. Its data record is a
// counted string: a length byte and maxLength bytes of text.
//
// Keys: characters insert (or overwrite, after Ins), Left, Right, Home,
// End, Backspace, Delete. On entry (and after set data) the whole text is
// selected, so that typing replaces it; moving the cursor drops the
// selection. With a validator, a character typed at the end of the text
// lets the validator check and convert the whole text; one typed before the
// end is checked but kept as typed. A refused character changes nothing.
#pragma once

#include "ui/picture_validator.h"
#include "ui/view.h"

#include <memory>
#include <string>

namespace luma::ui {

class InputLine : public View {
  public:
    InputLine(const Rect& bounds, int maxLength,
              std::unique_ptr<PictureValidator> validator = nullptr);

    const std::string& text() const { return text_; }
    void setText(std::string text); // cut to maxLength, all selected
    int maxLength() const { return maxLength_; }
    int cursorPos() const { return curPos_; }
    int firstPos() const { return firstPos_; }
    int selStart() const { return selStart_; }
    int selEnd() const { return selEnd_; }
    bool overwrite() const { return overwrite_; }
    void selectAll();
    PictureValidator* validator() const { return validator_.get(); }

    void draw(Canvas& canvas) override;
    void handleEvent(Event& ev) override;
    void selectedChanged(bool now) override;

    std::size_t dataSize() const override { return static_cast<std::size_t>(maxLength_) + 1; }
    void setData(const void* rec) override;
    void getData(void* rec) const override;
    // Refuses to end a run (other than by cancel) with a text the validator
    // does not take as complete.
    bool valid(std::uint16_t command) override;

  private:
    bool insertChar(std::uint8_t ch);
    void deleteSelection();
    void adjustScroll();

    std::string text_;
    int maxLength_;
    std::unique_ptr<PictureValidator> validator_;
    int curPos_ = 0;
    int firstPos_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    bool overwrite_ = false;
};

} // namespace luma::ui

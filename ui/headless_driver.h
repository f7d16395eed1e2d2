// A driver for tests: events come from a script, the painted screen is
// kept for inspection. Script steps can also be callbacks, run when the
// event loop reaches them, to look at the screen at that moment.
#pragma once

#include "ui/driver.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace luma::ui {

class HeadlessDriver : public Driver {
  public:
    explicit HeadlessDriver(int width = 80, int height = 25);

    Point size() const override { return {screen_.width(), screen_.height()}; }
    void flush(const ScreenBuffer& screen) override;
    bool waitEvent(Event& ev) override;

    // Script steps, taken in order.
    HeadlessDriver& event(const Event& ev);
    HeadlessDriver& key(std::uint16_t code);
    HeadlessDriver& type(std::string_view text); // one key per character
    // Bytes as a terminal sends them, decoded as the terminal driver does
    // (sequences, Alt keys, UTF-8); bytes that make no key add no step.
    HeadlessDriver& bytes(std::string_view input);
    HeadlessDriver& command(std::uint16_t c);
    HeadlessDriver& press(int x, int y);
    HeadlessDriver& move(int x, int y);
    HeadlessDriver& release(int x, int y);
    HeadlessDriver& click(int x, int y); // press and release
    HeadlessDriver& resize(int width, int height);
    HeadlessDriver& then(std::function<void()> step);
    bool scriptDone() const { return script_.empty(); }

    // The screen as last flushed.
    const ScreenBuffer& screen() const { return screen_; }
    const Cell& cell(int x, int y) const { return screen_.at(x, y); }
    std::string text(int x, int y, int count = -1) const { return screen_.text(x, y, count); }
    // The whole screen as rows of characters, for failure messages.
    std::string dump() const;
    int flushCount() const { return flushes_; }

  private:
    struct Step {
        Event ev;
        std::function<void()> call;
        Point newSize{-1, -1};
    };
    std::deque<Step> script_;
    ScreenBuffer screen_;
    int flushes_ = 0;
};

} // namespace luma::ui

/*
 * Runs the toolkit without a terminal, from a script of steps. The builder methods append steps
 * and return the driver, so calls can be chained; waitEvent takes the steps from the front, and
 * flush keeps a copy of the last painted screen for dump to give out as text. A step is an event,
 * a new size or a function to call.
 */
#include "ui/headless_driver.h"

#include "ui/key_input.h"
#include "ui/keys.h"

#include <vector>

namespace luma::ui {

HeadlessDriver::HeadlessDriver(int width, int height) : screen_(width, height) {}

void HeadlessDriver::flush(const ScreenBuffer& screen) {
    screen_ = screen;
    ++flushes_;
}

bool HeadlessDriver::waitEvent(Event& ev) {
    while (!script_.empty()) {
        // The step leaves the script before it runs, so a function may append more steps, which
        // come after those already waiting.
        Step step = std::move(script_.front());
        script_.pop_front();
        if (step.call) {
            step.call();
            continue;
        }
        // Width -1 marks a step that is no resize.
        if (step.newSize.x >= 0) {
            screen_.resize(step.newSize.x, step.newSize.y);
            ev = Event{.what = EV_RESIZE};
            return true;
        }
        ev = step.ev;
        return true;
    }
    return false;
}

HeadlessDriver& HeadlessDriver::event(const Event& ev) {
    script_.push_back({ev, {}, {-1, -1}});
    return *this;
}

HeadlessDriver& HeadlessDriver::key(std::uint16_t code) {
    return event(Event::key(code));
}

HeadlessDriver& HeadlessDriver::type(std::string_view text) {
    // The cast keeps characters above 0x7F from turning negative.
    for (char c : text) key(KeyForChar(static_cast<std::uint8_t>(c)));
    return *this;
}

HeadlessDriver& HeadlessDriver::bytes(std::string_view input) {
    std::vector<InputToken> tokens;
    for (char c : input) tokens.push_back(InputToken::Byte(static_cast<std::uint8_t>(c)));
    std::span<const InputToken> rest(tokens);
    while (!rest.empty()) {
        const KeyInput in = DecodeKeyInput(rest, true);
        // Key 0 stands for input that gives no key; its tokens are still skipped.
        if (in.key != 0) key(in.key);
        // Moving on by at least one token makes the loop end even when the decoder consumes
        // nothing.
        rest = rest.subspan(in.consumed ? in.consumed : 1);
    }
    return *this;
}

HeadlessDriver& HeadlessDriver::command(std::uint16_t c) {
    return event(Event::commandEvent(c));
}

HeadlessDriver& HeadlessDriver::press(int x, int y) {
    return event(Event::mouseEvent(EV_MOUSE_DOWN, {x, y}));
}

HeadlessDriver& HeadlessDriver::move(int x, int y) {
    return event(Event::mouseEvent(EV_MOUSE_MOVE, {x, y}));
}

HeadlessDriver& HeadlessDriver::release(int x, int y) {
    return event(Event::mouseEvent(EV_MOUSE_UP, {x, y}));
}

HeadlessDriver& HeadlessDriver::click(int x, int y) {
    return press(x, y).release(x, y);
}

HeadlessDriver& HeadlessDriver::resize(int width, int height) {
    script_.push_back({Event{}, {}, {width, height}});
    return *this;
}

HeadlessDriver& HeadlessDriver::then(std::function<void()> step) {
    script_.push_back({Event{}, std::move(step), {-1, -1}});
    return *this;
}

std::string HeadlessDriver::dump() const {
    std::string out;
    for (int y = 0; y < screen_.height(); ++y) out += screen_.text(0, y) + "\n";
    return out;
}

} // namespace luma::ui

// Small views and an application that record what reaches them.
#pragma once

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/headless_driver.h"

#include <vector>

namespace luma::ui::test {

// A selectable view that keeps every event it sees (and handles none).
struct Recorder : View {
    std::vector<Event> seen;
    explicit Recorder(const Rect& r, std::uint16_t mask = EV_ALL) : View(r) {
        options |= OF_SELECTABLE | OF_FIRST_CLICK;
        eventMask = mask;
    }
    void handleEvent(Event& ev) override {
        View::handleEvent(ev);
        if (ev.what != EV_NOTHING) seen.push_back(ev);
    }
    std::vector<std::uint16_t> keys() const {
        std::vector<std::uint16_t> out;
        for (const Event& e : seen)
            if (e.what == EV_KEY_DOWN) out.push_back(e.keyCode);
        return out;
    }
};

// A view (a dialog, the application) that keeps every command left for it
// to handle after its own handling.
template <typename Base> struct Recording : Base {
    std::vector<std::uint16_t> commands;
    using Base::Base;
    void handleEvent(Event& ev) override {
        Base::handleEvent(ev);
        if (ev.what == EV_COMMAND) {
            commands.push_back(ev.command);
            this->clearEvent(ev);
        }
    }
};
using RecordingDialog = Recording<Dialog>;
using RecordingApp = Recording<Application>;

// Counts how many instances were released.
struct CountedWindow : Window {
    int* released;
    CountedWindow(const Rect& r, int* counter) : Window(r, ""), released(counter) {}
    ~CountedWindow() override { ++*released; }
};

} // namespace luma::ui::test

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

// A dialog that keeps the commands that reach it after its controls.
struct RecordingDialog : Dialog {
    std::vector<std::uint16_t> commands;
    using Dialog::Dialog;
    void handleEvent(Event& ev) override {
        Dialog::handleEvent(ev);
        if (ev.what == EV_COMMAND) {
            commands.push_back(ev.command);
            clearEvent(ev);
        }
    }
};

// An application that keeps every command left for it to handle.
struct RecordingApp : Application {
    std::vector<std::uint16_t> commands;
    using Application::Application;
    void handleEvent(Event& ev) override {
        Application::handleEvent(ev);
        if (ev.what == EV_COMMAND) {
            commands.push_back(ev.command);
            clearEvent(ev);
        }
    }
};

// Counts how many instances were released.
struct CountedWindow : Window {
    int* released;
    CountedWindow(const Rect& r, int* counter) : Window(r, ""), released(counter) {}
    ~CountedWindow() override { ++*released; }
};

} // namespace luma::ui::test

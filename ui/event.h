// Events: what the drivers deliver and what views send each other.
#pragma once

#include "ui/geometry.h"
#include "ui/keys.h"

#include <cstdint>

namespace luma::ui {

class View;

// Event kinds; each is one bit, so that a view's event mask can take any set.
inline constexpr std::uint16_t EV_NOTHING = 0x0000;
inline constexpr std::uint16_t EV_MOUSE_DOWN = 0x0001;
inline constexpr std::uint16_t EV_MOUSE_UP = 0x0002;
inline constexpr std::uint16_t EV_MOUSE_MOVE = 0x0004; // a move while a button is held
inline constexpr std::uint16_t EV_KEY_DOWN = 0x0010;
inline constexpr std::uint16_t EV_COMMAND = 0x0100;
inline constexpr std::uint16_t EV_BROADCAST = 0x0200;
inline constexpr std::uint16_t EV_MOUSE = EV_MOUSE_DOWN | EV_MOUSE_UP | EV_MOUSE_MOVE;
inline constexpr std::uint16_t EV_MESSAGE = EV_COMMAND | EV_BROADCAST;
inline constexpr std::uint16_t EV_ALL = 0xFFFF;
// What a view takes unless it asks for more.
inline constexpr std::uint16_t EV_DEFAULT_MASK = EV_MOUSE_DOWN | EV_KEY_DOWN | EV_COMMAND;

// Standard commands.
inline constexpr std::uint16_t CM_QUIT = 1;
inline constexpr std::uint16_t CM_OK = 10;
inline constexpr std::uint16_t CM_CANCEL = 11;
inline constexpr std::uint16_t CM_YES = 12;
inline constexpr std::uint16_t CM_NO = 13;
// Broadcast by the application after the set of enabled commands changed.
inline constexpr std::uint16_t CM_COMMAND_SET_CHANGED = 0xFF01;

struct Event {
    std::uint16_t what = EV_NOTHING;
    std::uint16_t keyCode = 0; // EV_KEY_DOWN: BIOS key code
    Point mouse;               // EV_MOUSE_*: position on the screen
    std::uint16_t command = 0; // EV_COMMAND, EV_BROADCAST
    void* info = nullptr;      // EV_COMMAND, EV_BROADCAST: optional payload
    View* handledBy = nullptr; // set by View::clearEvent

    static Event key(std::uint16_t code) { return {.what = EV_KEY_DOWN, .keyCode = code}; }
    static Event commandEvent(std::uint16_t c, void* p = nullptr) {
        return {.what = EV_COMMAND, .command = c, .info = p};
    }
    static Event broadcast(std::uint16_t c, void* p = nullptr) {
        return {.what = EV_BROADCAST, .command = c, .info = p};
    }
    static Event mouseEvent(std::uint16_t kind, Point at) { return {.what = kind, .mouse = at}; }

    bool isKey(std::uint16_t code) const { return what == EV_KEY_DOWN && keyCode == code; }
    bool isCommand(std::uint16_t c) const { return what == EV_COMMAND && command == c; }
};

} // namespace luma::ui

#include "ui/ncurses_driver.h"

#include "common/cp437.h"
#include "common/system.h"
#include "console/sgr.h"
#include "console/terminal_guard.h"
#include "ui/color_pairs.h"
#include "ui/key_input.h"
#include "ui/keys.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string_view>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace luma::ui {

namespace {

constexpr std::string_view DRAG_REPORTS_ON = "\033[?1002h";
constexpr std::string_view DRAG_REPORTS_OFF = "\033[?1002l";
// What curses turns the mouse reports off with when terminfo has no XM.
constexpr std::string_view MOUSE_REPORTS_ON = "\033[?1000h";
constexpr std::string_view MOUSE_REPORTS_OFF = "\033[?1000l";
constexpr mmask_t MOUSE_EVENTS = ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION;
// How long the rest of a sequence or character may take to arrive.
constexpr int SEQUENCE_WAIT_MS = 25;
// How much input is taken in and looked at for one key (a flood of bytes
// costs the same per byte however long it is).
constexpr std::size_t DECODE_WINDOW = 64;

// A terminfo string capability, or nullptr when the terminal lacks it.
const char* Capability(const char* name) {
    const char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<const char*>(-1) ? s : nullptr;
}

bool HasCapability(const char* name) {
    return Capability(name) != nullptr;
}

// Appends a terminfo string without its padding ("$<5>", "$<2*/>"), which
// is a delay for tputs to make, not bytes for the terminal.
void AppendUnpadded(std::string& out, const char* s) {
    if (s == nullptr) return;
    while (*s != '\0') {
        if (s[0] == '$' && s[1] == '<') {
            const char* close = std::strchr(s + 2, '>');
            if (close != nullptr &&
                std::strspn(s + 2, "0123456789.*/") == static_cast<std::size_t>(close - s - 2)) {
                s = close + 1;
                continue;
            }
        }
        out += *s++;
    }
}

// On a terminal without an alternate screen (linux, vt100) the desktop
// would stay under the shell's prompt: the screen is cleared, the cursor
// at its top left.
std::string ClearWithoutAlternateScreen() {
    std::string out;
    if (!HasCapability("smcup")) AppendUnpadded(out, Capability("clear"));
    return out;
}

// What endwin() would send to end the program's screen, prepared for the
// terminal guard, whose handlers cannot call curses: mouse reports off,
// default attributes and colours, the cursor shown on the last of `rows`
// rows, the alternate screen left, the keypad back in local mode. A
// terminal without an alternate screen is cleared instead (see
// ClearWithoutAlternateScreen).
std::string LeaveSequence(int rows, bool colors) {
    std::string out(DRAG_REPORTS_OFF);
    if (const char* xm = Capability("XM"))
        AppendUnpadded(out, tiparm(xm, 0));
    else
        out += MOUSE_REPORTS_OFF;
    AppendUnpadded(out, Capability("sgr0"));
    if (colors) AppendUnpadded(out, Capability("op"));
    if (const char* cup = Capability("cup")) AppendUnpadded(out, tiparm(cup, rows - 1, 0));
    AppendUnpadded(out, Capability("cnorm"));
    AppendUnpadded(out, Capability("rmcup"));
    AppendUnpadded(out, Capability("rmkx"));
    out += ClearWithoutAlternateScreen();
    return out;
}

// The program's screen again after the guard's leave bytes, with the
// terminal's mode already back: the alternate screen, the cursor hidden,
// default attributes and colours, mouse reports on as curses turns them on,
// and drags reported after that (the last mouse mode is the one in force).
std::string EnterSequence(bool colors) {
    std::string out;
    AppendUnpadded(out, Capability("smcup"));
    AppendUnpadded(out, Capability("civis"));
    AppendUnpadded(out, Capability("sgr0"));
    if (colors) AppendUnpadded(out, Capability("op"));
    if (const char* xm = Capability("XM"))
        AppendUnpadded(out, tiparm(xm, 1));
    else
        out += MOUSE_REPORTS_ON;
    out += DRAG_REPORTS_ON;
    return out;
}

std::uint16_t KeyOfCursesKey(int k) {
    switch (k) {
    case KEY_UP: return KB_UP;
    case KEY_DOWN: return KB_DOWN;
    case KEY_LEFT: return KB_LEFT;
    case KEY_RIGHT: return KB_RIGHT;
    case KEY_HOME: return KB_HOME;
    case KEY_END: return KB_END;
    case KEY_PPAGE: return KB_PGUP;
    case KEY_NPAGE: return KB_PGDN;
    case KEY_IC: return KB_INS;
    case KEY_DC: return KB_DEL;
    case KEY_BTAB: return KB_SHIFT_TAB;
    case KEY_BACKSPACE: return KB_BACKSPACE;
    case KEY_ENTER: return KB_ENTER;
    default: break;
    }
    if (k >= KEY_F(1) && k <= KEY_F(10))
        return static_cast<std::uint16_t>(KB_F1 + (k - KEY_F(1)) * 0x100);
    return 0;
}

InputToken TokenOf(int c) {
    if (c >= 0 && c <= 0xFF) return InputToken::Byte(static_cast<std::uint8_t>(c));
    return InputToken::Key(KeyOfCursesKey(c));
}

} // namespace

struct NcursesDriver::State {
    console::TerminalGuard guard; // armed before curses starts
    int fd = -1;                  // the terminal, owned by tty
    FILE* tty = nullptr;
    SCREEN* screen = nullptr;
    bool dragReports = false; // turned on: turned off again at the end
    ColorPlan colors;
    bool colorsStarted = false;
    bool blink = false;
    bool buttonHeld = false;
    bool pendingUp = false;
    Point pendingAt;
    ScreenBuffer shown{0, 0};
    std::deque<int> input; // what curses returned, not yet turned into events
    bool gone = false;
    bool clearNext = false; // the terminal's screen is unknown: cleared at the next flush

    // The next input from curses: waits `timeoutMs` (-1: until there is
    // some). ERR when none came in time or the terminal is gone; KEY_RESIZE
    // after a continue or a new window size (see follow).
    int read(int timeoutMs);
    // Takes what curses has at once, up to a mouse or resize report.
    void drain();
    bool mouseEvent(Event& ev);
    // Acts on the guard's flags, here and not in its handlers: after a
    // continue the terminal is taken back (see takeBack), after either the
    // new size is followed; the whole screen is drawn again. False when
    // there was neither.
    bool follow();
    // The terminal as the program had it before it was stopped: the
    // guard's handler gave it back to the shell behind curses's back.
    void takeBack();
    // The guard's leave bytes for the terminal's present size.
    void prepareLeave();
};

int NcursesDriver::State::read(int timeoutMs) {
    bool waited = false; // the last wait said input was there
    bool hungUp = false;
    int failures = 0;
    for (;;) {
        if (follow()) return KEY_RESIZE;
        // What curses has taken in already, or can read without waiting;
        // the waiting is done here, so that a signal cuts it short.
        wtimeout(stdscr, 0);
        const int c = wgetch(stdscr);
        if (c != ERR) return c;
        // Input was there and none came: a terminal that has hung up, or
        // that keeps failing, is gone.
        if (waited && (hungUp || ++failures > 100)) {
            gone = true;
            return ERR;
        }
        pollfd ready{fd, POLLIN, 0};
        const sys::Result<int> polled = sys::Poll(&ready, 1, timeoutMs);
        if (polled.error == EINTR) continue; // its flag, if any, is looked at first
        if (!polled.Ok()) {
            gone = true;
            return ERR;
        }
        if (polled.value == 0) return ERR;
        waited = true;
        hungUp = (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
}

void NcursesDriver::State::drain() {
    while (input.size() < DECODE_WINDOW &&
           (input.empty() || (input.back() != KEY_MOUSE && input.back() != KEY_RESIZE))) {
        const int c = read(0);
        if (c == ERR) return;
        input.push_back(c);
    }
}

bool NcursesDriver::State::follow() {
    const bool resumed = console::TerminalGuard::TakeResumed();
    const bool resized = console::TerminalGuard::TakeResized();
    if (!resumed && !resized) return false;
    if (resumed) takeBack();
    // The guard owns SIGWINCH, so curses never learns the size itself.
    const sys::Result<winsize> size = sys::WindowSize(fd);
    if (size.Ok() && size.value.ws_row > 0 && size.value.ws_col > 0) {
        resize_term(size.value.ws_row, size.value.ws_col);
        prepareLeave();
    }
    // Drawn whole, cleared first, at the next flush; until then nothing
    // goes out (wgetch would draw a touched window at once).
    untouchwin(stdscr);
    clearNext = true;
    shown.resize(0, 0);
    return true;
}

void NcursesDriver::State::takeBack() {
    // The program's mode and the keypad transmitting, written out at once.
    reset_prog_mode();
    const std::string enter = EnterSequence(colorsStarted);
    (void)sys::WriteAll(fd, enter.data(), enter.size());
    // Curses still thinks the cursor and the attributes are as it left
    // them: told what they are now (whatever it sends for that only repeats
    // the defaults). Its mouse reports it thinks on, and they are again.
    curs_set(0);
    vid_attr(A_NORMAL, 0, nullptr);
}

void NcursesDriver::State::prepareLeave() {
    const std::string leave = LeaveSequence(getmaxy(stdscr), colorsStarted);
    // Without room for all of it, at least the mouse reports and the
    // alternate screen end.
    if (!console::TerminalGuard::SetLeaveBytes(leave))
        (void)console::TerminalGuard::SetLeaveBytes(
            "\033[?1002l\033[?1006;1000l\033[0m\033[?25h\033[?1049l");
}

std::unique_ptr<NcursesDriver> NcursesDriver::open(std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<NcursesDriver> {
        if (error) *error = why;
        return nullptr;
    };
    // Glyphs go out as UTF-8; take the user's locale, or a UTF-8 one.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    sys::Result<sys::FileDescriptor> opened = sys::Open("/dev/tty", O_RDWR | O_NOCTTY);
    if (!opened.Ok()) return fail("there is no terminal (/dev/tty cannot be opened)");
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0)
        return fail("the terminal type (TERM) cannot show a full screen");
    std::unique_ptr<NcursesDriver> d(new NcursesDriver());
    d->state_ = std::make_unique<State>();
    State& s = *d->state_;
    s.fd = opened.value.Get();
    // Armed before curses starts: curses then finds the signals handled
    // and installs no handlers of its own.
    if (const sys::Status armed = s.guard.Arm(s.fd, console::InterruptEnd::bySignal); !armed.Ok())
        return fail(armed.error == EBUSY ? "the terminal is already in use"
                                         : "there is no terminal (/dev/tty is no terminal)");
    sys::Result<std::FILE*> stream = sys::OpenStream(std::move(opened.value), "r+");
    if (!stream.Ok()) return fail("there is no terminal (/dev/tty cannot be opened)");
    s.tty = stream.value;
    s.screen = newterm(nullptr, s.tty, s.tty);
    if (!s.screen) return fail("the terminal type (TERM) is unknown");
    set_term(s.screen);
    if (!HasCapability("cup")) return fail("the terminal type (TERM) has no cursor addressing");
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(SEQUENCE_WAIT_MS);
    curs_set(0);
    if (has_colors() && start_color() == OK) {
        s.colorsStarted = true;
        s.colors = PlanColors(COLORS, COLOR_PAIRS);
        // Pair 0 is the terminal's own colours: tell curses they are grey on black.
        if (s.colors.pairZeroIsGreyOnBlack) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (short pair = 1; pair <= PairsUsed(s.colors); ++pair)
            if (const std::optional<PairInks> inks = PairColors(s.colors, pair))
                init_pair(pair, inks->fg, inks->bg);
    }
    s.blink = HasCapability("blink");
    mousemask(MOUSE_EVENTS, nullptr);
    mouseinterval(0);
    // After curses's mouse mode, which it overrides; mousemask has written
    // out what curses had.
    (void)sys::WriteAll(s.fd, DRAG_REPORTS_ON.data(), DRAG_REPORTS_ON.size());
    s.dragReports = true;
    // What the guard gives back on a signal, and what it sets again when
    // the job continues.
    s.prepareLeave();
    if (const sys::Result<termios> mode = sys::GetTerminalMode(s.fd); mode.Ok())
        console::TerminalGuard::SetProgramMode(mode.value);
    return d;
}

NcursesDriver::~NcursesDriver() {
    if (!state_) return;
    State& s = *state_;
    if (s.screen) {
        if (s.dragReports)
            (void)sys::WriteAll(s.fd, DRAG_REPORTS_OFF.data(), DRAG_REPORTS_OFF.size());
        const std::string clear = ClearWithoutAlternateScreen();
        endwin();
        (void)sys::WriteAll(s.fd, clear.data(), clear.size());
        delscreen(s.screen);
    }
    // endwin has set the mode back already; the guard only lets go.
    (void)s.guard.Release(false);
    if (s.tty) std::fclose(s.tty);
}

Point NcursesDriver::size() const {
    return {getmaxx(stdscr), getmaxy(stdscr)};
}

void NcursesDriver::flush(const ScreenBuffer& screen) {
    State& s = *state_;
    const bool full = s.shown.width() != screen.width() || s.shown.height() != screen.height();
    for (int y = 0; y < screen.height() && y < getmaxy(stdscr); ++y)
        for (int x = 0; x < screen.width() && x < getmaxx(stdscr); ++x) {
            const Cell& c = screen.at(x, y);
            if (!full && s.shown.at(x, y) == c) continue;
            const CellColors colors =
                ColorsOfCell(s.colors, console::Foreground(c.attr), console::Background(c.attr));
            attr_t a = A_NORMAL;
            if (s.blink && console::Blinks(c.attr)) a |= A_BLINK;
            if (colors.bold) a |= A_BOLD;
            if (colors.reverse) a |= A_REVERSE;
            wchar_t glyph[2] = {static_cast<wchar_t>(Cp437GlyphCodePoint(c.ch)), 0};
            cchar_t cc;
            setcchar(&cc, glyph, a, colors.pair, nullptr);
            mvadd_wch(y, x, &cc);
        }
    s.shown = screen;
    if (s.clearNext) {
        clearok(curscr, TRUE);
        s.clearNext = false;
    }
    if (screen.cursorVisible) {
        move(screen.cursor.y, screen.cursor.x);
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}

bool NcursesDriver::State::mouseEvent(Event& ev) {
    MEVENT me;
    if (getmouse(&me) != OK) return false;
    const Point at{me.x, me.y};
    if (me.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) {
        buttonHeld = true;
        ev = Event::mouseEvent(EV_MOUSE_DOWN, at);
        if (me.bstate & BUTTON1_CLICKED) {
            pendingUp = true;
            pendingAt = at;
            buttonHeld = false;
        }
        return true;
    }
    if (me.bstate & BUTTON1_RELEASED) {
        buttonHeld = false;
        ev = Event::mouseEvent(EV_MOUSE_UP, at);
        return true;
    }
    if ((me.bstate & REPORT_MOUSE_POSITION) && buttonHeld) {
        ev = Event::mouseEvent(EV_MOUSE_MOVE, at);
        return true;
    }
    return false;
}

bool NcursesDriver::waitEvent(Event& ev) {
    State& s = *state_;
    if (s.pendingUp) {
        s.pendingUp = false;
        ev = Event::mouseEvent(EV_MOUSE_UP, s.pendingAt);
        return true;
    }
    for (;;) {
        if (s.input.empty()) {
            const int c = s.read(-1);
            if (c == ERR) {
                if (s.gone) return false;
                continue;
            }
            s.input.push_back(c);
        }
        s.drain();
        const int first = s.input.front();
        if (first == KEY_RESIZE) {
            s.input.pop_front();
            s.shown.resize(0, 0);
            ev = Event{.what = EV_RESIZE};
            return true;
        }
        if (first == KEY_MOUSE) {
            s.input.pop_front();
            if (s.mouseEvent(ev)) return true;
            continue;
        }
        // Keys up to the next mouse or resize report; no key is longer than
        // the window, so input beyond it settles the first key as well.
        std::vector<InputToken> tokens;
        for (int c : s.input) {
            if (c == KEY_MOUSE || c == KEY_RESIZE || tokens.size() == DECODE_WINDOW) break;
            tokens.push_back(TokenOf(c));
        }
        bool final = tokens.size() < s.input.size() || tokens.size() == DECODE_WINDOW;
        KeyInput in = DecodeKeyInput(tokens, final);
        while (in.incomplete) {
            // The rest of a sequence or character is on its way, or never comes.
            const int c = s.read(SEQUENCE_WAIT_MS);
            if (c == ERR) {
                final = true;
            } else if (c == KEY_MOUSE || c == KEY_RESIZE) {
                s.input.push_back(c);
                final = true;
            } else {
                s.input.push_back(c);
                tokens.push_back(TokenOf(c));
            }
            in = DecodeKeyInput(tokens, final);
        }
        for (std::size_t i = 0; i < in.consumed && !s.input.empty(); ++i) s.input.pop_front();
        if (in.key == 0) continue; // an invalid byte or a key of no meaning here
        ev = Event::key(in.key);
        return true;
    }
}

} // namespace luma::ui

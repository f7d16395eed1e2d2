#include "ui/ncurses_driver.h"

#include "common/cp437.h"
#include "console/cp437.h"
#include "console/sgr.h"
#include "ui/keys.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace luma::ui {

namespace {

constexpr const char* DRAG_REPORTS_ON = "\033[?1002h";
constexpr const char* DRAG_REPORTS_OFF = "\033[?1002l";

// The terminal to put back when the program leaves by a signal or exit().
FILE* g_tty = nullptr;
bool g_cursesActive = false;

constexpr int HANDLED_SIGNALS[] = {SIGHUP,  SIGINT, SIGQUIT, SIGTERM, SIGABRT,
                                   SIGSEGV, SIGBUS, SIGFPE,  SIGPIPE};
struct sigaction g_previous[std::size(HANDLED_SIGNALS)];

void RestoreTerminal() {
    if (!g_cursesActive) return;
    g_cursesActive = false;
    if (g_tty) {
        std::fputs(DRAG_REPORTS_OFF, g_tty);
        std::fflush(g_tty);
    }
    endwin();
}

void OnFatalSignal(int sig) {
    RestoreTerminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void InstallSignalHandlers() {
    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit(RestoreTerminal);
        atExitRegistered = true;
    }
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < std::size(HANDLED_SIGNALS); ++i)
        sigaction(HANDLED_SIGNALS[i], &sa, &g_previous[i]);
}

void RemoveSignalHandlers() {
    for (std::size_t i = 0; i < std::size(HANDLED_SIGNALS); ++i)
        sigaction(HANDLED_SIGNALS[i], &g_previous[i], nullptr);
}

wchar_t DecodeUtf8(std::string_view s) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty()) return L' ';
    if (b(0) < 0x80) return b(0);
    if (s.size() >= 2 && (b(0) & 0xE0) == 0xC0) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (s.size() >= 3 && (b(0) & 0xF0) == 0xE0)
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return L'?';
}

std::uint16_t KeyOfCursesKey(wint_t k) {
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
    if (k >= static_cast<wint_t>(KEY_F(1)) && k <= static_cast<wint_t>(KEY_F(10)))
        return static_cast<std::uint16_t>(KB_F1 + (k - KEY_F(1)) * 0x100);
    return 0;
}

std::uint16_t KeyOfChar(wint_t c) {
    switch (c) {
    case '\r':
    case '\n': return KB_ENTER;
    case 0x1B: return KB_ESC;
    case 0x7F:
    case 0x08: return KB_BACKSPACE;
    default: break;
    }
    if (c < 0x80) return KeyForChar(static_cast<std::uint8_t>(c));
    if (auto b = Cp437FromGlyph(static_cast<char32_t>(c))) return *b;
    return 0;
}

} // namespace

struct NcursesDriver::State {
    FILE* tty = nullptr;
    SCREEN* screen = nullptr;
    bool wideColours = false; // 16 foregrounds of their own
    bool colours = false;
    bool buttonHeld = false;
    bool pendingUp = false;
    Point pendingAt;
    ScreenBuffer shown{0, 0};
};

std::unique_ptr<NcursesDriver> NcursesDriver::open(std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<NcursesDriver> {
        if (error) *error = why;
        return nullptr;
    };
    if (g_cursesActive) return fail("the terminal is already in use");
    // Glyphs go out as UTF-8; take the user's locale, or a UTF-8 one.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) return fail("cannot open the terminal /dev/tty");
    SCREEN* screen = newterm(nullptr, tty, tty);
    if (!screen) {
        std::fclose(tty);
        return fail("the terminal type is unknown to ncurses");
    }
    std::unique_ptr<NcursesDriver> d(new NcursesDriver());
    d->state_ = std::make_unique<State>();
    State& s = *d->state_;
    s.tty = tty;
    s.screen = screen;
    g_tty = tty;
    g_cursesActive = true;
    InstallSignalHandlers();
    set_term(screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    if (has_colors() && start_color() == OK) {
        s.colours = true;
        s.wideColours = COLORS >= 16 && COLOR_PAIRS >= 129;
        for (short bg = 0; bg < 8; ++bg)
            for (short fg = 0; fg < (s.wideColours ? 16 : 8); ++fg) {
                // curses numbers its colours as ANSI does.
                short f = static_cast<short>(console::AnsiColor(fg & 7) + (fg & 8));
                short pair = static_cast<short>(s.wideColours ? 1 + bg * 16 + fg : 1 + bg * 8 + fg);
                if (pair < COLOR_PAIRS)
                    init_pair(pair, f, static_cast<short>(console::AnsiColor(bg)));
            }
    }
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    std::fputs(DRAG_REPORTS_ON, tty);
    std::fflush(tty);
    return d;
}

NcursesDriver::~NcursesDriver() {
    if (!state_) return;
    RestoreTerminal();
    RemoveSignalHandlers();
    delscreen(state_->screen);
    std::fclose(state_->tty);
    g_tty = nullptr;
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
            const int fg = console::Foreground(c.attr);
            const int bg = console::Background(c.attr);
            attr_t a = console::Blinks(c.attr) ? A_BLINK : A_NORMAL;
            short pair = 0;
            if (s.wideColours) {
                pair = static_cast<short>(1 + bg * 16 + fg);
            } else if (s.colours) {
                pair = static_cast<short>(1 + bg * 8 + (fg & 7));
                if (fg & 8) a |= A_BOLD;
            } else {
                if (bg != 0) a |= A_REVERSE;
                if (fg & 8) a |= A_BOLD;
            }
            wchar_t glyph[2] = {DecodeUtf8(console::Cp437Glyph(c.ch).View()), 0};
            cchar_t cc;
            setcchar(&cc, glyph, a, pair, nullptr);
            mvadd_wch(y, x, &cc);
        }
    s.shown = screen;
    if (screen.cursorVisible) {
        move(screen.cursor.y, screen.cursor.x);
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}

bool NcursesDriver::waitEvent(Event& ev) {
    State& s = *state_;
    if (s.pendingUp) {
        s.pendingUp = false;
        ev = Event::mouseEvent(EV_MOUSE_UP, s.pendingAt);
        return true;
    }
    int failures = 0;
    for (;;) {
        wint_t wch = 0;
        int r = wget_wch(stdscr, &wch);
        if (r == ERR) {
            // A terminal that keeps failing is gone (hung up or closed).
            if (++failures > 100) return false;
            continue;
        }
        failures = 0;
        if (r == KEY_CODE_YES && wch == KEY_RESIZE) {
            s.shown.resize(0, 0);
            ev = Event{.what = EV_RESIZE};
            return true;
        }
        if (r == KEY_CODE_YES && wch == KEY_MOUSE) {
            MEVENT me;
            if (getmouse(&me) != OK) continue;
            Point at{me.x, me.y};
            if (me.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) {
                s.buttonHeld = true;
                ev = Event::mouseEvent(EV_MOUSE_DOWN, at);
                if (me.bstate & BUTTON1_CLICKED) {
                    s.pendingUp = true;
                    s.pendingAt = at;
                    s.buttonHeld = false;
                }
                return true;
            }
            if (me.bstate & BUTTON1_RELEASED) {
                s.buttonHeld = false;
                ev = Event::mouseEvent(EV_MOUSE_UP, at);
                return true;
            }
            if ((me.bstate & REPORT_MOUSE_POSITION) && s.buttonHeld) {
                ev = Event::mouseEvent(EV_MOUSE_MOVE, at);
                return true;
            }
            continue;
        }
        std::uint16_t key = r == KEY_CODE_YES ? KeyOfCursesKey(wch) : KeyOfChar(wch);
        if (key == 0) continue;
        ev = Event::key(key);
        return true;
    }
}

} // namespace luma::ui

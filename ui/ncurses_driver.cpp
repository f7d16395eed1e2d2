#include "ui/ncurses_driver.h"

#include "common/cp437.h"
#include "console/sgr.h"
#include "ui/color_pairs.h"
#include "ui/key_input.h"
#include "ui/keys.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace luma::ui {

namespace {

constexpr const char DRAG_REPORTS_ON[] = "\033[?1002h";
constexpr const char DRAG_REPORTS_OFF[] = "\033[?1002l";
// How long the rest of a sequence or character may take to arrive.
constexpr int SEQUENCE_WAIT_MS = 25;
// How much input is taken in and looked at for one key (a flood of bytes
// costs the same per byte however long it is).
constexpr std::size_t DECODE_WINDOW = 64;

// The terminal to put back when the program leaves by a signal or exit().
int g_ttyFd = -1;
volatile std::sig_atomic_t g_cursesActive = 0;

void WriteToTerminal(const char* text, std::size_t length) {
    if (g_ttyFd < 0) return;
    while (length > 0) {
        const ssize_t n = ::write(g_ttyFd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void RestoreTerminal() {
    if (!g_cursesActive) return;
    g_cursesActive = 0;
    WriteToTerminal(DRAG_REPORTS_OFF, sizeof DRAG_REPORTS_OFF - 1);
    endwin();
}

// Every signal whose default action ends the process (SIGKILL aside, which
// cannot be caught). A signal ignored when the program started stays ignored.
std::vector<int> FatalSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
    return signals;
}

struct SavedAction {
    int signal;
    struct sigaction previous;
};
std::vector<SavedAction> g_saved;

void OnFatalSignal(int sig) {
    const int saved = errno;
    RestoreTerminal();
    // End as the signal does: its default action, delivered again.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    errno = saved;
}

// Ctrl-Z (or a stop from outside): the terminal goes back to the shell while
// the program is stopped and comes back in the program's mode, with mouse
// drags reported again, when it continues.
void OnStop(int) {
    const int saved = errno;
    const bool active = g_cursesActive;
    RestoreTerminal();
    struct sigaction dfl {
    }, mine{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Continued.
    sigaction(SIGTSTP, &mine, nullptr);
    if (active) {
        g_cursesActive = 1;
        reset_prog_mode();
        WriteToTerminal(DRAG_REPORTS_ON, sizeof DRAG_REPORTS_ON - 1);
        clearok(curscr, TRUE);
        refresh();
    }
    errno = saved;
}

// Continued after a stop that the program did not see coming (SIGSTOP): the
// shell may have set the terminal its own way meanwhile.
void OnContinue(int) {
    if (!g_cursesActive) return; // OnStop puts the terminal back itself
    const int saved = errno;
    reset_prog_mode();
    WriteToTerminal(DRAG_REPORTS_ON, sizeof DRAG_REPORTS_ON - 1);
    clearok(curscr, TRUE);
    refresh();
    errno = saved;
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
    g_saved.clear();
    for (int sig : FatalSignals()) {
        SavedAction saved{sig, {}};
        if (sigaction(sig, nullptr, &saved.previous) != 0) continue;
        if (saved.previous.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
        g_saved.push_back(saved);
    }
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    SavedAction stopSaved{SIGTSTP, {}};
    sigaction(SIGTSTP, &stop, &stopSaved.previous);
    g_saved.push_back(stopSaved);
    stop.sa_handler = OnContinue;
    SavedAction continueSaved{SIGCONT, {}};
    sigaction(SIGCONT, &stop, &continueSaved.previous);
    g_saved.push_back(continueSaved);
}

void RemoveSignalHandlers() {
    for (const SavedAction& s : g_saved) sigaction(s.signal, &s.previous, nullptr);
    g_saved.clear();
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

bool HasCapability(const char* name) {
    const char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

// Hung up, closed, or no terminal any more.
bool TerminalGone(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return errno != EINTR;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

InputToken TokenOf(int c) {
    if (c >= 0 && c <= 0xFF) return InputToken::Byte(static_cast<std::uint8_t>(c));
    return InputToken::Key(KeyOfCursesKey(c));
}

} // namespace

struct NcursesDriver::State {
    FILE* tty = nullptr;
    SCREEN* screen = nullptr;
    ColorPlan colors;
    bool blink = false;
    bool buttonHeld = false;
    bool pendingUp = false;
    Point pendingAt;
    ScreenBuffer shown{0, 0};
    std::deque<int> input; // what curses returned, not yet turned into events
    bool gone = false;

    // The next input from curses: waits `timeoutMs` (-1: until there is
    // some). ERR when none came in time or the terminal is gone.
    int read(int timeoutMs);
    // Takes what curses has at once, up to a mouse or resize report.
    void drain();
    bool mouseEvent(Event& ev);
};

int NcursesDriver::State::read(int timeoutMs) {
    int failures = 0;
    for (;;) {
        wtimeout(stdscr, timeoutMs);
        errno = 0;
        const int c = wgetch(stdscr);
        if (c != ERR) return c;
        if (timeoutMs >= 0) return ERR;
        if (errno == EINTR) continue;
        // A blocking read came back empty: a terminal that keeps failing,
        // or that has hung up, is gone.
        if (TerminalGone(::fileno(tty)) || ++failures > 100) {
            gone = true;
            return ERR;
        }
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
    if (!tty) return fail("there is no terminal (/dev/tty cannot be opened)");
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0) {
        std::fclose(tty);
        return fail("the terminal type (TERM) cannot show a full screen");
    }
    SCREEN* screen = newterm(nullptr, tty, tty);
    if (!screen) {
        std::fclose(tty);
        return fail("the terminal type (TERM) is unknown");
    }
    set_term(screen);
    if (!HasCapability("cup")) {
        endwin();
        delscreen(screen);
        std::fclose(tty);
        return fail("the terminal type (TERM) has no cursor addressing");
    }
    std::unique_ptr<NcursesDriver> d(new NcursesDriver());
    d->state_ = std::make_unique<State>();
    State& s = *d->state_;
    s.tty = tty;
    s.screen = screen;
    g_ttyFd = ::fileno(tty);
    g_cursesActive = 1;
    InstallSignalHandlers();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(SEQUENCE_WAIT_MS);
    curs_set(0);
    if (has_colors() && start_color() == OK) {
        s.colors = PlanColors(COLORS, COLOR_PAIRS);
        // Pair 0 is the terminal's own colours: tell curses they are grey on black.
        if (s.colors.pairZeroIsGreyOnBlack) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (short pair = 1; pair <= PairsUsed(s.colors); ++pair) {
            short fg = 0, bg = 0;
            if (PairColors(s.colors, pair, fg, bg)) init_pair(pair, fg, bg);
        }
    }
    s.blink = HasCapability("blink");
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    WriteToTerminal(DRAG_REPORTS_ON, sizeof DRAG_REPORTS_ON - 1);
    return d;
}

NcursesDriver::~NcursesDriver() {
    if (!state_) return;
    RestoreTerminal();
    RemoveSignalHandlers();
    delscreen(state_->screen);
    std::fclose(state_->tty);
    g_ttyFd = -1;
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

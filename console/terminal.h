// The lister's controlling terminal: raw keyboard mode with signals kept,
// its size, and the mode, cursor and colours given back on every way out,
// signals included (through the terminal guard).
#pragma once

#include <cstdint>

#include "common/system.h"
#include "console/terminal_guard.h"

namespace luma::console {

// What the terminal understands beyond text and CR, LF, BS and BEL.
enum class TerminalKind : std::uint8_t {
    addressable, // colours, cursor motion, erasing
    dumb,        // nothing more: no escape sequence reaches it
};

// The kind that the terminal type names: dumb for "dumb", and when TERM is
// unset or empty, as editors' shells and CI logs have it.
TerminalKind TerminalKindOf(const char* term);

// The rows of terminal `fd`, 25 when it does not say (at most 255), and its
// columns, 80 when it does not say; one question to the terminal.
struct TerminalSize {
    int rows = 25;
    int columns = 80;
};
TerminalSize SizeOfTerminal(int fd);
// True when `a` and `b` are open on the same terminal device.
bool SameTerminal(int a, int b);

class TerminalSession {
  public:
    TerminalSession() = default;
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession() { Restore(); }

    // Opens the controlling terminal (/dev/tty); the failed call's error
    // when there is none.
    sys::Status Open();
    // Takes over an open terminal descriptor (tests use a pseudo-terminal);
    // the session does not close it. ENOTTY when it is not a terminal.
    sys::Status Adopt(int fd);
    bool IsOpen() const { return fd_.IsOpen() || adopted_ >= 0; }
    int Fd() const { return fd_.IsOpen() ? fd_.Get() : adopted_; }

    // Raw mode: no echo, no line editing, CR left as CR, one byte at a time,
    // output bytes passed unchanged; Ctrl-C and the other signal keys still
    // raise their signals. The terminal guard is armed first: Ctrl-C exits
    // with 255, every other ending signal ends the process by the signal,
    // Ctrl-Z gives the terminal back until the job continues. Fails when the
    // descriptor is not a terminal.
    // A dumb terminal is given back its mode only, without escape
    // sequences.
    sys::Status EnterRawMode(TerminalKind kind = TerminalKind::addressable);
    // The terminal's rows and columns (see SizeOfTerminal).
    TerminalSize Size() const;
    // Whether the cursor is now hidden, so that restoration shows it and a
    // resumed job hides it again.
    static void NoteCursorHidden(bool hidden);
    // True once after the job was stopped (Ctrl-Z) and continued: the screen
    // needs repainting.
    static bool TakeResumed() { return TerminalGuard::TakeResumed(); }
    // While the program waits for a key at a prompt, an ending signal blanks
    // the prompt's line as Escape would, so that the shell's next words
    // start a line of their own.
    void NoteKeyWait(bool waiting) const;

    // Back to the mode found at start, cursor shown, default colours (the
    // caller may have sent those two already: writeSequence false). Safe to
    // call more than once.
    void Restore(bool writeSequence = true);

  private:
    sys::FileDescriptor fd_; // opened here
    int adopted_ = -1;       // or taken over
    TerminalKind kind_ = TerminalKind::addressable;
    TerminalGuard guard_;
};

} // namespace luma::console

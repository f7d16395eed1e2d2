// The controlling terminal: raw keyboard mode with signals kept, its size,
// and the restoration of mode, cursor and colours on every way out,
// termination signals included.
#pragma once

namespace luma::console {

class TerminalSession {
  public:
    TerminalSession() = default;
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession() { Restore(); }

    // Opens the controlling terminal (/dev/tty). False when there is none.
    bool Open();
    // Takes over an open terminal descriptor (tests use a pseudo-terminal);
    // the session does not close it.
    bool Adopt(int fd);
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Raw mode: no echo, no line editing, CR left as CR, one byte at a time,
    // output bytes passed unchanged;
    // Ctrl-C and the other signal keys still raise their signals. Installs
    // the signal handlers that restore the terminal. False when the
    // descriptor is not a terminal.
    bool EnterRawMode();
    // The terminal's rows, 25 when it does not say (at most 255).
    int Rows() const;
    // Whether the cursor is now hidden, so that restoration shows it and a
    // resumed job hides it again.
    static void NoteCursorHidden(bool hidden);
    // True once after the job was stopped (Ctrl-Z) and continued: the screen
    // needs repainting.
    static bool TakeResumed();

    // Back to the mode found at start, cursor shown, default colours (the
    // caller may have sent those two already: writeSequence false). Safe to
    // call more than once.
    void Restore(bool writeSequence = true);

  private:
    int fd_ = -1;
    bool owned_ = false;
};

// The signal behaviour: SIGINT restores the terminal and exits with 255 at
// once (the lister's Ctrl-Break); every other signal whose default action
// ends the process restores it and then ends the process by the signal
// (exit status 128 + its number), SIGXFSZ only when it was sent from
// outside (a write past the file-size limit just fails); SIGTSTP restores
// the terminal before the job stops, and raw mode comes back when it
// continues.
void InstallTerminalSignalHandlers();

// Without a terminal there is nothing to restore: only SIGINT (the lister's
// Ctrl-Break, exit status 255) and SIGXFSZ (as above) are caught; every
// other signal keeps its default action, which ends the process the same
// way, and costs no system call at start-up.
void InstallPlainSignalHandlers();

} // namespace luma::console

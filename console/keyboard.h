// The lister's keyboard: DOS keys decoded from the controlling terminal in
// raw mode, or from a script (tests, and runs without a terminal).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace luma::console {

class Keyboard {
  public:
    // A scripted keyboard: keys come from Script and ScriptBytes only.
    Keyboard() = default;
    // Keys from an open terminal descriptor in raw mode (not owned).
    explicit Keyboard(int terminalFd) : fd_(terminalFd) {}

    bool OnTerminal() const { return terminal_; }
    // True once the terminal is gone (hung up, at end of input, or its
    // wait failed): no key comes from it again.
    bool TerminalGone() const { return terminal_ && fd_ < 0; }

    // Waits for a key. An extended key comes as 0, then its scan code on the
    // next call. Without keys left (a terminal gone, a script run dry) it
    // returns Escape.
    int ReadKey();
    // True when a key can be read without waiting.
    bool KeyWaiting();
    // Waits up to `milliseconds` for a key; true when one is waiting, and
    // without a wait when the terminal is gone (the key is then Escape). A
    // script never waits, and after a long run of polls on an empty script it
    // delivers Escape, so that a waiting loop ends.
    bool WaitForKey(int milliseconds);
    // The row (1-based) of the terminal's cursor position report, read within
    // `milliseconds`; keys typed meanwhile are kept. nullopt without a reply
    // (and always for a script).
    std::optional<int> AwaitCursorReport(int milliseconds);

    // Scripted keys: DOS codes as ReadKey delivers them (0 before a scan
    // code), or raw terminal bytes run through the key decoder.
    void Script(std::initializer_list<int> codes);
    void ScriptBytes(std::string_view bytes);
    // True, and taken from the script, when the script's next key is
    // KEY_RESIZED: a scripted window-size change comes between keys.
    bool TakeScriptedResize();
    // Forgets the keys of the script not read yet.
    void ClearScript();
    // Scripted keyboards only: called each time ReadKey is asked for a key,
    // so that a test can see what the screen shows during the wait.
    std::function<void()> onScriptedRead;
    // Terminal keyboards: called when a wait was interrupted by the job
    // continuing after a stop, so that the screen is drawn again.
    std::function<void()> onResume;

  private:
    bool FillInput(int timeoutMs);
    bool DecodeInput(bool final);

    int fd_ = -1;
    bool terminal_ = fd_ >= 0; // set once: a terminal that goes stays one
    bool reportExpected_ = false;
    std::optional<int> reportedRow_;
    std::vector<std::uint8_t> rawInput_;
    std::deque<int> keys_;
    static constexpr int SCRIPT_IDLE_LIMIT = 100000;
    int idlePolls_ = 0;
};

} // namespace luma::console

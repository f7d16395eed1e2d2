// The terminal driver on a pseudo-terminal that is the child's controlling
// terminal: a new window size reaches it through the terminal guard's flag
// and becomes its resize event at the new size, with nothing written until
// the screen is drawn; after a continue the whole screen comes back.
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "tests/console/pseudo_terminal.h"
#include "ui/key_input.h"
#include "ui/ncurses_driver.h"

namespace luma::ui {
namespace {

class DriverTerminal : public luma::testing::PseudoTerminal {};

// A screen of the driver's size with `text` on its top row, drawn.
void Draw(NcursesDriver& driver, const std::string& text) {
    ScreenBuffer screen(driver.size().x, driver.size().y);
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.at(static_cast<int>(i), 0) = Cell{static_cast<std::uint8_t>(text[i]), 0x07};
    driver.flush(screen);
}

// In the child: the pty as its controlling terminal, which the driver opens
// as /dev/tty, and `text` drawn.
std::unique_ptr<NcursesDriver> OpenAndDraw(int fd, const std::string& text) {
    ::setsid();
    if (::ioctl(fd, TIOCSCTTY, 0) != 0) std::_Exit(10);
    ::setenv("TERM", "xterm-256color", 1);
    std::string error;
    std::unique_ptr<NcursesDriver> driver = NcursesDriver::open(&error);
    if (!driver) std::_Exit(11);
    Draw(*driver, text);
    return driver;
}

// The next event is key `c`.
bool NextIsKey(NcursesDriver& driver, char c) {
    Event ev;
    return driver.waitEvent(ev) && ev.isKey(KeyOfByte(static_cast<std::uint8_t>(c)));
}

TEST_F(DriverTerminal, ANewWindowSizeIsAResizeEventAndWritesNothing) {
    std::size_t writtenAfterResize = 0;
    int status = RunChild(
        [](int fd) {
            std::unique_ptr<NcursesDriver> driver = OpenAndDraw(fd, "ready");
            Event ev;
            const bool resized = driver->waitEvent(ev) && ev.what == EV_RESIZE;
            const Point size = driver->size();
            const bool typed = NextIsKey(*driver, 'q');
            driver.reset();
            std::_Exit(!resized ? 2 : size.x != 100 || size.y != 30 ? 3 : typed ? 0 : 4);
        },
        {{"ready", [&](pid_t) {
              ::usleep(50 * 1000);
              Drain();
              const std::size_t before = output_.size();
              SetSize(100, 30); // SIGWINCH to the child, the terminal's foreground
              ::usleep(200 * 1000);
              Drain();
              writtenAfterResize = output_.size() - before;
              Type("q");
          }}});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no resize event, 3: not the new size, 4: no key after";
    EXPECT_EQ(writtenAfterResize, 0u) << "a resize writes nothing before the screen is drawn";
    ExpectModeRestored();
}

// A stop the driver did not see coming (SIGSTOP), then a continue: the
// terminal taken back and the screen drawn whole, as the application does
// after the resize event that the continue becomes.
TEST_F(DriverTerminal, AfterAContinueTheScreenComesBackWhole) {
    std::size_t drawnAt = 0;
    int status = RunChild(
        [](int fd) {
            std::unique_ptr<NcursesDriver> driver = OpenAndDraw(fd, "ready");
            Event ev;
            if (!driver->waitEvent(ev) || ev.what != EV_RESIZE) std::_Exit(2);
            Draw(*driver, "redone");
            const bool typed = NextIsKey(*driver, 'q');
            driver.reset();
            std::_Exit(typed ? 0 : 3);
        },
        {{"ready",
          [&](pid_t child) {
              ::usleep(50 * 1000);
              ::kill(child, SIGSTOP);
              ::usleep(50 * 1000);
              Drain();
              drawnAt = output_.size();
              ::kill(child, SIGCONT);
          }},
         {"redone", [&](pid_t) { Type("q"); }}});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no event after the continue, 3: no key after";
    const std::string after = output_.substr(drawnAt);
    EXPECT_NE(after.find("\x1b[?1049h"), std::string::npos) << "the alternate screen: " << after;
    EXPECT_NE(after.find("\x1b[?1002h"), std::string::npos) << "drags reported: " << after;
    EXPECT_NE(after.find("\x1b[2J"), std::string::npos) << "the screen cleared and drawn whole";
    ExpectModeRestored();
}

} // namespace
} // namespace luma::ui

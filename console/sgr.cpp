#include "console/sgr.h"

namespace luma::console {

std::size_t AppendSgr(char* out, Attribute a) {
    char* p = out;
    *p++ = '\x1b';
    *p++ = '[';
    *p++ = '0';
    *p++ = ';';
    if (Blinks(a)) {
        *p++ = '5';
        *p++ = ';';
    }
    int fg = Foreground(a);
    *p++ = fg < 8 ? '3' : '9';
    *p++ = static_cast<char>('0' + AnsiColor(fg & 7));
    *p++ = ';';
    *p++ = '4';
    *p++ = static_cast<char>('0' + AnsiColor(Background(a)));
    *p++ = 'm';
    return static_cast<std::size_t>(p - out);
}

std::string SgrFor(Attribute a) {
    char buffer[SGR_MAX];
    return std::string(buffer, AppendSgr(buffer, a));
}

} // namespace luma::console

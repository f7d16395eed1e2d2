/*
 * Turns a run-time error into its report line inside fixed arrays: the constructor appends prefix,
 * number and reason in turn, and the writer copies that text to the stack to add the line end.
 */
#include "console/runtime_error.h"

#include <cstring>

#include "common/system.h"

namespace luma::console {

const char* RuntimeErrorReason(RuntimeError error) {
    switch (error) {
    case RuntimeError::fileNotFound: return "file not found";
    case RuntimeError::pathNotFound: return "path not found";
    case RuntimeError::tooManyOpenFiles: return "too many open files";
    case RuntimeError::accessDenied: return "file access denied";
    case RuntimeError::diskWrite: return "disk write error";
    case RuntimeError::outOfMemory: return "out of memory";
    default: return "unknown error";
    }
}

RuntimeErrorText::RuntimeErrorText(RuntimeError error) {
    const auto append = [this](std::string_view part) {
        const std::size_t room = sizeof text_ - size_;
        // Text beyond the array's 48 bytes is cut off, never written past the end.
        const std::size_t taken = part.size() < room ? part.size() : room;
        std::memcpy(text_ + size_, part.data(), taken);
        size_ += taken;
    };
    append("Runtime error ");
    char digits[3];
    std::size_t count = 0;
    // Digits fill from the right, so 203 is stored as 3, 0, 2 and reads in order; the count test
    // lets 0 still give one digit. Three places suffice for an 8-bit enum.
    for (int number = RuntimeErrorNumber(error); count == 0 || number != 0; number /= 10)
        digits[sizeof digits - ++count] = static_cast<char>('0' + number % 10);
    append({digits + sizeof digits - count, count});
    append(": ");
    append(RuntimeErrorReason(error));
}

void WriteRuntimeErrorLine(int fd, RuntimeError error) {
    const RuntimeErrorText message(error);
    // Larger than the longest text, so the line end always fits.
    char line[sizeof(RuntimeErrorText) + 1];
    const std::string_view text = message.View();
    std::memcpy(line, text.data(), text.size());
    line[text.size()] = '\n';
    (void)sys::WriteAll(fd, line, text.size() + 1);
}

} // namespace luma::console

// What ends a run of the lister: a run-time error, numbered as the lister
// reports it and exits with it, with its short reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/dos_error.h"

namespace luma::console {

// A redirect file that cannot be opened ends with its DOS error (2 to 5);
// a failed write with 101, lack of memory with 203.
enum class [[nodiscard]] RuntimeError : std::uint8_t{
    none = 0,         fileNotFound = 2, pathNotFound = 3,  tooManyOpenFiles = 4,
    accessDenied = 5, diskWrite = 101,  outOfMemory = 203,
};

// The run-time error that a DOS error ends a run with.
constexpr RuntimeError RuntimeErrorOf(DosError error) {
    return static_cast<RuntimeError>(DosErrorNumber(error));
}
// The error's number, which is also the exit status of the run.
constexpr int RuntimeErrorNumber(RuntimeError error) {
    return static_cast<int>(error);
}

// "disk write error" for 101 and so on; "unknown error" for other numbers.
const char* RuntimeErrorReason(RuntimeError error);
// The report line, held in place: lack of memory is reported with it, so
// making it must not allocate.
class RuntimeErrorText {
  public:
    explicit RuntimeErrorText(RuntimeError error);
    std::string_view View() const { return {text_, size_}; }
    operator std::string_view() const { return View(); }

  private:
    char text_[48];
    std::size_t size_ = 0;
};

// The report line: "Runtime error 101: disk write error".
inline RuntimeErrorText RuntimeErrorMessage(RuntimeError error) {
    return RuntimeErrorText(error);
}

// The report line and a line end on `fd`, with one write and no allocation.
void WriteRuntimeErrorLine(int fd, RuntimeError error);

} // namespace luma::console

// The output channel bound to a text file: code page 437 bytes as they are,
// lines ending in CR LF, colours left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dos_error.h"
#include "common/system.h"

namespace luma::console {

class FileChannel {
  public:
    FileChannel() = default;
    FileChannel(const FileChannel&) = delete;
    FileChannel& operator=(const FileChannel&) = delete;
    ~FileChannel() = default; // closes without reporting; call Close() to know

    // Opens `path` for appending, creating it when it is not there; an
    // existing file is never emptied. A file still open is closed first,
    // without a word: close it before (Close) to know how it went. Returns none, or the DOS error
    // of the failure: pathNotFound when the directory is missing, tooManyOpenFiles, accessDenied
    // when access is denied or `path` is anything but a regular file (a link, a FIFO, a socket, a
    // device, a directory), or a regular file that is read-only to its owner, has more than one
    // link or belongs to another user (root included: DOS would refuse it).
    DosError Open(const std::string& path);
    bool IsOpen() const { return file_.IsOpen(); }

    void Put(std::uint8_t ch) {
        if (Failed()) return;
        buffer_ += static_cast<char>(ch);
        if (buffer_.size() >= FLUSH_THRESHOLD) Flush();
    }
    void Write(std::string_view bytes) {
        if (Failed()) return;
        buffer_.append(bytes);
        if (buffer_.size() >= FLUSH_THRESHOLD) Flush();
    }
    void LineEnd() { Write("\r\n"); }

    // Writes out what is buffered. False once any write has failed; nothing
    // more reaches the file after a failure.
    bool Flush();
    bool Failed() const { return !failure_.Ok(); }
    // The first failed write (or close), or success.
    sys::Status Failure() const { return failure_; }
    // Flushes and closes. False when a write or the close failed; the
    // failure stays until the next Open.
    bool Close();

  private:
    static constexpr std::size_t FLUSH_THRESHOLD = 1 << 16;
    sys::FileDescriptor file_;
    sys::Status failure_;
    std::string buffer_;
};

} // namespace luma::console

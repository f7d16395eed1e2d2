// A file stream for moving the settings block in and out of a lister file.
// Once an open, a seek, a read or a write fails, every later transfer on the
// stream does nothing; a read that fails or comes up short fills its whole
// buffer with zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/settings_block.h"
#include "common/system.h"

namespace luma {

class BlockFile {
  public:
    enum class Mode { ReadOnly, ReadWrite };

    BlockFile() = default;
    BlockFile(const std::string& path, Mode mode) { Open(path, mode); }
    ~BlockFile() { Close(); }
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    bool Open(const std::string& path, Mode mode);
    bool Seek(std::uint64_t position);
    bool Read(void* buffer, std::size_t count);
    bool Write(const void* buffer, std::size_t count);
    void Close();

    bool IsOpen() const { return file_.IsOpen(); }
    bool Failed() const { return error_ != 0; }
    // The errno of the first failure (EIO for a short transfer), 0 if none.
    int Error() const { return error_; }

  private:
    void Fail(int error);

    sys::FileDescriptor file_;
    std::uint64_t position_ = 0;
    int error_ = 0;
};

// The three parts in their order, from the stream's position at SETTINGS_OFFSET.
SettingsBlock ReadSettingsBlock(BlockFile& file);
// The block at SETTINGS_OFFSET of an open file: a part the file does not
// hold whole (it ends, or a read fails), and every part after it, is taken
// from `unread` (zeros when not given, as ReadSettingsBlock has them).
SettingsBlock ReadSettingsBlockAt(int fd, const SettingsBlock& unread = SettingsBlock{});
// True only when all 197 bytes were written.
bool WriteSettingsBlock(BlockFile& file, const SettingsBlock& block);

} // namespace luma

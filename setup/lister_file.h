// The lister file the setup program edits: opened once, tested to be a lister
// executable before anything is read from or written into it, and held open
// until the program ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/block_file.h"
#include "common/settings_block.h"

namespace luma::setup {

// What the first bytes of a file say about it.
enum class ListerKind { Lister, DosExecutable, TooShort, Foreign };

// `size` is the file's length, `head` its first two bytes and `signature` the
// 16 bytes at SIGNATURE_OFFSET.
ListerKind ClassifyListerFile(std::uint64_t size, const std::array<std::uint8_t, 2>& head,
                              const std::array<std::uint8_t, SIGNATURE_SIZE>& signature);
inline bool Accepted(ListerKind kind) {
    return kind == ListerKind::Lister || kind == ListerKind::DosExecutable;
}

enum class OpenStatus { Opened, CannotOpen, NotALister, CannotRead };
enum class SaveStatus { Saved, ReadOnly, WriteFailed };

// The error box text for each failure; Saved gives the confirmation text.
std::string_view OpenMessage(OpenStatus status);
std::string_view SaveMessage(SaveStatus status);

class ListerFile {
  public:
    // Opens for reading and writing; when writing is refused (a read-only file
    // or file system) the file is opened for reading only, so that it can still
    // be viewed. Then tests it and reads the settings block.
    OpenStatus Open(const std::string& hostPath);
    bool ReadOnly() const { return readOnly_; }
    const SettingsBlock& Block() const { return block_; }

    // Writes the 197 bytes of `block` at SETTINGS_OFFSET and nothing else.
    SaveStatus Write(const SettingsBlock& block);
    void Close() { file_.Close(); }

  private:
    BlockFile file_;
    bool readOnly_ = false;
    SettingsBlock block_;
};

// Save Settings: packs the options record into `defaults` and writes the block.
SaveStatus SaveSettings(ListerFile& file, SettingsBlock& block, const OptionsRecord& options);

} // namespace luma::setup

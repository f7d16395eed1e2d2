// The lister file the setup program edits. At start it is opened for
// reading only (never blocking: a FIFO or a device is refused before
// anything is read), tested to be a lister and its settings block read; the
// descriptor is then closed, so the lister can run meanwhile. Each save
// opens the file again for writing, without following a link, and writes
// only when it is still the file that was checked: the same device and
// inode, still long enough, still a lister (or still the plain DOS program
// it was), and that still holds the block that was read (or last saved),
// unless the caller overwrites a change made meanwhile on purpose. A write
// that fails part-way puts the old bytes back.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "common/settings_block.h"
#include "setup/settings_target.h"

namespace luma::setup {

// What a file's bytes say about it.
enum class ListerKind { lister, dosProgram, tooShort, foreign };

// The bytes a file is known by: its first 64 (the DOS header), the 16 at
// SIGNATURE_OFFSET and the 4 at the offset that the DOS header names for a
// newer executable header (zeros where the file has none).
struct ListerHead {
    std::array<std::uint8_t, 64> dosHeader{};
    std::array<std::uint8_t, SIGNATURE_SIZE> signature{};
    std::array<std::uint8_t, 4> newHeader{};
};

// Where the DOS header says a newer header (PE, NE, LE, LX) would begin.
std::uint32_t NewHeaderOffset(const ListerHead& head);
// A lister of this project by its signature; a plain DOS program: "MZ" and
// no PE, NE, LE or LX header where the DOS header points.
ListerKind ClassifyListerFile(std::uint64_t size, const ListerHead& head);
inline bool Accepted(ListerKind kind) {
    return kind == ListerKind::lister || kind == ListerKind::dosProgram;
}

enum class [[nodiscard]] OpenStatus{opened, cannotOpen, notALister, cannotRead};
// The error box text for each failure.
std::string_view OpenMessage(OpenStatus status);

class ListerFile : public SettingsTarget {
  public:
    // Tests the file at `hostPath` and reads its settings block.
    OpenStatus Open(const std::string& hostPath);
    const SettingsBlock& Block() const override { return block_; }
    // The file as it was opened (links resolved), empty before.
    const std::string& Path() const { return path_; }

    // Writes the 197 bytes of `block` at SETTINGS_OFFSET and nothing else,
    // when the file is still the one that was opened. Once saved, `block`
    // is the block read.
    SaveStatus Write(const SettingsBlock& block, SaveCheck check = SaveCheck::unchangedSinceRead);
    SaveStatus Save(const SettingsBlock& block, SaveCheck check) override {
        return Write(block, check);
    }
    // Forgets the file (there is no descriptor to close between saves).
    void Close() { path_.clear(); }

  private:
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    ListerKind kind_ = ListerKind::foreign;
    SettingsBlock block_;
};

} // namespace luma::setup

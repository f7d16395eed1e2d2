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
enum class [[nodiscard]] SaveStatus{
    saved,
    notOpen,       // no file was opened
    readOnly,      // writing refused (permissions, a read-only file system)
    busy,          // the lister is running and cannot be written
    gone,          // no file of that name any more
    replaced,      // another file (or a link, a FIFO) in its place
    changed,       // cut short, or no longer a lister
    changedOnDisk, // other settings saved since they were read; nothing written
    writeFailed,   // nothing of the new block is in the file
    damaged,       // part of the new block may be in the file
};

// Whether a save may replace settings that changed on disk after they were
// read: another window's save, `lumaset --set`, a save through a hard link.
enum class SaveCheck { unchangedSinceRead, overwriteChanges };

// The error box text for each failure; `saved` gives the confirmation text.
std::string_view OpenMessage(OpenStatus status);
std::string_view SaveMessage(SaveStatus status);
// What the screen editor asks on `changedOnDisk`.
inline constexpr std::string_view CHANGED_ON_DISK_QUESTION =
    "Settings Changed On Disk: Save Anyway?";

class ListerFile {
  public:
    // Tests the file at `hostPath` and reads its settings block.
    OpenStatus Open(const std::string& hostPath);
    const SettingsBlock& Block() const { return block_; }
    // The file as it was opened (links resolved), empty before.
    const std::string& Path() const { return path_; }

    // Writes the 197 bytes of `block` at SETTINGS_OFFSET and nothing else,
    // when the file is still the one that was opened. Once saved, `block`
    // is the block read.
    SaveStatus Write(const SettingsBlock& block, SaveCheck check = SaveCheck::unchangedSinceRead);
    // Forgets the file (there is no descriptor to close between saves).
    void Close() { path_.clear(); }

  private:
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    ListerKind kind_ = ListerKind::foreign;
    SettingsBlock block_;
};

// The block as Save Settings writes it: every flag byte 0 or 1 and the
// attribute filler at most one character, as the editors store them;
// everything else as it is.
SettingsBlock AsSaved(SettingsBlock block);

// Save Settings: writes the block as saved.
SaveStatus SaveSettings(ListerFile& file, const SettingsBlock& block,
                        SaveCheck check = SaveCheck::unchangedSinceRead);

} // namespace luma::setup

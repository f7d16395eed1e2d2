#include "setup/lister_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>

#include "common/block_file.h"
#include "common/system.h"

namespace luma::setup {

namespace {

constexpr std::size_t NEW_HEADER_POINTER = 0x3C; // e_lfanew of the DOS header

// Opening never waits: a FIFO without a writer or a device must not hang.
constexpr int OPEN_FLAGS = O_NONBLOCK | O_NOCTTY;

bool HasNewHeader(const std::array<std::uint8_t, 4>& h) {
    const bool pe = h[0] == 'P' && h[1] == 'E' && h[2] == 0 && h[3] == 0;
    const bool ne = h[0] == 'N' && h[1] == 'E';
    const bool le = h[0] == 'L' && (h[1] == 'E' || h[1] == 'X');
    return pe || ne || le;
}

// The bytes that tell what the file is, on an open descriptor; false when
// a read fails.
bool ReadHead(int fd, std::uint64_t size, ListerHead& head) {
    head = ListerHead{};
    if (!sys::PReadFull(fd, head.dosHeader.data(), head.dosHeader.size(), 0).Ok()) return false;
    if (!sys::PReadFull(fd, head.signature.data(), head.signature.size(), SIGNATURE_OFFSET).Ok())
        return false;
    const std::uint64_t at = NewHeaderOffset(head);
    if (at + head.newHeader.size() <= size)
        return sys::PReadFull(fd, head.newHeader.data(), head.newHeader.size(), at).Ok();
    return true;
}

// What the open descriptor holds: its status and kind. False when it
// cannot be read.
bool Inspect(int fd, struct stat& st, ListerKind& kind) {
    const sys::Result<struct stat> status = sys::FStat(fd);
    if (!status.Ok()) return false;
    st = status.value;
    if (!S_ISREG(st.st_mode)) {
        kind = ListerKind::foreign;
        return true;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    ListerHead head;
    if (size >= SETTINGS_END && !ReadHead(fd, size, head)) return false;
    kind = ClassifyListerFile(size, head);
    return true;
}

// While saving, a write beyond the file-size limit is a failed write with
// its error box, not the end of the program.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        (void)sys::SetSignalAction(SIGXFSZ, ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { (void)sys::SetSignalAction(SIGXFSZ, previous_); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction previous_ {};
};

// After a failed write: the old bytes back where the file now differs (so
// that a write which never started, or stopped at a file-size limit, has
// only what it changed to undo), and whether the file then holds them.
SaveStatus Restore(int fd, const SettingsBlock& oldBlock) {
    const std::optional<SettingsBlock> nowBlock = ReadWholeSettingsBlockAt(fd);
    if (!nowBlock) return SaveStatus::damaged;
    const auto now = nowBlock->Bytes();
    const auto old = oldBlock.Bytes();
    const auto first = std::mismatch(now.begin(), now.end(), old.begin()).first - now.begin();
    if (first == static_cast<std::ptrdiff_t>(now.size())) return SaveStatus::writeFailed;
    const auto end = now.rend() - std::mismatch(now.rbegin(), now.rend(), old.rbegin()).first;
    const auto from = static_cast<std::size_t>(first);
    const auto count = static_cast<std::size_t>(end - first);
    if (!sys::PWriteAll(fd, old.data() + from, count, SETTINGS_OFFSET + from).Ok())
        return SaveStatus::damaged;
    if (!sys::FSync(fd).Ok() || ReadWholeSettingsBlockAt(fd) != oldBlock)
        return SaveStatus::damaged;
    return SaveStatus::writeFailed;
}

} // namespace

std::uint32_t NewHeaderOffset(const ListerHead& head) {
    const auto* p = head.dosHeader.data() + NEW_HEADER_POINTER;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

ListerKind ClassifyListerFile(std::uint64_t size, const ListerHead& head) {
    if (size < SETTINGS_END) return ListerKind::tooShort;
    if (head.signature == SETTINGS_SIGNATURE) return ListerKind::lister;
    const bool mz = head.dosHeader[0] == 'M' && head.dosHeader[1] == 'Z';
    if (mz && !HasNewHeader(head.newHeader)) return ListerKind::dosProgram;
    return ListerKind::foreign;
}

std::string_view OpenMessage(OpenStatus status) {
    switch (status) {
    case OpenStatus::opened: return "";
    case OpenStatus::cannotOpen: return "Cannot Open The File!";
    case OpenStatus::notALister: return "Not A Lumalister File!";
    case OpenStatus::cannotRead: return "Cannot Read The Settings!";
    }
    return "";
}

OpenStatus ListerFile::Open(const std::string& hostPath) {
    path_.clear();
    block_ = SettingsBlock{};
    // Later saves open this very path without following links.
    const sys::Result<std::string> real = sys::RealPath(hostPath.c_str());
    if (!real.Ok()) return OpenStatus::cannotOpen;
    const std::string& path = real.value;
    // Only a regular file is opened at all: opening a device may act on it.
    const sys::Result<struct stat> named = sys::FStatAt(AT_FDCWD, path.c_str(), 0);
    if (!named.Ok()) return OpenStatus::cannotOpen;
    if (!S_ISREG(named.value.st_mode)) return OpenStatus::notALister;
    sys::Result<sys::FileDescriptor> opened = sys::Open(path.c_str(), O_RDONLY | OPEN_FLAGS);
    if (!opened.Ok()) return OpenStatus::cannotOpen;
    const int fd = opened.value.Get();
    struct stat st {};
    ListerKind kind = ListerKind::foreign;
    if (!Inspect(fd, st, kind)) return OpenStatus::cannotRead;
    if (!Accepted(kind)) return OpenStatus::notALister;
    const std::optional<SettingsBlock> block = ReadWholeSettingsBlockAt(fd);
    if (!block) return OpenStatus::cannotRead;
    block_ = *block;
    path_ = path;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    kind_ = kind;
    return OpenStatus::opened;
}

SaveStatus ListerFile::Write(const SettingsBlock& block, SaveCheck check) {
    if (path_.empty()) return SaveStatus::notOpen;
    FileSizeSignalIgnored fileSizeLimit;
    // What stands at the path now is looked at before it is opened at all.
    const sys::Result<struct stat> named =
        sys::FStatAt(AT_FDCWD, path_.c_str(), AT_SYMLINK_NOFOLLOW);
    if (!named.Ok()) return SaveFailureOf(named.error);
    if (!S_ISREG(named.value.st_mode)) return SaveStatus::replaced;
    sys::Result<sys::FileDescriptor> opened =
        sys::Open(path_.c_str(), O_RDWR | O_NOFOLLOW | OPEN_FLAGS);
    if (!opened.Ok()) return SaveFailureOf(opened.error);
    const int fd = opened.value.Get();
    struct stat st {};
    ListerKind kind = ListerKind::foreign;
    if (!Inspect(fd, st, kind)) return SaveStatus::writeFailed;
    if (!S_ISREG(st.st_mode) || st.st_dev != device_ || st.st_ino != inode_)
        return SaveStatus::replaced;
    if (kind != kind_) return SaveStatus::changed;
    const std::optional<SettingsBlock> old = ReadWholeSettingsBlockAt(fd);
    if (!old) return SaveStatus::writeFailed;
    if (check == SaveCheck::unchangedSinceRead && *old != block_) return SaveStatus::changedOnDisk;
    if (!WriteSettingsBlockAt(fd, block).Ok() || !sys::FSync(fd).Ok()) return Restore(fd, *old);
    if (!opened.value.Close().Ok()) return SaveStatus::damaged;
    block_ = block;
    return SaveStatus::saved;
}

} // namespace luma::setup

/*
 * Answers drive lookups from a cache that grows only as far as a question needs: drive C as merely
 * placed at "/", drive C read by itself, then the whole mount table. Once the table is read,
 * lookups by letter or path use it. The const methods fill the mutable cache without any lock, so
 * one object must not be shared between threads unguarded.
 */
#include "dos/drives.h"

#include <cerrno>
#include <sys/stat.h>

#include "common/system.h"
#include "dos/mount_source.h"
#include "dos/mount_table.h"

namespace luma::dos {

std::vector<DriveInfo> HostDriveTable() {
    return BuildDriveTable(ReadMountTable(), [](const std::string& path) {
        // A path that cannot be statted counts as no directory.
        const sys::Result<struct stat> status = sys::Stat(path.c_str());
        return status.Ok() && S_ISDIR(status.value.st_mode);
    });
}

const std::vector<DriveInfo>& HostDrives::All() const {
    // Filled once and never replaced, so pointers into the table last as long as this object.
    if (!all_) all_ = HostDriveTable();
    return *all_;
}

std::optional<std::uint64_t> HostDrives::RootMount() const {
    if (!rootMountAsked_) {
        // Set before the call, so that a failure is remembered too and not asked again.
        rootMountAsked_ = true;
        if (const sys::Result<std::uint64_t> id = sys::MountIdOf("/"); id.Ok())
            rootMount_ = id.value;
    }
    return rootMount_;
}

const DriveInfo& HostDrives::DriveCWithMount() const {
    if (!aloneAsked_ && !all_) {
        aloneAsked_ = true;
        // The mount at "/" made into drive C the way the whole table makes
        // it, so that both give the same drive.
        if (const std::optional<std::uint64_t> root = RootMount()) {
            MountAnswer answer = MountFromKernelCalls(*root, true);
            std::vector<MountEntry> mounts;
            if (answer.kind == MountAnswer::Kind::entry) mounts.push_back(std::move(answer.entry));
            // With no entry the list stays empty and BuildDriveTable still has to yield a drive C.
            // An entry for another mount point, or any other kind of answer, leaves alone_ unset,
            // and the whole table decides below.
            const bool known =
                answer.kind == MountAnswer::Kind::none ||
                (answer.kind == MountAnswer::Kind::entry && mounts.front().mountPoint == "/");
            if (known)
                alone_ = BuildDriveTable(mounts, [](const std::string&) { return false; }).front();
        }
    }
    if (alone_) return *alone_;
    return All().front();
}

const DriveInfo& HostDrives::DriveCAsKnown() const {
    // The object returned can change as more is learned, so two pointers to drive C may differ;
    // the earlier one stays valid but keeps its old contents.
    if (all_) return all_->front();
    if (alone_) return *alone_;
    return placedC_;
}

const DriveInfo* HostDrives::Find(char letter) const {
    // Only C can be answered without the table; any other letter has it read.
    if (!all_ && (letter == 'C' || letter == 'c')) return &DriveCAsKnown();
    return DriveOfLetter(All(), letter);
}

const DriveInfo* HostDrives::OfNumber(std::uint8_t number) const {
    // The range check keeps the sum within 'A' to 'Z': 3 gives 'A' + 2, which is 'C'.
    if (number == 0 || number > 26) return nullptr;
    return Find(static_cast<char>('A' + number - 1));
}

const DriveInfo* HostDrives::OfCanonicalPath(const std::string& path) const {
    if (!all_) {
        const std::optional<std::uint64_t> root = RootMount();
        // Without a root ID, the ENOSYS result stands in as a failure, so *root below is never
        // read while empty and the whole table answers.
        const sys::Result<std::uint64_t> own =
            root ? sys::MountIdOf(path.c_str()) : sys::Result<std::uint64_t>{{}, ENOSYS};
        // What its mount is (a statmount, some 20 us in a fresh process)
        // waits until something asks: a listing of "/" asks only a label
        // directory with entries, or the drive report.
        if (own.Ok() && own.value == *root) return &DriveCAsKnown();
    }
    return DriveOfHostPath(All(), path);
}

const DriveInfo* HostDrives::OfHostPath(std::string_view path) const {
    // No mount ID shortcut here: the path may contain links, and the match goes by its text.
    return DriveOfHostPath(All(), path);
}

const DriveInfo& HostDrives::WithMount(const DriveInfo& drive) const {
    return drive.mountKnown ? drive : DriveCWithMount();
}

} // namespace luma::dos

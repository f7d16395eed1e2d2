#include "dos/drives.h"

#include <cerrno>
#include <sys/stat.h>

#include "common/system.h"
#include "dos/mount_source.h"
#include "dos/mount_table.h"

namespace luma::dos {

namespace {

std::vector<DriveInfo> ReadDriveTable() {
    return BuildDriveTable(ReadMountTable(), [](const std::string& path) {
        const sys::Result<struct stat> status = sys::Stat(path.c_str());
        return status.Ok() && S_ISDIR(status.value.st_mode);
    });
}

} // namespace

const std::vector<DriveInfo>& HostDrives::All() {
    if (!all_) all_ = ReadDriveTable();
    return *all_;
}

std::optional<std::uint64_t> HostDrives::RootMount() {
    if (!rootMountAsked_) {
        rootMountAsked_ = true;
        if (const sys::Result<std::uint64_t> id = sys::MountIdOf("/"); id.Ok())
            rootMount_ = id.value;
    }
    return rootMount_;
}

const DriveInfo& HostDrives::C() {
    if (!aloneAsked_ && !all_) {
        aloneAsked_ = true;
        // The mount at "/" made into drive C the way the whole table makes
        // it, so that both give the same drive.
        if (const std::optional<std::uint64_t> root = RootMount()) {
            MountAnswer answer = MountFromKernelCalls(*root, true);
            std::vector<MountEntry> mounts;
            if (answer.kind == MountAnswer::Kind::entry) mounts.push_back(std::move(answer.entry));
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

const DriveInfo& HostDrives::CSoFar() const {
    if (all_) return all_->front();
    if (alone_) return *alone_;
    return placedC_;
}

const DriveInfo* HostDrives::Find(char letter) {
    if (letter == 'C' || letter == 'c') return &CSoFar();
    return DriveOfLetter(All(), letter);
}

const DriveInfo* HostDrives::OfCanonicalPath(const std::string& path) {
    if (!all_) {
        const std::optional<std::uint64_t> root = RootMount();
        const sys::Result<std::uint64_t> own =
            root ? sys::MountIdOf(path.c_str()) : sys::Result<std::uint64_t>{{}, ENOSYS};
        // What its mount is (a statmount, some 20 us in a fresh process)
        // waits until something asks: a listing of "/" asks only a label
        // directory with entries, or the drive report.
        if (own.Ok() && own.value == *root) return &CSoFar();
    }
    return DriveOfHostPath(All(), path);
}

HostDrives& TheHostDrives() {
    static HostDrives drives;
    return drives;
}

const std::vector<DriveInfo>& Drives() {
    return TheHostDrives().All();
}

const DriveInfo* FindDrive(char letter) {
    return TheHostDrives().Find(letter);
}

const DriveInfo& Described(const DriveInfo& drive) {
    return drive.described ? drive : TheHostDrives().C();
}

} // namespace luma::dos

/*
 * Puts new contents in place through a sibling file and a rename. ReplaceFile first resolves the
 * path, since a rename onto a symbolic link would replace the link itself, then makes missing
 * folders if there is no old file. CreateBeside opens the sibling, and NewFile owns it from then
 * on, so that an early return also removes it. Write, mode, sync, close and rename must run in
 * that order, and Keep comes after the rename.
 */
#include "common/file_replace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace luma {

namespace {

constexpr int LINK_LIMIT = 40; // as the kernel's own

// The folder part of a path: "." for a bare name, "/" for the root.
std::string FolderOf(const std::string& path) {
    // Repeated slashes before the name are dropped too: "/a//b" gives "/a". For "/b" nothing but
    // slashes is left, which means the root.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    const auto end = path.find_last_not_of('/', slash);
    return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Tries the deepest folder first and climbs only on ENOENT, so existing parents are not touched.
// FolderOf returns "/" and "." unchanged, which ends the recursion.
sys::Status MakeFolders(const std::string& folder, mode_t mode) {
    sys::Status made = sys::MakeDirectory(folder.c_str(), mode);
    if (made.Ok() || made.error == EEXIST) return {};
    const std::string parent = FolderOf(folder);
    if (made.error != ENOENT || parent == folder) return made;
    if (const sys::Status up = MakeFolders(parent, mode); !up.Ok()) return up;
    made = sys::MakeDirectory(folder.c_str(), mode);
    // Another process may have made the folder since the first try, so EEXIST counts as success
    // here as well.
    return made.error == EEXIST ? sys::Status{} : made;
}

// A new file that goes again unless it is kept.
class NewFile {
  public:
    NewFile(std::string path, sys::FileDescriptor file)
        : path_(std::move(path)), file_(std::move(file)) {}
    ~NewFile() {
        (void)file_.Close();
        if (!kept_) (void)sys::Unlink(path_.c_str());
    }
    // A copy would unlink the same path a second time, or while the other object still needs it.
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    const std::string& Path() const { return path_; }
    sys::FileDescriptor& File() { return file_; }
    // To be called once the rename has succeeded; from then on the temporary name is no longer
    // this object's to remove.
    void Keep() { kept_ = true; }

  private:
    std::string path_;
    sys::FileDescriptor file_;
    bool kept_ = false;
};

// A file of a new name beside `target`, hidden, that no one else has made.
sys::Result<sys::FileDescriptor> CreateBeside(const std::string& target, mode_t mode,
                                              std::string& path) {
    // Carries on between calls, so a later call does not retry names already used. For
    // "/etc/a.conf" in process 42 the first name is "/etc/.a.conf.42.0".
    static unsigned counter = 0;
    const std::string stem =
        FolderOf(target) + "/." + NameOf(target) + "." + std::to_string(sys::ProcessId()) + ".";
    sys::Result<sys::FileDescriptor> opened;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = stem + std::to_string(counter++);
        // O_EXCL makes an existing name, even a symbolic link, fail with EEXIST instead of being
        // opened. Only that error earns another number; after 100 tries it goes to the caller.
        opened = sys::Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
        if (opened.error != EEXIST) break;
    }
    return opened;
}

} // namespace

sys::Result<std::string> FollowLinks(std::string path) {
    // Each pass looks at one path, so 39 links in a row still resolve: the fortieth look has to
    // find something other than a link.
    for (int links = 0; links < LINK_LIMIT; ++links) {
        const sys::Result<struct stat> status =
            sys::FStatAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
        if (status.error == ENOENT) return {std::move(path), 0};
        if (!status.Ok()) return {{}, status.error, status.call};
        if (!S_ISLNK(status.value.st_mode)) return {std::move(path), 0};
        const sys::Result<std::string> target = sys::ReadLink(path.c_str());
        if (!target.Ok()) return {{}, target.error, target.call};
        if (target.value.empty()) return {{}, ENOENT, "readlink"};
        // The joined path is not tidied: "/etc/a" pointing to "../b" becomes "/etc/../b", which
        // the system resolves itself.
        path = target.value.front() == '/' ? target.value : FolderOf(path) + "/" + target.value;
    }
    return {{}, ELOOP, "readlink"};
}

sys::Status ReplaceFile(const std::string& path, std::string_view text, mode_t newFileMode,
                        mode_t newFolderMode) {
    const sys::Result<std::string> followed = FollowLinks(path);
    if (!followed.Ok()) return followed.AsStatus();
    const std::string& target = followed.value;
    const sys::Result<struct stat> old = sys::Stat(target.c_str());
    if (!old.Ok() && old.error != ENOENT) return old.AsStatus();
    if (!old.Ok()) {
        if (const sys::Status made = MakeFolders(FolderOf(target), newFolderMode); !made.Ok())
            return made;
    }

    std::string newPath;
    // A replacement for an existing file starts as 0600, so nobody else can open it before the old
    // permission bits are copied.
    sys::Result<sys::FileDescriptor> created =
        CreateBeside(target, old.Ok() ? S_IRUSR | S_IWUSR : newFileMode, newPath);
    if (!created.Ok()) return created.AsStatus();
    NewFile file(newPath, std::move(created.value));
    const int fd = file.File().Get();
    if (const sys::Status wrote = sys::WriteAll(fd, text.data(), text.size()); !wrote.Ok())
        return wrote;
    if (old.Ok()) {
        // The mask drops the file type, so 0100644 becomes 0644. FChmod sets the bits exactly,
        // whereas the mode given at creation is cut by the umask.
        if (const sys::Status mode = sys::FChmod(fd, old.value.st_mode & 07777); !mode.Ok())
            return mode;
    }
    // Without this the rename could reach the disk before the data, and a crash would leave an
    // empty or partial file under the real name.
    if (const sys::Status synced = sys::FSync(fd); !synced.Ok()) return synced;
    // Some file systems report a write error only at close, so this has to succeed before the old
    // file is given up.
    if (const sys::Status closed = file.File().Close(); !closed.Ok()) return closed;
    if (const sys::Status renamed = sys::Rename(file.Path().c_str(), target.c_str()); !renamed.Ok())
        return renamed;
    file.Keep();
    // The rename itself reaches the disk with its folder; where the folder
    // cannot be synced the new file is in place all the same.
    const sys::Result<sys::FileDescriptor> folder =
        sys::Open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder.Ok()) (void)sys::FSync(folder.value.Get());
    return {};
}

} // namespace luma

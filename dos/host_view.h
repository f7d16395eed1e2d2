// The DOS view of the host, taken once: the drive table, the working
// directory with its 8.3 names, and the time zone (read at the first date).
// A user's path is expanded and resolved once against it into a Location,
// which the directory search takes as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/system.h"
#include "dos/drives.h"
#include "dos/local_time.h"

namespace luma::dos {

// A user's path, expanded once: the drive, the DOS components below its
// root (the last one may be a wildcard mask) and where they are on the host.
struct Location {
    char letter = 'C';                   // as given, upper case
    const DriveInfo* drive = nullptr;    // nullptr: no such drive
    std::vector<std::string> components; // upper-case code page 437
    bool trailingBackslash = false;      // "X:\A\": the path names a directory
    // The host path of the directory that holds the last component (of the
    // root when there are none); nullopt when a component is missing.
    std::optional<std::string> hostDirectory;
    // The mask as given when it is longer than its 8.3 form (the last
    // component): entries whose host names it matches (LongNameMask) are
    // found too. Empty for most masks, which match 8.3 names alone.
    std::string hostMask;

    // "C:\A\B" (or "C:\" and "C:\A\" as given), as DOS shows it.
    std::string DosPath() const;
    // The last component, or "" at the root or after a trailing "\".
    std::string_view LastComponent() const;
};

class HostView {
  public:
    // The host now: its drive table, read as far as it is needed, and its
    // working directory from one getcwd, mapped to 8.3 names by one read of
    // each parent.
    static HostView FromHost();
    // A fixture: these drives, and this host path as the working directory
    // (tests need no chdir). A path that is not a directory of a drive
    // stands for a removed working directory. Without a zone, TZ's.
    HostView(std::vector<DriveInfo> drives, std::string workingDirectory, bool removed = false,
             std::shared_ptr<ZoneSource> zone = nullptr);

    // The view's drive table; copies of the view share it. Free space,
    // labels and device types ask it about the drives it handed out.
    const HostDrives& Drives() const;
    // nullptr when no such drive; the letter is taken without regard to case.
    const DriveInfo* FindDrive(char letter) const;
    // The drive whose mount point is the longest prefix of the working directory.
    char CurrentDrive() const { return place_.drive; }
    // "\" or "\A\B" by 8.3 names, e.g. "\WORK\LONGNA~1"; the root for every
    // drive but the current one, and for a letter that is no drive.
    std::string CurrentDirectory(char drive) const;
    // The working directory's host path; "" when it was removed.
    const std::string& WorkingHostPath() const { return place_.hostPath; }
    // Where dates are converted; copies of the view share it.
    ZoneSource& Zone() const;
    // The host name of the working directory's entry that a DOS name names
    // (its 8.3 name or its host name, without regard to case), else the
    // name itself in UTF-8, joined to the working directory's host path:
    // the file to append to or create there. The errno when the working
    // directory cannot be read (ENOENT when it was removed).
    sys::Result<std::string> PathInWorkingDirectory(std::string_view dosName) const;

    // The full DOS path of user text in code page 437, without touching the
    // host beyond this view: the drive and that drive's current directory
    // supplied where missing, upper case, "." and ".." resolved, "/" accepted
    // like "\". "" and a bare "X:" give that drive's current directory
    // followed by "\". A path that ends with "\" keeps it. The text is the
    // host's (UTF-8); bytes that are not UTF-8 are taken as code page 437
    // already, so a DOS path expands to itself. Wildcards pass through.
    std::string Expand(std::string_view text) const;
    // User text expanded once and its directory resolved on the host.
    Location Resolve(std::string_view text) const;
    // The same for a path that is already expanded ("X:\..." in code page
    // 437): taken as it is, never decoded again.
    Location ResolveExpanded(std::string_view expanded) const;
    // The entry `where` names (its last component in its directory): the
    // location of that directory itself when it is one, so that its entries
    // can be searched; nullopt otherwise.
    std::optional<Location> AsDirectory(const Location& where) const;
    // The location of the same directory with `mask` as its last component,
    // and `hostMask` for the host names (none when empty).
    static Location WithMask(Location directory, std::string mask, std::string hostMask = {});

    // The location of the entry an absolute host path names, taken from the
    // host path itself ("." and ".." and repeated slashes resolved as
    // written): the drive whose mount point is its longest prefix, each
    // component by its 8.3 name from one read of its parent (the last one,
    // a file's own, is then the mask), and the host path of the directory
    // that holds it. That is nullopt, as for the same path given by its DOS
    // names, where a directory on the way (below the working directory,
    // inside it) cannot be read, or the working directory was removed.
    Location LocateHostEntry(std::string_view hostPath) const;
    // The same for a directory, which the location names with a trailing
    // "\": its host path is the location's, so that its entries can be
    // searched.
    Location LocateHostDirectory(std::string_view hostPath) const;

    // The host path of the first `count` components below the drive's root,
    // each matched in one read of its parent (none for the part that is the
    // working directory); nullopt when one is missing.
    std::optional<std::string> HostPathOf(const DriveInfo& drive,
                                          const std::vector<std::string>& components,
                                          std::size_t count) const;

    // The host path of the entry the whole location names, each component
    // matched by its 8.3 name or its host name without regard to case (the
    // directory itself for the root or a trailing "\"); nullopt when one is
    // missing or the drive is none.
    std::optional<std::string> HostPathOf(const Location& where) const;

  private:
    struct Place {
        std::string hostPath; // "" when removed
        char drive = 'C';
        std::string directory = "\\";
        std::vector<std::string> components; // of directory
    };
    // The drives and the zone, held once for the view and its copies.
    struct Shared;
    explicit HostView(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    // Takes the working directory's place (in the constructors only).
    void TakePlace(std::string_view workingDirectory, bool removed);
    Place PlaceOf(std::string_view hostPath) const;
    Location LocateHostPath(std::string_view hostPath, bool directory) const;
    // Whether the first `count` of `components` on `drive` lie inside the
    // working directory (begin with all of its components).
    bool InWorkingDirectory(const DriveInfo& drive, const std::vector<std::string>& components,
                            std::size_t count) const;

    std::shared_ptr<Shared> shared_;
    Place place_;
};

} // namespace luma::dos

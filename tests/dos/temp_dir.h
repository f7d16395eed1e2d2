// A real temporary directory for the tests, removed with everything in it,
// and a scope that works inside it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "dos/host_view.h"

namespace luma::dos::testing {

class TempDir {
  public:
    // An 8.3-valid name ("LD" and six letters or digits), so that the
    // aliases of its siblings in /tmp, made and removed by tests running in
    // parallel, never change the DOS path that leads here.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ldXXXXXX").string();
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Make everything removable again (tests take permissions away).
        for (auto it = std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0755);
        }
        chmod(path_.c_str(), 0755);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void File(const std::string& name, const std::string& content = "x", mode_t mode = 0644) const {
        std::string p = *this / name;
        std::ofstream(p, std::ios::binary) << content;
        chmod(p.c_str(), mode);
    }
    void Dir(const std::string& name) const { mkdir((*this / name).c_str(), 0755); }

  private:
    std::string path_;
};

// The host's drives with `path` as the working directory: a test sees the
// DOS view from there without changing the process's working directory.
inline HostView ViewIn(const std::string& path) {
    return HostView(HostDriveTable(), path);
}

} // namespace luma::dos::testing

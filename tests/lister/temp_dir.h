// A temporary directory for the lister's tests, removed again at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace luma::lister::testing {

// Creates a uniquely named directory under /tmp for the object's lifetime; if creation fails, the
// running test gets a failure, Path() stays empty and the destructor leaves the disk alone.
class TempDirectory {
  public:
    TempDirectory() {
        char pattern[] = "/tmp/llXXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
            return;
        }
        // Copied only now because mkdtemp writes the final name over the X's in pattern.
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        if (path_.empty()) return;
        // Without owner rights on the directory itself its entries could not be listed or deleted,
        // so they come first.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Every byte of a file (nothing when it cannot be read).
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace luma::lister::testing

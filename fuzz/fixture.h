// A temporary directory for a fuzz program's files: made once at start, and
// removed with all it holds when the program ends, after a broken property
// and after a sanitizer's report alike, so that findings leave nothing behind.
#pragma once

#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/property.h"

namespace luma::fuzz {

inline std::string& FixturePath() {
    static std::string path;
    return path;
}

inline void RemoveFixture() {
    if (FixturePath().empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(FixturePath(), ignored);
    FixturePath().clear();
}

// A new directory in `base` named after `prefix` (two letters, so that the
// name stays a valid 8.3 name); aborts when none can be made.
inline const std::string& MakeFixtureDirectory(const std::string& base, const char* prefix) {
    std::string pattern = base + "/" + prefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    FixturePath() = pattern;
    ::atexit(RemoveFixture);
    __sanitizer_set_death_callback(RemoveFixture);
    FailureCleanup() = RemoveFixture;
    return FixturePath();
}

} // namespace luma::fuzz

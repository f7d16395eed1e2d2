#include "dos/local_time.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/date_time.h"

namespace luma::dos {
namespace {

constexpr const char* ZONE_DIR = "/usr/share/zoneinfo/";

// TZ set for the life of the scope, and the C library told.
class ScopedTz {
  public:
    explicit ScopedTz(const std::string& value) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", value.c_str(), 1);
        tzset();
    }
    ~ScopedTz() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

  private:
    std::optional<std::string> previous_;
};

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What localtime_r makes of a stamp, packed: the reference.
std::uint32_t Reference(std::time_t t) {
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return PackDateTime(t < 0 ? 1900 : 2200, 1, 1, 0, 0, 0);
    }
    return PackDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec);
}

long OffsetAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

// Stamps from 1979 to 2110 every step seconds (about nine hours, not a
// divisor of a day or an hour), and the seconds around every change of the
// UTC offset found between them: each packed as localtime_r packs it.
// Returns the number of offset changes seen.
int ExpectAgreement(LocalTimeZone& zone, const std::string& name, std::time_t step = 32431) {
    const std::time_t first = 283996800; // 1979-01-01
    const std::time_t last = 4418064000; // 2110-01-01
    int changes = 0;
    int mismatches = 0;
    auto check = [&](std::time_t t) {
        if (zone.Pack(t) != Reference(t) && ++mismatches <= 5) {
            ADD_FAILURE() << name << " at " << t << ": " << std::hex << zone.Pack(t) << " vs "
                          << Reference(t);
        }
    };
    long previous = OffsetAt(first);
    for (std::time_t t = first; t < last; t += step) {
        check(t);
        long offset = OffsetAt(t);
        if (offset == previous) continue;
        previous = offset;
        ++changes;
        // The exact second of the change, then the seconds around it.
        std::time_t low = t - step;
        std::time_t high = t;
        while (high - low > 1) {
            std::time_t mid = low + (high - low) / 2;
            (OffsetAt(mid) == offset ? high : low) = mid;
        }
        for (std::time_t s = high - 2; s <= high + 1; ++s) check(s);
    }
    return changes;
}

TEST(LocalTimeZone, AgreesWithLocaltimeInZonesWithManyKindsOfTransitions) {
    // Summer time by EU and US rules, half-hour shifts (Lord Howe), Ramadan
    // breaks (Casablanca, Gaza), southern summers (Sao Paulo), a skipped day
    // (Apia), and none at all.
    const char* zones[] = {
        "Europe/Berlin",     "America/New_York", "Australia/Lord_Howe", "Africa/Casablanca",
        "America/Sao_Paulo", "Asia/Gaza",        "Pacific/Apia",        "Etc/UTC"};
    int tested = 0;
    for (const char* name : zones) {
        const std::string path = std::string(ZONE_DIR) + name;
        std::optional<std::string> bytes = ReadFile(path);
        if (!bytes) continue;
        ++tested;
        ScopedTz tz(":" + path);
        LocalTimeZone zone(*bytes);
        EXPECT_TRUE(zone.KnowsPeriods()) << name;
        int changes = ExpectAgreement(zone, name);
        if (std::string(name) == "Europe/Berlin") {
            EXPECT_GT(changes, 200);
        }
        EXPECT_TRUE(zone.KnowsPeriods()) << name << ": the file disagreed with localtime_r";
    }
    if (tested == 0) GTEST_SKIP() << "no zone files under " << ZONE_DIR;
}

TEST(LocalTimeZone, ZonesWithoutAFileGoToLocaltime) {
    // TZ given as rules, and bytes that are no zone file: every stamp is
    // still exact.
    ScopedTz tz("EST5EDT6,M3.2.0/2,M11.1.0/2");
    LocalTimeZone current = LocalTimeZone::FromEnvironment();
    EXPECT_FALSE(current.KnowsPeriods());
    EXPECT_GT(ExpectAgreement(current, "rules"), 200);
    LocalTimeZone junk("not a zone file");
    EXPECT_FALSE(junk.KnowsPeriods());
    ExpectAgreement(junk, "junk", 5 * 32431);
}

TEST(LocalTimeZone, AFileOtherThanTheLibrarysIsCaughtAndLeftAlone) {
    std::optional<std::string> utc = ReadFile(std::string(ZONE_DIR) + "Etc/UTC");
    std::optional<std::string> berlin = ReadFile(std::string(ZONE_DIR) + "Europe/Berlin");
    if (!utc || !berlin) GTEST_SKIP() << "no zone files under " << ZONE_DIR;
    ScopedTz tz(std::string(":") + ZONE_DIR + "America/New_York");
    for (const std::string* bytes : {&*utc, &*berlin}) {
        LocalTimeZone zone(*bytes);
        ExpectAgreement(zone, "mismatched file", 5 * 32431);
        EXPECT_FALSE(zone.KnowsPeriods());
    }
}

TEST(LocalTimeZone, FromEnvironmentFollowsTz) {
    if (!ReadFile(std::string(ZONE_DIR) + "Europe/Berlin") ||
        !ReadFile(std::string(ZONE_DIR) + "Asia/Tokyo")) {
        GTEST_SKIP() << "no zone files under " << ZONE_DIR;
    }
    const std::time_t summer = 1719835200; // 2024-07-01 12:00 UTC
    {
        ScopedTz tz("Europe/Berlin");
        LocalTimeZone berlin = LocalTimeZone::FromEnvironment();
        EXPECT_TRUE(berlin.KnowsPeriods());
        EXPECT_EQ(berlin.Pack(summer), PackDateTime(2024, 7, 1, 14, 0, 0));
    }
    {
        ScopedTz tz("Asia/Tokyo");
        EXPECT_EQ(LocalTimeZone::FromEnvironment().Pack(summer),
                  PackDateTime(2024, 7, 1, 21, 0, 0));
    }
    {
        ScopedTz tz("");
        EXPECT_EQ(LocalTimeZone::FromEnvironment().Pack(summer),
                  PackDateTime(2024, 7, 1, 12, 0, 0));
    }
}

TEST(ZoneSource, LoadsTheZoneOnceAndOnlyWhenAsked) {
    int loads = 0;
    ZoneSource source([&loads] {
        ++loads;
        return LocalTimeZone();
    });
    EXPECT_FALSE(source.Loaded());
    EXPECT_EQ(loads, 0);
    LocalTimeZone& first = source.Zone();
    EXPECT_EQ(&source.Zone(), &first);
    EXPECT_TRUE(source.Loaded());
    EXPECT_EQ(loads, 1);
}

TEST(LocalTimeZone, ClampsHostTimesOutsideTheDosRangeInAnyZone) {
    LocalTimeZone zone = LocalTimeZone::FromEnvironment();
    EXPECT_EQ(zone.Pack(0), PackDateTime(1980, 1, 1, 0, 0, 0));
    // Year 2200 in any time zone.
    EXPECT_EQ(zone.Pack(static_cast<std::time_t>(7258118400LL)),
              PackDateTime(2107, 12, 31, 23, 59, 58));
}

TEST(LocalTimeZone, ClampsOutsideTheDosYears) {
    if (!ReadFile(std::string(ZONE_DIR) + "Asia/Tokyo")) GTEST_SKIP();
    // Nine hours ahead of UTC: 1980 begins there at 15:00 UTC on the last day of 1979.
    ScopedTz tz("Asia/Tokyo");
    LocalTimeZone zone = LocalTimeZone::FromEnvironment();
    const std::time_t newYear = 315532800 - 9 * 3600;
    EXPECT_EQ(zone.Pack(newYear - 1), PackDateTime(1980, 1, 1, 0, 0, 0));
    EXPECT_EQ(zone.Pack(newYear + 2), PackDateTime(1980, 1, 1, 0, 0, 2));
    const std::time_t end = 4354819200 - 9 * 3600; // 2108-01-01 in Tokyo
    EXPECT_EQ(zone.Pack(end - 2), PackDateTime(2107, 12, 31, 23, 59, 58));
    EXPECT_EQ(zone.Pack(end), PackDateTime(2107, 12, 31, 23, 59, 58));
    EXPECT_EQ(zone.Pack(0), PackDateTime(1980, 1, 1, 0, 0, 0));
    EXPECT_EQ(zone.Pack(static_cast<std::time_t>(1) << 40), PackDateTime(2107, 12, 31, 23, 59, 58));
    EXPECT_EQ(zone.Pack(-(static_cast<std::time_t>(1) << 40)), PackDateTime(1980, 1, 1, 0, 0, 0));
    for (std::time_t t : {newYear - 1, newYear + 2, end - 2, end})
        EXPECT_EQ(zone.Pack(t), Reference(t));
}

// A zone file of one type, no transitions, and the UTC offset given.
std::string OneOffsetZone(std::int32_t offset) {
    std::string block = "TZif2" + std::string(15, '\0');
    const auto big = [&block](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            block += static_cast<char>((value >> shift) & 0xFF);
    };
    for (std::uint32_t count : {0u, 0u, 0u, 0u, 1u, 4u}) big(count); // one type, "ABC"
    big(static_cast<std::uint32_t>(offset));
    block += std::string("\0\0ABC\0", 6);
    return block + block + "\n<ABC>\n"; // the 32-bit block, the 64-bit one, the footer
}

// The C library applies whatever offset a zone file gives, decades too:
// stamps it takes outside the DOS years clamp as localtime_r's do.
TEST(LocalTimeZone, AnOffsetOfDecadesClampsAsLocaltimeDoes) {
    const std::string path =
        ::testing::TempDir() + "luma_offset_" + std::to_string(::getpid()) + ".tz";
    for (const std::int32_t offset : {-1500000000, 1500000000}) {
        const std::string bytes = OneOffsetZone(offset);
        {
            std::ofstream out(path, std::ios::binary);
            out << bytes;
        }
        ScopedTz tz(":" + path);
        if (OffsetAt(400000000) != offset) GTEST_SKIP() << "the C library refuses the offset";
        LocalTimeZone zone(bytes);
        // The first stamp of a period goes to localtime_r, the rest are
        // converted here.
        for (const std::time_t t : {400000000LL, 450000000LL, 2000000000LL, 4000000000LL})
            EXPECT_EQ(zone.Pack(t), Reference(t)) << offset << " at " << t;
        EXPECT_TRUE(zone.KnowsPeriods()) << offset;
    }
    std::remove(path.c_str());
}

} // namespace
} // namespace luma::dos

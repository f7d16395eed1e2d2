#include "dos/local_time.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "dos/date_time.h"
#include "dos/host_file.h"

namespace luma::dos {

namespace {

constexpr std::int64_t UNKNOWN_OFFSET = INT64_MIN;
constexpr std::int64_t SECONDS_PER_DAY = 86400;
// No zone is more than a day from UTC: stamps further than two days outside
// the DOS years clamp without a look at the zone.
constexpr std::int64_t MARGIN = 2 * SECONDS_PER_DAY;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t FIRST_STAMP = DaysFromCivil(1980, 1, 1) * SECONDS_PER_DAY - MARGIN;
constexpr std::int64_t END_STAMP = DaysFromCivil(2108, 1, 1) * SECONDS_PER_DAY + MARGIN;

// Local seconds since 1970 packed. A zone file may give any offset: what
// lies outside the range above clamps, as its years would. The range lies
// years after 1970, so the conversion runs on unsigned numbers, whose
// divisions by constants are a multiplication each.
static_assert(FIRST_STAMP > 0);
std::uint32_t PackLocalSeconds(std::int64_t local) {
    if (local < FIRST_STAMP) return PackDateTime(1979, 1, 1, 0, 0, 0);
    if (local >= END_STAMP) return PackDateTime(2108, 1, 1, 0, 0, 0);
    const auto seconds = static_cast<std::uint64_t>(local);
    const auto second = static_cast<std::uint32_t>(seconds % SECONDS_PER_DAY);
    // Civil date of a day count (Howard Hinnant's algorithm), days counted
    // from 0000-03-01.
    const auto days = static_cast<std::uint32_t>(seconds / SECONDS_PER_DAY) + 719468u;
    const std::uint32_t era = days / 146097u;
    const std::uint32_t doe = days - era * 146097u;
    const std::uint32_t yoe = (doe - doe / 1460u + doe / 36524u - doe / 146096u) / 365u;
    const std::uint32_t doy = doe - (365u * yoe + yoe / 4u - yoe / 100u);
    const std::uint32_t mp = (5u * doy + 2u) / 153u;
    const int day = static_cast<int>(doy - (153u * mp + 2u) / 5u + 1u);
    const int month = static_cast<int>(mp < 10u ? mp + 3u : mp - 9u);
    const int year = static_cast<int>(yoe + era * 400u) + (month <= 2);
    const int s = static_cast<int>(second);
    return PackDateTime(year, month, day, s / 3600, s / 60 % 60, s % 60);
}

std::uint32_t PackTm(const std::tm& local) {
    return PackDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec);
}

std::uint32_t PackWithLocaltime(std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return time < 0 ? PackDateTime(1979, 1, 1, 0, 0, 0) : PackDateTime(2108, 1, 1, 0, 0, 0);
    }
    return PackTm(local);
}

// Reads a TZif file's big-endian fields, failing softly past its end.
class TzifReader {
  public:
    explicit TzifReader(std::string_view bytes) : bytes_(bytes) {}
    bool Has(std::size_t n) const { return at_ + n <= bytes_.size(); }
    bool Skip(std::size_t n) {
        if (!Has(n)) return false;
        at_ += n;
        return true;
    }
    std::uint64_t Unsigned(std::size_t n) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(bytes_[at_++]);
        return v;
    }
    std::string_view Rest() const { return bytes_.substr(at_); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct TzifCounts {
    std::uint64_t isut, isstd, leap, time, type, chars;
};

std::optional<TzifCounts> ReadHeader(TzifReader& in, char& version) {
    if (!in.Has(44)) return std::nullopt;
    if (in.Unsigned(4) != 0x545A6966) return std::nullopt; // "TZif"
    version = static_cast<char>(in.Unsigned(1));
    in.Skip(15);
    TzifCounts c;
    c.isut = in.Unsigned(4);
    c.isstd = in.Unsigned(4);
    c.leap = in.Unsigned(4);
    c.time = in.Unsigned(4);
    c.type = in.Unsigned(4);
    c.chars = in.Unsigned(4);
    return c;
}

// Whether a POSIX TZ string names a daylight-saving part (rules), not just
// one standard time: anything after the standard name and offset.
bool HasDaylightPart(std::string_view tz) {
    std::size_t i = 0;
    if (i < tz.size() && tz[i] == '<') {
        i = tz.find('>');
        if (i == std::string_view::npos) return true;
        ++i;
    } else {
        while (i < tz.size() && ((tz[i] >= 'A' && tz[i] <= 'Z') || (tz[i] >= 'a' && tz[i] <= 'z')))
            ++i;
    }
    while (i < tz.size() &&
           (tz[i] == '+' || tz[i] == '-' || tz[i] == ':' || (tz[i] >= '0' && tz[i] <= '9')))
        ++i;
    return i < tz.size();
}

// The zone file the C library reads for this TZ; nullopt when TZ is not a
// file name or the file cannot be read.
std::optional<std::string> ReadZoneFile(const char* tz) {
    std::string path;
    if (tz == nullptr) {
        path = "/etc/localtime";
    } else {
        std::string_view name = *tz == '\0' ? "Universal" : tz;
        if (name.front() == ':') name.remove_prefix(1);
        if (name.empty()) {
            path = "/etc/localtime";
        } else if (name.front() == '/') {
            path = name;
        } else {
            const char* dir = std::getenv("TZDIR");
            path = dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
            path += '/';
            path += name;
        }
    }
    // Zone files are a few kilobytes; TZ may name anything.
    constexpr std::size_t LIMIT = 1 << 20;
    return ReadHostFile(path.c_str(), LIMIT);
}

} // namespace

LocalTimeZone::LocalTimeZone(std::string_view tzif) {
    TzifReader in(tzif);
    char version = 0;
    std::optional<TzifCounts> v1 = ReadHeader(in, version);
    if (!v1 || version < '2') return;
    // The 32-bit block comes first; the C library reads the 64-bit one.
    if (!in.Skip(v1->time * 5 + v1->type * 6 + v1->chars + v1->leap * 8 + v1->isstd + v1->isut))
        return;
    std::optional<TzifCounts> c = ReadHeader(in, version);
    if (!c || c->leap != 0 || c->type == 0 || !in.Has(c->time * 9 + c->type * 6)) return;
    transitions_.resize(c->time);
    for (auto& t : transitions_) t = static_cast<std::int64_t>(in.Unsigned(8));
    std::vector<std::uint8_t> types(c->time);
    for (auto& t : types) t = static_cast<std::uint8_t>(in.Unsigned(1));
    std::vector<std::int32_t> utoff(c->type);
    std::size_t firstStandard = c->type; // the type of stamps before the first transition
    for (std::size_t i = 0; i < utoff.size(); ++i) {
        utoff[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.Unsigned(4)));
        const bool isDst = in.Unsigned(1) != 0;
        in.Skip(1);
        if (!isDst && firstStandard == c->type) firstStandard = i;
    }
    // Period 0 lies before the first transition; period p begins at transition p - 1.
    fileOffsets_.resize(c->time + 1);
    fileOffsets_[0] = utoff[firstStandard == c->type ? 0 : firstStandard];
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] >= utoff.size()) return;
        fileOffsets_[i + 1] = utoff[types[i]];
    }
    if (!std::is_sorted(transitions_.begin(), transitions_.end())) return;
    if (!in.Skip(c->chars + c->isstd + c->isut)) return;
    // The footer: "\n" POSIX TZ string "\n", the rule after the last transition.
    std::string_view footer = in.Rest();
    if (footer.size() >= 2 && footer.front() == '\n') {
        std::size_t end = footer.find('\n', 1);
        if (end != std::string_view::npos) {
            lastPeriodChanges_ = HasDaylightPart(footer.substr(1, end - 1));
        }
    }
    // Without transitions the C library keeps one type for every stamp.
    if (transitions_.empty()) lastPeriodChanges_ = false;
    offsets_.assign(transitions_.size() + 1, UNKNOWN_OFFSET);
    usable_ = true;
}

std::uint32_t LocalTimeZone::Pack(std::time_t time) {
    if (time < FIRST_STAMP) return PackDateTime(1979, 1, 1, 0, 0, 0);
    if (time >= END_STAMP) return PackDateTime(2108, 1, 1, 0, 0, 0);
    if (!usable_) return PackWithLocaltime(time);
    const std::size_t period = static_cast<std::size_t>(
        std::upper_bound(transitions_.begin(), transitions_.end(), time) - transitions_.begin());
    if (period == transitions_.size() && lastPeriodChanges_) return PackWithLocaltime(time);
    std::int64_t& offset = offsets_[period];
    if (offset != UNKNOWN_OFFSET) return PackLocalSeconds(time + offset);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return PackWithLocaltime(time);
    if (local.tm_gmtoff != fileOffsets_[period]) {
        // Not the zone the C library reads: trust only localtime_r from now on.
        usable_ = false;
    } else {
        offset = local.tm_gmtoff;
    }
    return PackTm(local);
}

LocalTimeZone LocalTimeZone::FromEnvironment() {
    tzset(); // localtime_r alone would keep the zone it first saw
    const std::optional<std::string> bytes = ReadZoneFile(std::getenv("TZ"));
    return bytes ? LocalTimeZone(*bytes) : LocalTimeZone();
}

} // namespace luma::dos
